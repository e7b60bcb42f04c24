/*
 * Draws the sample data as charts into images, without a window. Each public function fetches its
 * data, styles a local chart with StyleChart and fills it with series; both equation pictures
 * share DrawEquation and differ only in data and titles. The fit and equation pictures let the
 * chart make the image, while the spectrum picture makes its own and paints three charts into it.
 * The size is taken as given, so fixed pixel offsets do not scale with it.
 */
#include "guide/GuidePictures.h"

#include <QPainter>
#include <algorithm>

#include "guide/GuidePictureData.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Widgets.h"

namespace numexa {

namespace {

// The index runs over d.x and is used for d.y too, so both lists must have the same length.
void Fill(ChartSeries* s, const CurveData& d)
{
    for (std::size_t i = 0; i < d.x.size(); ++i)
        s->add(d.x[i], d.y[i]);
}

void StyleChart(Chart& chart, const QString& title)
{
    chart.setBackground(colors::White);
    chart.setLegendVisible(false);
    chart.setTitleFont(DesignFont(12, true));
    chart.setTitle(title);
}

ChartSeries* AddLine(Chart& chart, const CurveData& d, const QColor& colour, int width = 1)
{
    ChartSeries* s = chart.addSeries(ChartSeries::Kind::Line);
    s->setColor(colour);
    s->setPenWidth(width);
    Fill(s, d);
    return s;
}

// A curve with the zero line and a vertical line at each root.
QImage DrawEquation(QSize size, const EquationPictureData& d, const QString& title, const QString& xTitle)
{
    Chart chart;
    StyleChart(chart, title);
    // lo and hi are iterators into d.curve.y, so the curve needs at least one point; front() and
    // back() below need it too. For the cubic they point at -21 and 21, and each root line spans
    // exactly that height.
    const auto [lo, hi] = std::minmax_element(d.curve.y.begin(), d.curve.y.end());
    ChartSeries* zero = chart.addSeries(ChartSeries::Kind::Line, QStringLiteral("zero"));
    zero->setColor(colors::Gray);
    zero->add(d.curve.x.front(), 0);
    zero->add(d.curve.x.back(), 0);
    for (double r : d.roots) {
        ChartSeries* root = chart.addSeries(ChartSeries::Kind::Line, QStringLiteral("root"));
        root->setColor(colors::Blue);
        root->setPenStyle(Qt::DashLine);
        root->add(r, *lo);
        root->add(r, *hi);
    }
    AddLine(chart, d.curve, colors::Red, 2);
    chart.bottomAxis().setTitle(xTitle);
    return chart.renderImage(size);
}

// An unticked check box with its caption, as the fitting window shows them.
void DrawLogBox(QPainter& painter, QPoint at)
{
    painter.setPen(colors::Black);
    painter.setBrush(colors::White);
    painter.drawRect(QRect(at, QSize(11, 11)));
    painter.setFont(DesignFont(11));
    // drawText takes the left end of the baseline, not a top corner: 15 to the right clears the
    // box, and 10 down sets the caption level with the foot of the box.
    painter.drawText(at + QPoint(15, 10), QStringLiteral("log"));
}

} // namespace

QImage DrawFitCurvePicture(QSize size)
{
    const FitPictureData d = FitPictureSample();
    Chart chart;
    StyleChart(chart, QStringLiteral("Calibration curve"));
    AddLine(chart, d.curve, colors::Red, 2);
    ChartSeries* points = chart.addSeries(ChartSeries::Kind::Point, QStringLiteral("Xi, Yi"));
    points->setColor(colors::Blue);
    points->setPointSize(7);
    Fill(points, d.points);
    chart.bottomAxis().setTitle(QStringLiteral("Xi"));
    chart.leftAxis().setTitle(QStringLiteral("Yi"));
    QImage image = chart.renderImage(size);
    // The boxes are no part of the chart, so they are painted over its finished image.
    QPainter painter(&image);
    // Measured from the bottom right corner, at the end of the Xi axis; in a 400 by 300 picture
    // the box starts at (350, 284). The second box stays at the top left, by the Yi axis.
    DrawLogBox(painter, QPoint(size.width() - 50, size.height() - 16));
    DrawLogBox(painter, QPoint(4, 4));
    return image;
}

QImage DrawPolynomialEquationPicture(QSize size)
{
    return DrawEquation(size, PolynomialPictureSample(), QStringLiteral("F(U)"), QStringLiteral("U"));
}

QImage DrawGeneralEquationPicture(QSize size)
{
    return DrawEquation(size, GeneralEquationPictureSample(), QStringLiteral("F(x)"), QStringLiteral("x"));
}

QImage DrawSpectrumPicture(QSize size)
{
    const SpectrumPictureData d = SpectrumPictureSample();
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before any chart is painted.
    image.fill(colors::White);
    QPainter painter(&image);
    // Rounded down; the last chart takes the remainder. A height of 200 is split into 66, 66 and
    // 68.
    const int h = size.height() / 3;

    Chart measured;
    StyleChart(measured, QStringLiteral("Spectrum as measured"));
    AddLine(measured, d.measured, colors::Black);
    measured.paint(painter, QRect(0, 0, size.width(), h));

    Chart withBackground;
    StyleChart(withBackground, QStringLiteral("Background of the spectrum"));
    AddLine(withBackground, d.measured, colors::Black);
    AddLine(withBackground, d.background, colors::Blue, 2);
    withBackground.paint(painter, QRect(0, h, size.width(), h));

    Chart net;
    StyleChart(net, QStringLiteral("Net spectrum with Gaussian peaks"));
    AddLine(net, d.net, colors::Red);
    // Room above the highest peak for its label under the caption.
    net.leftAxis().setRange(0, *std::max_element(d.net.y.begin(), d.net.y.end()) * 1.35);
    ChartSeries* tops = net.addSeries(ChartSeries::Kind::Point);
    tops->setColor(colors::Red);
    tops->setPointSize(3);
    for (std::size_t i = 0; i < d.peakCentres.size(); ++i) {
        // Whole-number centres serve directly as indexes because the channels start at 0 and go up
        // by 1. The first centre, 40, reads net.y[40], about 55, and is labelled P1.
        const auto at = static_cast<std::size_t>(d.peakCentres[i]);
        tops->add(d.net.x[at], d.net.y[at], QStringLiteral("P%1").arg(i + 1));
    }
    // Taken by reference, so the settings reach the series itself; they have to be made before net
    // is painted.
    ChartMarks& marks = tops->marks();
    marks.visible = true;
    marks.style = ChartMarks::Style::Label;
    marks.font = DesignFont(10, true);
    net.paint(painter, QRect(0, 2 * h, size.width(), size.height() - 2 * h));
    return image;
}

} // namespace numexa
