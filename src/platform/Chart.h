#pragma once
// The one chart widget of the program: series of points drawn as points,
// lines, fast lines, bars or a pie, over a bottom and a left axis, with a few
// title lines, an optional legend and a text ("mark") at any point.
//
// Everything is drawn by one routine, Chart::paint(QPainter&, QRect); the
// widget's paint event, renderImage() and printPdf() all call it, so screen,
// image and printer show the same picture.
//
// Using it:
//   Chart* c = new Chart(parent);
//   ChartSeries* s = c->addSeries(ChartSeries::Kind::Line, "Fit curve");
//   s->setColor(colors::Red);
//   s->add(x, y);                       // point in the series colour
//   s->add(x, y, "P1", colors::Blue);   // with a mark text and its own colour
//   c->leftAxis().setRange(0, 10);      // a manual range (automatic off)
//   c->bottomAxis().setAutomatic(true); // the range of the active series
//   double px = c->bottomAxis().valueToPixel(2.5);
//
// Series belong to the chart; they are kept in the order they were added and
// addressed by index (series(i)). Series made at run time are added the same
// way and may be removed again with removeSeries().
//
// Points: a line's segment into point k is drawn in point k's colour, so a
// point given the chart's background colour hides the segment that ends in it.
// A point colour left invalid means the series colour. Non-finite points are
// skipped (a line breaks there); on a logarithmic axis, values at or below 0
// are skipped as well.
//
// Axes: while automatic, the range is that of the active series' points (all
// kinds but the pie), padded by nothing; with no point the range stays as it
// was. Setting a minimum or a maximum switches automatic off. A reversed range
// (minimum above maximum) draws reversed; a zero span or a non-finite range is
// drawn over a widened span, never dividing by zero. Tick labels start at the
// increment (0: a step chosen for the range) and are spaced out to 2, 5 or 10
// times that step (and so on) until their texts do not overlap; a
// logarithmic axis ticks at the decades. Labels are written with the axis's
// value format (FormatChartValue, "#,##0.###" at the start). Bars whose points
// carry labels are items: the bottom axis then names each bar by its label
// instead of numbering the axis. Bars with marks get room above the plot for
// the tallest bar's mark.
//
// valueToPixel() and pixelToValue() use the layout of the widget at its
// present size (the same layout paint() makes for rect()); they are valid once
// the chart has a size.
//
// Mouse: the press, move and release handlers, when set, get the button (for a
// move, the buttons held), the keyboard modifiers and the pixel position.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace numexa {

class Chart;

struct ChartPoint {
    double x = 0;
    double y = 0;
    QString label;  // the mark text of the point (Label style)
    QColor color;   // invalid: the series colour
};

// The texts a series writes at its points.
struct ChartMarks {
    enum class Style {
        Label,   // the point's label; an empty or blank label draws nothing
        Value,   // the y value in the series' value format
        Percent, // the share of the series' total, in its percent format
        LabelPercent, // the label, two blanks and the share
    };
    bool visible = false;
    Style style = Style::Label;
    int arrowLength = 8;       // pixels between the point and the text's bottom
    bool frame = true;         // a thin frame around the text
    bool transparent = false;  // no filled background under the text
    QColor background{0xFF, 0xFF, 0xE1};
    QColor fontColor{0, 0, 0};
    QFont font;
    // The text stays inside the plot and, moved up or down by whole text
    // heights where it must, clear of the other texts that keep apart (the
    // names of curves that end close to each other).
    bool keepApart = false;
};

class ChartSeries;

// A mark text as the last paint drew it, where, and whose it is.
struct ChartDrawnMark {
    QString text;
    QRectF box;
    const ChartSeries* series = nullptr;
};

class ChartSeries {
public:
    enum class Kind { Point, Line, FastLine, Bar, Pie };

    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    // An inactive series is neither drawn nor counted in an automatic range
    // (this is how a series is hidden and shown).
    bool active() const { return active_; }
    void setActive(bool active);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // Line width in pixels (lines, fast lines, pie and bar outlines) and style.
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    Qt::PenStyle penStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle style);
    // Diameter of a point's dot in pixels (point series; lines draw no dots
    // unless showPoints is set).
    int pointSize() const { return pointSize_; }
    void setPointSize(int pixels);
    bool showPoints() const { return showPoints_; }
    void setShowPoints(bool show);
    // The formats of Value and Percent marks.
    std::string valueFormat() const { return valueFormat_; }
    void setValueFormat(const std::string& format);
    std::string percentFormat() const { return percentFormat_; }
    void setPercentFormat(const std::string& format);

    // Adds a point; returns its index.
    int add(double x, double y, const QString& label = QString(), const QColor& color = QColor());
    void clear();
    int count() const { return static_cast<int>(points_.size()); }
    const ChartPoint& point(int i) const { return points_[static_cast<std::size_t>(i)]; }
    const std::vector<ChartPoint>& points() const { return points_; }
    void setPointColor(int i, const QColor& color);
    void setPointLabel(int i, const QString& label);
    // The colour point i is drawn in.
    QColor colorOf(int i) const;

    ChartMarks& marks() { changed(); return marks_; }
    const ChartMarks& marks() const { return marks_; }

    Chart* chart() const { return chart_; }

private:
    friend class Chart;
    ChartSeries(Chart* chart, Kind kind, const QString& title);
    void changed();

    Chart* chart_;
    Kind kind_;
    QString title_;
    bool active_ = true;
    QColor color_{0xFF, 0x00, 0x00};
    int penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    int pointSize_ = 5;
    bool showPoints_ = false;
    std::string valueFormat_ = "#,##0.###";
    std::string percentFormat_ = "##0.##,%";
    std::vector<ChartPoint> points_;
    ChartMarks marks_;
};

class ChartAxis {
public:
    enum class Side { Bottom, Left };

    Side side() const { return side_; }
    // Automatic: the range follows the active series (see the file comment).
    bool automatic() const { return automatic_; }
    void setAutomatic(bool automatic);
    // The range in use (the computed one while automatic).
    double minimum() const;
    double maximum() const;
    // Each setter switches automatic off.
    void setMinimum(double v);
    void setMaximum(double v);
    void setRange(double minimum, double maximum);
    // The wanted step between tick labels; 0 lets the axis choose.
    double increment() const { return increment_; }
    void setIncrement(double step);
    bool logarithmic() const { return logarithmic_; }
    void setLogarithmic(bool log);
    std::string valueFormat() const { return valueFormat_; }
    void setValueFormat(const std::string& format);
    QString title() const { return title_; }
    void setTitle(const QString& title);
    QColor titleColor() const { return titleColor_; }
    void setTitleColor(const QColor& color);
    bool titleBold() const { return titleBold_; }
    void setTitleBold(bool bold);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // Pixel of a value along this axis (x for the bottom axis, y for the left
    // one) in the widget's present layout, and the value at a pixel.
    double valueToPixel(double value) const;
    double pixelToValue(double pixel) const;
    // The same in the layout of a given drawing rectangle.
    double valueToPixel(double value, const QRect& area) const;
    double pixelToValue(double pixel, const QRect& area) const;

    // The tick values that a drawing of the given length in pixels shows,
    // spaced so that labels of the given size do not overlap.
    std::vector<double> tickValues(int lengthPixels, const QFont& font) const;

private:
    friend class Chart;
    ChartAxis(Chart* chart, Side side) : chart_(chart), side_(side) {}
    void changed();
    // The range drawn: finite, of positive span, positive on a log axis; first
    // and last the values at the two ends (first at the left or bottom).
    void drawnRange(double& first, double& last) const;

    Chart* chart_;
    Side side_;
    bool automatic_ = true;
    double minimum_ = 0;
    double maximum_ = 1;
    double increment_ = 0;
    bool logarithmic_ = false;
    std::string valueFormat_ = "#,##0.###";
    QString title_;
    QColor titleColor_{0, 0, 0};
    bool titleBold_ = false;
    bool visible_ = true;
};

class Chart : public QWidget {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    ChartSeries* addSeries(ChartSeries::Kind kind, const QString& title = QString());
    void removeSeries(ChartSeries* series);
    int seriesCount() const { return static_cast<int>(series_.size()); }
    // Series i in the order added; nullptr for an index out of range.
    ChartSeries* series(int i) const
    {
        return i >= 0 && i < seriesCount() ? series_[static_cast<std::size_t>(i)].get() : nullptr;
    }

    ChartAxis& bottomAxis() { return bottom_; }
    ChartAxis& leftAxis() { return left_; }
    const ChartAxis& bottomAxis() const { return bottom_; }
    const ChartAxis& leftAxis() const { return left_; }

    // Title lines above the plot, centred.
    QStringList titleLines() const { return title_; }
    void setTitleLines(const QStringList& lines);
    void setTitle(const QString& oneLine) { setTitleLines(QStringList{oneLine}); }
    bool titleVisible() const { return titleVisible_; }
    void setTitleVisible(bool visible);
    QFont titleFont() const { return titleFont_; }
    void setTitleFont(const QFont& font);
    QColor titleColor() const { return titleColor_; }
    void setTitleColor(const QColor& color);
    // The legend: one line per active series (per point for a pie) at the right.
    bool legendVisible() const { return legendVisible_; }
    void setLegendVisible(bool visible);
    // Colour of the whole chart, plot area included.
    QColor background() const { return background_; }
    void setBackground(const QColor& color);

    // Draws the chart into a rectangle of any painter.
    void paint(QPainter& painter, const QRect& area) const;
    // The chart drawn at the given size (the widget's size when empty).
    QImage renderImage(QSize size = QSize()) const;
    // One A4 landscape page with the chart; false and a reason when the file
    // cannot be written.
    bool printPdf(const QString& fileName, QString* error = nullptr) const;

    // The plot rectangle (inside the axes) of a drawing rectangle.
    QRect plotRect(const QRect& area) const;
    // The mark texts the last paint drew, in drawing order.
    const std::vector<ChartDrawnMark>& drawnMarks() const { return drawnMarks_; }

    using MouseHandler = std::function<void(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pixel)>;
    MouseHandler onMousePress;
    MouseHandler onMouseMove;
    MouseHandler onMouseRelease;

    // Called by series and axes when they change: schedules one repaint.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ChartAxis;
    // The range of the active series along one axis; false when no point.
    bool dataRange(ChartAxis::Side side, double& lo, double& hi) const;
    bool hasOnlyPies() const;
    // The first active bar series whose points carry labels: its items name
    // the bottom axis. nullptr when there is none.
    const ChartSeries* itemBars() const;

    std::vector<std::unique_ptr<ChartSeries>> series_;
    ChartAxis bottom_{this, ChartAxis::Side::Bottom};
    ChartAxis left_{this, ChartAxis::Side::Left};
    QStringList title_;
    bool titleVisible_ = true;
    QFont titleFont_;
    QColor titleColor_{0, 0, 0x80};
    bool legendVisible_ = true;
    QColor background_;
    bool updatePending_ = false;
    QImage frame_; // the last picture painted on the screen
    // Raised by every change; the caches below hold for one generation.
    quint64 generation_ = 1;
    struct RangeCache {
        quint64 generation = 0;
        bool any = false;
        double lo = 0, hi = 0;
    };
    mutable RangeCache ranges_[2];
    mutable quint64 plotGeneration_ = 0;
    mutable QRect plotArea_, plotRect_;
    mutable std::vector<ChartDrawnMark> drawnMarks_;
};

} // namespace numexa
