// Drawing the chart window's busiest picture: sixteen curves of 8000 points,
// each drawn as points and as a line, into a 1097 x 720 image (the window's
// size on a full-HD screen). The figure is the whole paint the user waits for:
// background, axes with their labels, the curves and their dots. Goal: under
// 20 ms per paint. Beside it, the widget's own repaint of that picture, and
// the same curves as lines only and as dots only.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "BenchMain.h"
#include "platform/Chart.h"

namespace {

using numexa::Chart;
using numexa::ChartSeries;

const QColor CurveColours[16] = {
    Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta, Qt::darkCyan, Qt::darkYellow, Qt::black, Qt::darkRed,
    Qt::darkBlue, Qt::darkMagenta, Qt::gray, Qt::green, Qt::cyan, Qt::darkGray, QColor(255, 128, 0), QColor(128, 64, 0)};

// Curves of table columns against a row-number X column: waves of different
// periods and heights with a little irregular noise, so that neighbouring
// points rarely share a pixel.
void FillCurves(Chart& chart, bool lines, bool points)
{
    for (int c = 0; c < 16; ++c) {
        ChartSeries* s = chart.addSeries(lines ? ChartSeries::Kind::Line : ChartSeries::Kind::Point,
                                         QStringLiteral("Curve %1").arg(c));
        s->setColor(CurveColours[c]);
        s->setShowPoints(points);
        s->setPointSize(5);
        for (int i = 0; i < 8000; ++i) {
            const double x = i;
            const double y = (c + 1) * 10 * std::sin(i * (c + 1) * 0.0009) + std::sin(i * 1.7 + c) * 3 + c * 20;
            s->add(x, y, QString(), CurveColours[c]);
        }
    }
    chart.setLegendVisible(false);
}

void PaintLoop(benchmark::State& state, Chart& chart)
{
    QImage img(1097, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        chart.paint(p, img.rect());
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

// The paint routine into an image: the curves as points and lines (the
// figure of the goal), then as lines only and as dots only.
void BM_ChartPaint(benchmark::State& state, bool lines, bool points)
{
    Chart chart;
    chart.resize(1097, 720);
    FillCurves(chart, lines, points);
    PaintLoop(state, chart);
}
BENCHMARK_CAPTURE(BM_ChartPaint, PointsAndLines, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPaint, LinesOnly, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChartPaint, PointsOnly, false, true)->Unit(benchmark::kMillisecond);

// The same picture as the window shows it: the widget's own repaint, with
// the copy of its picture onto the (offscreen) screen.
void BM_ChartWidgetRepaint(benchmark::State& state)
{
    Chart chart;
    chart.resize(1097, 720);
    FillCurves(chart, true, true);
    chart.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        chart.repaint();
}
BENCHMARK(BM_ChartWidgetRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
