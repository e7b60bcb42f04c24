/*
 * Draws line, bar, point and pie series with two axes through any QPainter, so the widget, an
 * image and a PDF page share one paint routine. Setters that alter something end in
 * Chart::changed, which raises a generation number and asks for a repaint. The data ranges and the
 * plot rectangle are cached under that number, so they are worked out again only after a change or
 * for another area. Painting takes the plot rectangle, asks the axes for their drawn ranges, maps
 * the points to pixels and draws grid, series, marks and legend in that order. The conversions
 * between values and pixels use the same rectangle and ranges, so a mouse position reads back as
 * the value drawn there.
 */
#include "platform/Chart.h"

#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ChartValueFormat.h"
#include "platform/Colors.h"
#include "platform/Widgets.h"

namespace numexa {

namespace {

// Limits beyond this are cut back to it. It lies far enough below the largest double that widening
// a range by a tenth, or adding margins, still gives a finite number.
constexpr double Huge = 1e300;

// A font whose size is given in pixels, so that a scaled painter (a printer
// page mapped onto the chart's own size) scales the text with the drawing.
QFont PixelFont(QFont font)
{
    // A font that already has a pixel size passes unchanged. Points are turned into pixels at 96
    // per inch: 9 points become 12 pixels, and a font with no usable point size counts as 8
    // points, 11 pixels.
    if (font.pixelSize() <= 0) {
        const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 8.0;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pt * 96.0 / 72.0))));
    }
    return font;
}

QString LabelText(const std::string& format, double v)
{
    return QString::fromLatin1(FormatChartValue(format, v));
}

// The pixels of a round dot of a diameter, row by row: every pixel is either
// the colour or clear, so stamping a dot copies pixels and never blends.
struct DotShape {
    int diameter = 0;
    std::vector<std::pair<int, int>> spans; // first column and width, per row
};

// Shapes are built on first use, a diameter of 0 marking an entry not built yet. The table is
// static, so the returned reference stays valid.
const DotShape& DotShapeOf(int diameter)
{
    static DotShape shapes[65];
    DotShape& shape = shapes[std::clamp(diameter, 1, 64)];
    if (shape.diameter == 0) {
        shape.diameter = std::clamp(diameter, 1, 64);
        const int d = shape.diameter;
        const double r = d / 2.0;
        for (int y = 0; y < d; ++y) {
            int first = d, last = -1;
            for (int x = 0; x < d; ++x) {
                const double dx = x + 0.5 - r, dy = y + 0.5 - r;
                // A pixel belongs to the dot when its centre lies within the slightly enlarged
                // radius; up to diameter 3 the whole square is taken. For diameter 5 the top row's
                // corner centre has the squared distance 8, above 6.75, so that row starts at
                // column 1 and is 3 wide.
                if (d <= 3 || dx * dx + dy * dy <= r * r + 0.5) {
                    first = std::min(first, x);
                    last = x;
                }
            }
            shape.spans.emplace_back(first, last >= first ? last - first + 1 : 0);
        }
    }
    return shape;
}

// The dot as an image, for painters that are not drawing into plain pixels.
const QImage& DotImage(QRgb color, const DotShape& shape)
{
    // The key holds the colour above the diameter, which is at most 64 and fits the low 8 bits. A
    // miss may empty or regrow the table, so the returned reference is to be used before the next
    // call.
    static QHash<quint64, QImage> cache;
    const quint64 key = (static_cast<quint64>(color) << 8) | static_cast<quint64>(shape.diameter);
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 256)
        cache.clear();
    QImage img(shape.diameter, shape.diameter, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int r = 0; r < shape.diameter; ++r)
        for (int c = 0; c < shape.spans[r].second; ++c)
            img.setPixel(shape.spans[r].first + c, r, color | 0xFF000000u);
    return *cache.insert(key, img);
}

// Draws dots: straight into the pixels of an image painted without scaling
// (one painter call per dot costs more than the dot itself when a chart holds
// a hundred thousand of them), through the painter elsewhere (a printer, a
// scaled painter).
class DotStamper {
public:
    // Decides once between two ways of drawing. Each early return leaves bits_ null, which sends
    // dots through the painter and makes direct() false; only a constructor run to its end allows
    // writing to memory.
    DotStamper(QPainter& painter, const QRect& clip) : painter_(painter)
    {
        QPaintDevice* device = painter.device();
        if (!device || device->devType() != QInternal::Image)
            return;
        QImage* img = static_cast<QImage*>(device);
        const QTransform t = painter.deviceTransform();
        // Direct writing needs widget coordinates that differ from image pixels by a shift at
        // most, and 32-bit pixels. A shared image is refused because bits() would then make a
        // copy, and the dots would land in other memory than the painter's drawing. A screen with
        // a pixel ratio other than 1 therefore takes the painter path.
        if (t.type() > QTransform::TxTranslate || img->devicePixelRatio() != 1 || !img->isDetached() ||
            (img->format() != QImage::Format_ARGB32_Premultiplied && img->format() != QImage::Format_RGB32))
            return;
        dx_ = static_cast<int>(std::lround(t.dx()));
        dy_ = static_cast<int>(std::lround(t.dy()));
        // The clip is kept in image pixels and cut to the image, since stamp and line write to
        // memory with no other bounds check. The painter's own clip is taken in as well, because
        // direct writes bypass it.
        clip_ = clip.translated(dx_, dy_).intersected(img->rect());
        if (painter.hasClipping())
            clip_ = clip_.intersected(painter.clipBoundingRect().toAlignedRect().translated(dx_, dy_));
        bits_ = img->bits();
        stride_ = img->bytesPerLine();
    }
    // A dot of the colour centred on the pixel (x, y).
    void stamp(int x, int y, QRgb color, const DotShape& shape)
    {
        const int d = shape.diameter;
        // From the centre to the upper left corner. An even dot reaches one pixel further left and
        // up: diameter 4 at x = 10 covers columns 8 to 11.
        x -= d / 2;
        y -= d / 2;
        if (!bits_) {
            painter_.drawImage(QPoint(x, y), DotImage(color, shape));
            return;
        }
        x += dx_;
        y += dy_;
        // The pixels are overwritten, not blended, so the alpha is forced to full; in the
        // premultiplied format a lower alpha would not fit the unscaled colour parts.
        const QRgb opaque = color | 0xFF000000u;
        for (int r = 0; r < d; ++r) {
            const int yy = y + r;
            if (yy < clip_.top() || yy > clip_.bottom()) continue;
            // The span runs from an included to an excluded column, hence the + 1 on the clip's
            // inclusive right edge.
            const int from = std::max(x + shape.spans[r].first, clip_.left());
            const int to = std::min(x + shape.spans[r].first + shape.spans[r].second, clip_.right() + 1);
            if (from >= to) continue;
            std::fill(reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(yy) * stride_) + from,
                      reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(yy) * stride_) + to, opaque);
        }
    }

    // Thin solid lines straight into the pixels as well (direct() only): the
    // segment from pixel a to pixel b, both ends included.
    bool direct() const { return bits_ != nullptr; }
    // With skipFirst the first pixel is left to the segment before, which ended there.
    void line(int x0, int y0, int x1, int y1, QRgb color, bool skipFirst)
    {
        double ax = x0 + dx_, ay = y0 + dy_, bx = x1 + dx_, by = y1 + dy_;
        // Clipping comes before the pixel loop so that its length is bounded by the clip. Round
        // lets coordinates reach a million pixels out, and walking those would be slow.
        if (!ClipSegment(ax, ay, bx, by, clip_))
            return;
        int xa = static_cast<int>(std::lround(ax)), ya = static_cast<int>(std::lround(ay));
        // The first pixel is left out only if clipping did not move the start. A moved start is
        // the place where the line enters the clip, which the segment before has not drawn.
        bool skip = skipFirst && xa == x0 + dx_ && ya == y0 + dy_;
        const int xb = static_cast<int>(std::lround(bx)), yb = static_cast<int>(std::lround(by));
        const QRgb opaque = color | 0xFF000000u;
        const int sx = xa < xb ? 1 : -1, sy = ya < yb ? 1 : -1;
        const int ddx = std::abs(xb - xa), ddy = -std::abs(yb - ya);
        // Bresenham's line in whole numbers: err tells which axis steps next, and both may step at
        // once. From (0, 0) to (3, 1) it starts at 2 and sets (0, 0), (1, 0), (2, 1) and (3, 1).
        int err = ddx + ddy;
        for (;;) {
            if (!skip && xa >= clip_.left() && xa <= clip_.right() && ya >= clip_.top() && ya <= clip_.bottom())
                reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(ya) * stride_)[xa] = opaque;
            skip = false;
            if (xa == xb && ya == yb) break;
            const int e2 = 2 * err;
            if (e2 >= ddy) { err += ddy; xa += sx; }
            if (e2 <= ddx) { err += ddx; ya += sy; }
        }
    }

private:
    // Cuts a segment to a rectangle (Liang-Barsky); false when nothing is left.
    static bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRect& r)
    {
        // t0 and t1 bound the part of the segment still inside, as shares of its length. Each edge
        // raises t0 or lowers t1: a line from x = -10 to 10 against a left edge at 0 gives t =
        // 0.5, so it starts at x = 0.
        double t0 = 0, t1 = 1;
        const double dx = x1 - x0, dy = y1 - y0;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 - r.left(), r.right() - x0, y0 - r.top(), r.bottom() - y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return false;
            } else {
                const double t = q[i] / p[i];
                if (p[i] < 0) t0 = std::max(t0, t);
                else t1 = std::min(t1, t);
                if (t0 > t1) return false;
            }
        }
        // The new start waits in temporaries because the new end is still computed from the old
        // start.
        const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
        x1 = x0 + t1 * dx;
        y1 = y0 + t1 * dy;
        x0 = nx0;
        y0 = ny0;
        return true;
    }

    QPainter& painter_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int dx_ = 0, dy_ = 0;
    QRect clip_;
};

// A mark's box moved inside the plot and clear of the boxes placed before
// it: inside at its own height if it can be, else the nearest free place up
// or down by whole box heights; where none is free it stays where it was put
// inside.
QRectF KeptApart(QRectF box, const std::vector<QRectF>& placed, const QRect& plot)
{
    const QRectF room(plot.left(), plot.top(), plot.width(), plot.height());
    auto inside = [&](QRectF b) {
        // The inner max keeps the upper bound of the clamp from falling below the lower one when
        // the box is wider than the plot; such a box is set against the left edge. The next line
        // does the same for the height.
        b.moveLeft(std::clamp(b.left(), room.left(), std::max(room.left(), room.right() - b.width())));
        b.moveTop(std::clamp(b.top(), room.top(), std::max(room.top(), room.bottom() - b.height())));
        return b;
    };
    auto clearOfOthers = [&](const QRectF& b) {
        return std::none_of(placed.begin(), placed.end(), [&](const QRectF& p) { return p.intersects(b); });
    };
    const QRectF first = inside(box);
    if (clearOfOthers(first))
        return first;
    const double step = box.height() + 1;
    const int tries = static_cast<int>(room.height() / step) + 1;
    // Places are tried nearest first, up before down: a box 16 high is tried at -17, +17, -34, +34
    // and so on from where it was asked for. The number of tries covers the plot's height, and
    // each place is pushed back inside before it is tested.
    for (int k = 1; k <= tries; ++k) {
        for (const double dy : {-k * step, k * step}) {
            const QRectF b = inside(box.translated(0, dy));
            if (clearOfOthers(b))
                return b;
        }
    }
    return first;
}

} // namespace

// ---------------------------------------------------------------- series

ChartSeries::ChartSeries(Chart* chart, Kind kind, const QString& title) : chart_(chart), kind_(kind), title_(title)
{
    marks_.font = DesignFont(11);
}

void ChartSeries::changed()
{
    if (chart_)
        chart_->changed();
}

void ChartSeries::setKind(Kind kind) { kind_ = kind; changed(); }
void ChartSeries::setTitle(const QString& title) { title_ = title; changed(); }
void ChartSeries::setActive(bool active) { if (active_ != active) { active_ = active; changed(); } }
void ChartSeries::setColor(const QColor& color) { color_ = color; changed(); }
// A width of 0 is allowed and stops the line from being drawn.
void ChartSeries::setPenWidth(int width) { penWidth_ = std::clamp(width, 0, 64); changed(); }
void ChartSeries::setPenStyle(Qt::PenStyle style) { penStyle_ = style; changed(); }
// The range matches the table of dot shapes, which holds diameters 1 to 64.
void ChartSeries::setPointSize(int pixels) { pointSize_ = std::clamp(pixels, 1, 64); changed(); }
void ChartSeries::setShowPoints(bool show) { showPoints_ = show; changed(); }
void ChartSeries::setValueFormat(const std::string& format) { valueFormat_ = format; changed(); }
void ChartSeries::setPercentFormat(const std::string& format) { percentFormat_ = format; changed(); }

// Returns the index of the new point, which setPointColor and setPointLabel accept until the
// series is cleared.
int ChartSeries::add(double x, double y, const QString& label, const QColor& color)
{
    points_.push_back(ChartPoint{x, y, label, color});
    changed();
    return count() - 1;
}

void ChartSeries::clear()
{
    // Clearing an empty series changes nothing, so the caches stay valid and no repaint is asked
    // for.
    if (points_.empty())
        return;
    points_.clear();
    changed();
}

void ChartSeries::setPointColor(int i, const QColor& color)
{
    if (i < 0 || i >= count()) return;
    points_[static_cast<std::size_t>(i)].color = color;
    changed();
}

void ChartSeries::setPointLabel(int i, const QString& label)
{
    if (i < 0 || i >= count()) return;
    points_[static_cast<std::size_t>(i)].label = label;
    changed();
}

// An invalid QColor in a point means that it takes the series colour, so a later setColor still
// reaches it. The index is not checked here.
QColor ChartSeries::colorOf(int i) const
{
    const QColor& c = points_[static_cast<std::size_t>(i)].color;
    return c.isValid() ? c : color_;
}

// ---------------------------------------------------------------- axis

void ChartAxis::changed() { chart_->changed(); }

void ChartAxis::setAutomatic(bool automatic)
{
    if (automatic_ == automatic) return;
    // The limits have to be read while automatic_ is still true, since minimum() and maximum()
    // would otherwise return the stored numbers instead of the range of the data.
    if (!automatic) { // keep the range now on screen
        minimum_ = minimum();
        maximum_ = maximum();
    }
    automatic_ = automatic;
    changed();
}

double ChartAxis::minimum() const
{
    double lo, hi;
    // An automatic axis follows the data; with no drawable point dataRange returns false and the
    // stored limit serves.
    if (automatic_ && chart_->dataRange(side_, lo, hi)) return lo;
    return minimum_;
}

double ChartAxis::maximum() const
{
    double lo, hi;
    if (automatic_ && chart_->dataRange(side_, lo, hi)) return hi;
    return maximum_;
}

void ChartAxis::setMinimum(double v)
{
    setAutomatic(false); // the other limit stays where it is on screen
    minimum_ = v;
    changed();
}

void ChartAxis::setMaximum(double v)
{
    setAutomatic(false);
    maximum_ = v;
    changed();
}
// Both limits are replaced, so the range on screen need not be saved first as in setMinimum. lo
// may be larger than hi: the axis then runs backwards.
void ChartAxis::setRange(double lo, double hi) { automatic_ = false; minimum_ = lo; maximum_ = hi; changed(); }
void ChartAxis::setIncrement(double step) { increment_ = step; changed(); }
void ChartAxis::setLogarithmic(bool log) { logarithmic_ = log; changed(); }
void ChartAxis::setValueFormat(const std::string& format) { valueFormat_ = format; changed(); }
void ChartAxis::setTitle(const QString& title) { title_ = title; changed(); }
void ChartAxis::setTitleColor(const QColor& color) { titleColor_ = color; changed(); }
void ChartAxis::setTitleBold(bool bold) { titleBold_ = bold; changed(); }
void ChartAxis::setVisible(bool visible) { visible_ = visible; changed(); }

// Gives the ends in the space in which the axis is linear: plain values, or their log10 on a
// logarithmic axis. Limits that cannot be drawn are repaired here, so Fraction and AxisMap, which
// divide by the difference of the ends, take their ends from this method.
void ChartAxis::drawnRange(double& first, double& last) const
{
    double lo = minimum(), hi = maximum();
    if (!std::isfinite(lo) && !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    } else if (!std::isfinite(lo)) {
        lo = hi - 1;
    } else if (!std::isfinite(hi)) {
        hi = lo + 1;
    }
    lo = std::clamp(lo, -Huge, Huge);
    hi = std::clamp(hi, -Huge, Huge);
    if (logarithmic_) {
        // A logarithmic axis has no place for 0 or less, so a bad limit is put three decades from
        // the good one: 0 to 1000 becomes 1 to 1000 and is returned as 0 to 3. With two bad limits
        // the axis shows 1 to 10.
        if (hi <= 0 && lo <= 0) {
            lo = 1;
            hi = 10;
        } else if (lo <= 0) {
            lo = hi / 1000;
        } else if (hi <= 0) {
            hi = lo * 1000;
        }
        lo = std::log10(lo);
        hi = std::log10(hi);
        // Equal limits would make the scale divide by 0. Here they are moved a decade apart each
        // way: 10 to 10 becomes 1 to 100.
        if (lo == hi) {
            lo -= 1;
            hi += 1;
        }
    } else if (lo == hi) {
        // Equal limits on a linear axis open by a tenth of their size: 50 becomes 45 to 55, and 0
        // becomes -1 to 1.
        const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
        lo -= d;
        hi += d;
    }
    first = lo;
    last = hi;
}

namespace {

// Position 0..1 of a value between the two ends of an axis (transformed space).
double Fraction(double v, bool log, double first, double last)
{
    // A value of 0 or less has no logarithm and is put at the first end of the axis.
    if (log)
        v = v > 0 ? std::log10(v) : first;
    else
        v = std::clamp(v, -Huge, Huge);
    if (!std::isfinite(v))
        v = first;
    // Scaled before subtracting, so that -1e300 .. 1e300 does not overflow.
    return (v * 0.5 - first * 0.5) / (last * 0.5 - first * 0.5);
}

// The same as PixelOf(Fraction(...)) as one multiply and add per value, for
// the loops over the points: pixel = origin + fraction * length.
struct AxisMap {
    AxisMap(bool log, double first, double last, double origin, double length) : log_(log), first_(first)
    {
        // The ends are halved before subtracting for the same reason as in Fraction. An axis from
        // 0 to 10 with origin 20 and length 100 gives k_ = 10 and c_ = 20, so the value 5 falls on
        // pixel 70. The left axis passes its bottom pixel and a negative length, as pixels count
        // downwards.
        k_ = 0.5 * length / (last * 0.5 - first * 0.5);
        c_ = origin - first * k_;
    }
    double operator()(double v) const
    {
        if (log_) v = v > 0 ? std::log10(v) : first_;
        return v * k_ + c_;
    }
    bool log_;
    double first_, k_, c_;
};

// A pixel coordinate as an int, far-off values held a million pixels out.
int Round(double pixel)
{
    // The negated comparison also catches a NaN, which goes to -1000000. Without the limits the
    // cast to int would be undefined for far-off values.
    if (!(pixel > -1e6)) return -1000000;
    if (!(pixel < 1e6)) return 1000000;
    return static_cast<int>(pixel + (pixel >= 0 ? 0.5 : -0.5)); // halves away from zero, as lround
}

double PixelOf(double fraction, ChartAxis::Side side, const QRect& plot)
{
    // The last pixel lies width - 1 from the first: in a plot 101 wide the fraction 1 falls 100
    // pixels to the right of the left edge. The left axis counts up from the bottom pixel.
    if (side == ChartAxis::Side::Bottom)
        return plot.x() + fraction * (plot.width() - 1);
    return plot.y() + plot.height() - 1 - fraction * (plot.height() - 1);
}

double FractionOf(double pixel, ChartAxis::Side side, const QRect& plot)
{
    // Undoes PixelOf. A plot of a single pixel would divide by 0, so its only position counts as
    // 0.
    if (side == ChartAxis::Side::Bottom)
        return plot.width() > 1 ? (pixel - plot.x()) / (plot.width() - 1) : 0;
    return plot.height() > 1 ? (plot.y() + plot.height() - 1 - pixel) / (plot.height() - 1) : 0;
}

} // namespace

// The forms without an area use the widget's own rectangle. For an image or page of another size
// the area has to be passed, or the pixels belong to a different plot.
double ChartAxis::valueToPixel(double value) const { return valueToPixel(value, chart_->rect()); }
double ChartAxis::pixelToValue(double pixel) const { return pixelToValue(pixel, chart_->rect()); }

double ChartAxis::valueToPixel(double value, const QRect& area) const
{
    double first, last;
    drawnRange(first, last);
    return PixelOf(Fraction(value, logarithmic_, first, last), side_, chart_->plotRect(area));
}

double ChartAxis::pixelToValue(double pixel, const QRect& area) const
{
    double first, last;
    drawnRange(first, last);
    // The fraction is not limited to 0 to 1, so a pixel outside the plot gives a value beyond the
    // axis limits; a caller that wants only points inside has to check this itself.
    const double t = FractionOf(pixel, side_, chart_->plotRect(area));
    const double v = first + t * (last - first);
    return logarithmic_ ? std::pow(10.0, v) : v;
}

// Picks the finest tick step whose labels do not run into each other, along an axis of length
// pixels. plotRect calls it to measure the left labels and paint calls it to draw them. Too short
// an axis, or a range without a usable span, gives an empty list.
std::vector<double> ChartAxis::tickValues(int length, const QFont& font) const
{
    std::vector<double> ticks;
    if (length < 2)
        return ticks;
    double first, last;
    drawnRange(first, last);
    const double lo = std::min(first, last), hi = std::max(first, last);
    const QFontMetrics fm(PixelFont(font));
    const bool bottom = side_ == Side::Bottom;
    auto pixelAt = [&](double v) { // along the axis, 0 .. length - 1
        return Fraction(v, logarithmic_, first, last) * (length - 1);
    };
    auto fits = [&](const std::vector<double>& values) {
        for (std::size_t i = 1; i < values.size(); ++i) {
            const double gap = std::fabs(pixelAt(values[i]) - pixelAt(values[i - 1]));
            // Labels are centred on their ticks, so two neighbours need half of both widths and a
            // gap of 6: widths 20 and 30 need 31 pixels. On the left axis the labels are stacked,
            // and the text height decides.
            const double need = bottom ? (fm.horizontalAdvance(LabelText(valueFormat_, values[i])) +
                                          fm.horizontalAdvance(LabelText(valueFormat_, values[i - 1]))) / 2.0 + 6
                                       : fm.height() + 2;
            if (gap < need)
                return false;
        }
        return true;
    };
    // A tick for every 4 pixels at most, 100 for a length of 400. The loops below collect one more
    // than this before they stop, which is how too fine a step is noticed.
    const int maxTicks = std::max(2, length / 4);

    if (logarithmic_ && hi - lo >= 1) {
        // Decades, spaced out 1, 2, 5, 10, 20, ... decades apart.
        const double d0 = std::ceil(lo - 1e-9), d1 = std::floor(hi + 1e-9);
        for (double decade = 1; decade < 1e6; decade *= 10) {
            for (double g : {1.0, 2.0, 5.0}) {
                const double mult = decade * g;
                ticks.clear();
                // Ticks sit on multiples of the spacing, whatever the first decade is: from 10
                // with two decades between ticks the first is at 100. The small tolerance keeps an
                // end decade that rounding has pushed slightly off.
                const double start = std::ceil(d0 / mult - 1e-9) * mult;
                for (double d = start; d <= d1 + 1e-9 && static_cast<int>(ticks.size()) <= maxTicks; d += mult)
                    ticks.push_back(std::pow(10.0, d));
                if (static_cast<int>(ticks.size()) <= maxTicks && fits(ticks))
                    return ticks;
            }
        }
        return ticks;
    }

    // Linear steps (also a log axis within one decade, in values).
    const double vlo = logarithmic_ ? std::pow(10.0, lo) : lo;
    const double vhi = logarithmic_ ? std::pow(10.0, hi) : hi;
    const double span = vhi * 0.5 - vlo * 0.5; // half the span, so it never overflows
    if (!(span > 0) || !std::isfinite(span))
        return ticks;
    // A set increment is where the search begins, not a promise: it grows by the same factors as
    // an automatic step when its labels do not fit.
    double step = increment_;
    if (!(step > 0) || !std::isfinite(step)) {
        // A 1-2-5 step near a hundredth of the span; grown below as needed.
        step = std::pow(10.0, std::floor(std::log10(span * 2 / 100)));
    }
    // A step far too fine for the pixels is raised by whole powers of ten first.
    if (span * 2 / step > length) {
        // Each tried step costs a round of label measuring, so hopeless ones are jumped over. A
        // range of 100 on 500 pixels with step 0.001 has 200 steps per pixel; the exponent becomes
        // 3 and the step 1.
        const double k = std::ceil(std::log10(span * 2 / step / length));
        step *= std::pow(10.0, k);
    }
    static const double growth[] = {1, 2, 5};
    for (int decade = 0; decade < 40; ++decade) {
        for (double g : growth) {
            // The factors go 1, 2, 5, 10, 20, 50 and so on, and the first step that fits is
            // returned.
            const double s = step * g * std::pow(10.0, decade);
            if (!std::isfinite(s) || s <= 0)
                return {};
            ticks.clear();
            const double startIndex = std::ceil(vlo / s - 1e-9);
            if (!std::isfinite(startIndex))
                return {};
            for (int i = 0; static_cast<int>(ticks.size()) <= maxTicks; ++i) {
                // Each tick is its index times the step, so rounding errors do not add up along
                // the axis. With a lower limit of 0.3 and a step of 0.2 the first index is 2 and
                // the first tick 0.4.
                double v = (startIndex + i) * s;
                if (v > vhi + s * 1e-9)
                    break;
                // A rounding remainder or a negative zero would show up in the label of the zero
                // tick.
                if (std::fabs(v) < s * 1e-9)
                    v = 0;
                ticks.push_back(v);
            }
            if (static_cast<int>(ticks.size()) <= maxTicks && fits(ticks))
                return ticks;
        }
    }
    ticks.clear();
    return ticks;
}

// ---------------------------------------------------------------- chart

Chart::Chart(QWidget* parent) : QWidget(parent), background_(colors::BtnFace)
{
    titleFont_ = DesignFont(13);
    // Qt then leaves the old contents in place before a repaint, so paint has to cover the whole
    // area, which its opening fill does. Mouse tracking makes move events arrive with no button
    // held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

Chart::~Chart() = default;

// The chart owns the series. Each one is held by its own pointer, so the returned address stays
// valid while more are added, until removeSeries. Series are drawn in the order they were added,
// later ones on top.
ChartSeries* Chart::addSeries(ChartSeries::Kind kind, const QString& title)
{
    series_.push_back(std::unique_ptr<ChartSeries>(new ChartSeries(this, kind, title)));
    changed();
    return series_.back().get();
}

void Chart::removeSeries(ChartSeries* series)
{
    auto it = std::find_if(series_.begin(), series_.end(), [&](const auto& s) { return s.get() == series; });
    // A series that is not in this chart is ignored. After the erase the caller's pointer no
    // longer refers to a living object.
    if (it == series_.end()) return;
    series_.erase(it);
    changed();
}

void Chart::setTitleLines(const QStringList& lines) { title_ = lines; changed(); }
void Chart::setTitleVisible(bool visible) { titleVisible_ = visible; changed(); }
void Chart::setTitleFont(const QFont& font) { titleFont_ = font; changed(); }
void Chart::setTitleColor(const QColor& color) { titleColor_ = color; changed(); }
void Chart::setLegendVisible(bool visible) { legendVisible_ = visible; changed(); }
void Chart::setBackground(const QColor& color) { background_ = color; changed(); }

void Chart::changed()
{
    // The number rises even when a repaint is already waiting, because ranges and rectangle may be
    // asked for before it happens. The pending flag reduces a thousand added points to a single
    // update request; paintEvent clears it.
    ++generation_;
    if (!updatePending_) {
        updatePending_ = true;
        update();
    }
}

// Pies are drawn only if this is true, that is, with at least one active series and none of
// another kind; an active pie among other series is left out of the drawing.
bool Chart::hasOnlyPies() const
{
    bool pie = false;
    for (const auto& s : series_) {
        if (!s->active()) continue;
        if (s->kind() != ChartSeries::Kind::Pie) return false;
        pie = true;
    }
    return pie;
}

bool Chart::dataRange(ChartAxis::Side side, double& lo, double& hi) const
{
    RangeCache& cache = ranges_[side == ChartAxis::Side::Bottom ? 0 : 1];
    // The automatic limits are asked for many times in one paint, so the walk over the points is
    // done once per generation. An empty result is kept too, with any false and the limits still
    // infinite.
    if (cache.generation == generation_) {
        lo = cache.lo;
        hi = cache.hi;
        return cache.any;
    }
    const bool log = (side == ChartAxis::Side::Bottom ? bottom_ : left_).logarithmic();
    bool any = false;
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    for (const auto& s : series_) {
        if (!s->active() || s->kind() == ChartSeries::Kind::Pie) continue;
        const bool bar = s->kind() == ChartSeries::Kind::Bar;
        double minGap = std::numeric_limits<double>::infinity();
        double prevX = std::numeric_limits<double>::quiet_NaN();
        for (const ChartPoint& p : s->points()) {
            // A point missing either coordinate cannot be drawn, so it does not widen the other
            // axis either.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            const double v = side == ChartAxis::Side::Bottom ? p.x : p.y;
            if (log && v <= 0) continue;
            any = true;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            if (bar && side == ChartAxis::Side::Bottom && std::isfinite(prevX) && p.x != prevX)
                minGap = std::min(minGap, std::fabs(p.x - prevX));
            prevX = p.x;
        }
        if (bar && s->count() > 0 && any) {
            // Bars are centred on their x, so half the smallest gap between successive points is
            // added at each side: bars at 1, 2 and 4 give 0.5 to 4.5, and a single bar gets 0.5
            // each way.
            if (side == ChartAxis::Side::Bottom) { // room for the outer bars' halves
                const double half = std::isfinite(minGap) ? minGap / 2 : 0.5;
                lo -= half;
                hi += half;
            } else if (!log) { // bars stand on 0
                lo = std::min(lo, 0.0);
                hi = std::max(hi, 0.0);
            }
        }
    }
    cache = RangeCache{generation_, any, lo, hi};
    return any;
}

// Finds the first active bar series with at least one label that is not blank; paint puts its
// labels under the bars in place of the axis numbers.
const ChartSeries* Chart::itemBars() const
{
    for (const auto& s : series_) {
        if (!s->active() || s->kind() != ChartSeries::Kind::Bar)
            continue;
        for (const ChartPoint& p : s->points())
            if (!p.label.trimmed().isEmpty())
                return s.get();
    }
    return nullptr;
}

QRect Chart::plotRect(const QRect& area) const
{
    // One rectangle is kept, for the area asked for last; painting an image or a page of another
    // size replaces it, and the next call for the widget computes it again.
    if (plotGeneration_ == generation_ && plotArea_ == area)
        return plotRect_;
    const QFont labelFont = DesignFont(11);
    const QFontMetrics fm(labelFont);
    int top = area.y() + 6;
    if (titleVisible_ && !title_.isEmpty()) {
        const QFontMetrics tm(PixelFont(titleFont_));
        top += tm.height() * static_cast<int>(title_.size()) + 4;
    } else {
        top += fm.height() / 2;
    }
    // Room above the plot for the mark over the tallest bar, which would run
    // into the title otherwise.
    int markRoom = 0;
    for (const auto& s : series_)
        if (s->active() && s->kind() == ChartSeries::Kind::Bar && s->marks().visible)
            markRoom = std::max(markRoom, QFontMetrics(PixelFont(s->marks().font)).height() + 2 +
                                              std::max(0, s->marks().arrowLength));
    top += markRoom;
    int right = area.x() + area.width() - 12;
    if (legendVisible_) {
        int w = 0;
        for (const auto& s : series_)
            if (s->active()) w = std::max(w, fm.horizontalAdvance(s->title()));
        // The 34 holds the gap of 12 and the 20 for swatch and spacing that paint puts before the
        // text, with a little to spare.
        if (w > 0) right -= w + 34;
    }
    int bottom = area.y() + area.height() - 4;
    if (bottom_.visible()) {
        bottom -= fm.height() + 6;
        if (!bottom_.title().isEmpty()) bottom -= fm.height() + 2;
    }
    int left = area.x() + 6;
    if (left_.visible()) {
        if (!left_.title().isEmpty()) left += fm.height() + 4;
        int w = 0;
        // Top and bottom have to be settled before this, because the height decides which ticks
        // the left axis gets, and their widest label decides where the plot starts.
        for (double v : left_.tickValues(std::max(2, bottom - top), labelFont))
            w = std::max(w, fm.horizontalAdvance(LabelText(left_.valueFormat(), v)));
        left += w + 8;
    }
    // At least 2 pixels remain each way, however small the area is, so that the conversions have a
    // length to work with.
    if (right < left + 2) right = left + 2;
    if (bottom < top + 2) bottom = top + 2;
    plotGeneration_ = generation_;
    plotArea_ = area;
    // The corners of a QRect are inclusive, hence the - 1: the width comes out as right - left.
    plotRect_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return plotRect_;
}

// Draws the whole chart into area and gives the painter back in the state it came in. The size is
// taken from area, not from the widget, which is what lets renderImage and printPdf use other
// sizes.
void Chart::paint(QPainter& painter, const QRect& area) const
{
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, background_);
    const QFont labelFont = DesignFont(11);
    const QFontMetrics fm(labelFont);

    int titleBottom = area.y() + 4;
    if (titleVisible_ && !title_.isEmpty()) {
        const QFont tf = PixelFont(titleFont_);
        const QFontMetrics tm(tf);
        painter.setFont(tf);
        painter.setPen(titleColor_);
        for (const QString& line : title_) {
            painter.drawText(QRect(area.x(), titleBottom, area.width(), tm.height()), Qt::AlignCenter, line);
            titleBottom += tm.height();
        }
        titleBottom += 4;
    }

    // Legend at the right: one swatch and title per active series (per point of a pie).
    std::vector<std::pair<QColor, QString>> legend;
    const bool pies = hasOnlyPies();
    if (legendVisible_) {
        for (const auto& s : series_) {
            if (!s->active()) continue;
            if (s->kind() == ChartSeries::Kind::Pie) {
                for (int i = 0; i < s->count(); ++i) legend.emplace_back(s->colorOf(i), s->point(i).label);
            } else {
                legend.emplace_back(s->color(), s->title());
            }
        }
    }

    // The list is filled anew by each paint, so it describes the marks of the latest drawing,
    // whether on screen, image or page.
    drawnMarks_.clear();
    std::vector<QRectF> keptApart;
    const QRect markPlot = plotRect(area);
    auto drawMark = [&](const ChartSeries& s, int i, QPointF at, double total) {
        const ChartMarks& m = s.marks();
        const ChartPoint& p = s.point(i);
        QString text;
        auto percent = [&] { return LabelText(s.percentFormat(), total != 0 ? p.y * 100 / total : 0); };
        switch (m.style) {
        case ChartMarks::Style::Label: text = p.label; break;
        case ChartMarks::Style::Value: text = LabelText(s.valueFormat(), p.y); break;
        case ChartMarks::Style::Percent: text = percent(); break;
        case ChartMarks::Style::LabelPercent: text = p.label + QStringLiteral("  ") + percent(); break;
        }
        if (text.trimmed().isEmpty())
            return;
        const QFont f = PixelFont(m.font);
        const QFontMetrics mfm(f);
        const int w = mfm.horizontalAdvance(text) + 4, h = mfm.height() + 2;
        // The box stands above its anchor by the arrow's length. For a text box of 40 by 16 with
        // an arrow of 10, the anchor (100, 200) gives columns 80 to 120 and rows 174 to 190.
        QRectF box(at.x() - w / 2.0, at.y() - m.arrowLength - h, w, h);
        if (m.keepApart)
            box = KeptApart(box, keptApart, markPlot);
        if (m.arrowLength > 0) {
            painter.setPen(QPen(s.colorOf(i), 1));
            painter.drawLine(at, QPointF(at.x(), at.y() - m.arrowLength));
        }
        if (!m.transparent)
            painter.fillRect(box, m.background);
        if (m.frame) {
            painter.setPen(QPen(colors::Black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
        }
        painter.setFont(f);
        painter.setPen(m.fontColor);
        painter.drawText(box, Qt::AlignCenter, text);
        // Only marks that keep apart are remembered, so they avoid each other but not the rest.
        // Earlier marks hold their place and later ones move.
        if (m.keepApart)
            keptApart.push_back(box);
        drawnMarks_.push_back({text, box, &s});
    };

    QRect plot = plotRect(area);
    int legendLeft = plot.right() + 12;

    if (pies) {
        // Each active pie in turn, side by side, below the title.
        std::vector<const ChartSeries*> list;
        for (const auto& s : series_)
            if (s->active()) list.push_back(s.get());
        const QRect room(area.x() + 8, titleBottom + 4, (legend.empty() ? area.width() : legendLeft - area.x()) - 16,
                         area.y() + area.height() - titleBottom - 12);
        const int n = static_cast<int>(list.size());
        for (int k = 0; k < n; ++k) {
            const ChartSeries& s = *list[static_cast<std::size_t>(k)];
            const QRect cell(room.x() + room.width() * k / n, room.y(), room.width() / n, room.height());
            // A label's height and some air are left free on each side, since the marks stand
            // outside the circle.
            const int d = std::max(2, std::min(cell.width(), cell.height()) - 2 * (fm.height() + 12));
            const QRectF box(cell.center().x() - d / 2.0, cell.center().y() - d / 2.0, d, d);
            double total = 0;
            for (const ChartPoint& p : s.points())
                if (std::isfinite(p.y) && p.y > 0) total += p.y;
            if (!(total > 0)) continue;
            painter.setRenderHint(QPainter::Antialiasing);
            // Qt measures pie angles in sixteenths of a degree, counterclockwise from three
            // o'clock. So 90 * 16 is the top and a negative sweep runs clockwise: a quarter of the
            // total gives -1440.
            double angle = 90 * 16; // from the top, clockwise
            std::vector<std::pair<int, double>> middles;
            for (int i = 0; i < s.count(); ++i) {
                const double y = s.point(i).y;
                if (!std::isfinite(y) || y <= 0) continue;
                const double sweep = -y / total * 360 * 16;
                painter.setPen(QPen(colors::Black, s.penWidth()));
                painter.setBrush(s.colorOf(i));
                painter.drawPie(box, static_cast<int>(std::lround(angle)), static_cast<int>(std::lround(sweep)));
                // The middle of each slice is kept in degrees, and the marks are drawn after the
                // last slice so that none is painted over. A first slice of a quarter has its
                // middle at 45.
                middles.emplace_back(i, (angle + sweep / 2) / 16);
                // The unrounded sweep is added, so the rounding of single slices does not grow
                // into a gap at the end.
                angle += sweep;
            }
            if (s.marks().visible) {
                for (auto [i, deg] : middles) {
                    const double rad = deg * M_PI / 180;
                    // The sine is subtracted because pixels count downwards while the angle counts
                    // upwards.
                    const QPointF at(box.center().x() + std::cos(rad) * (d / 2.0 + 6),
                                     box.center().y() - std::sin(rad) * (d / 2.0 + 6) + fm.height() / 2.0);
                    drawMark(s, i, at, total);
                }
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    } else {
        double bx0, bx1, ly0, ly1;
        bottom_.drawnRange(bx0, bx1);
        left_.drawnRange(ly0, ly1);
        const bool xlog = bottom_.logarithmic(), ylog = left_.logarithmic();
        auto px = [&](double x) { return PixelOf(Fraction(x, xlog, bx0, bx1), ChartAxis::Side::Bottom, plot); };
        auto py = [&](double y) { return PixelOf(Fraction(y, ylog, ly0, ly1), ChartAxis::Side::Left, plot); };
        const AxisMap xmap(xlog, bx0, bx1, plot.x(), plot.width() - 1);
        const AxisMap ymap(ylog, ly0, ly1, plot.y() + plot.height() - 1, -(plot.height() - 1));

        // Grid, frame and labels.
        painter.setFont(labelFont);
        const QPen gridPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DotLine);
        // Bars that carry labels name their items along the bottom axis, in
        // place of its numbers; labels that would overlap are left out.
        std::vector<std::pair<double, QString>> xLabels;
        const ChartSeries* items = bottom_.visible() && !xlog ? itemBars() : nullptr;
        if (items) {
            double lastRight = -std::numeric_limits<double>::infinity();
            for (const ChartPoint& p : items->points()) {
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                const double x = px(p.x);
                const double w = fm.horizontalAdvance(p.label);
                // Labels go left to right, and one is dropped if it starts less than 6 pixels
                // after the last one kept. If that ended at 50, a label 50 wide centred on 80
                // starts at 55 and is left out.
                if (x < plot.left() - 1 || x > plot.right() + 1 || x - w / 2 < lastRight + 6) continue;
                xLabels.emplace_back(p.x, p.label);
                lastRight = x + w / 2;
            }
        } else if (bottom_.visible()) {
            for (double v : bottom_.tickValues(plot.width(), labelFont))
                xLabels.emplace_back(v, LabelText(bottom_.valueFormat(), v));
        }
        const std::vector<double> yt = left_.visible() ? left_.tickValues(plot.height(), labelFont) : std::vector<double>{};
        for (const auto& [v, t] : xLabels) {
            const int x = static_cast<int>(std::lround(px(v)));
            if (!items) {
                painter.setPen(gridPen);
                painter.drawLine(x, plot.top(), x, plot.bottom());
            }
            painter.setPen(colors::Black);
            painter.drawLine(x, plot.bottom() + 1, x, plot.bottom() + 4);
            const int w = fm.horizontalAdvance(t);
            painter.drawText(QRect(x - w / 2 - 1, plot.bottom() + 5, w + 2, fm.height()), Qt::AlignCenter, t);
        }
        for (double v : yt) {
            const int y = static_cast<int>(std::lround(py(v)));
            painter.setPen(gridPen);
            painter.drawLine(plot.left(), y, plot.right(), y);
            painter.setPen(colors::Black);
            painter.drawLine(plot.left() - 4, y, plot.left() - 1, y);
            const QString t = LabelText(left_.valueFormat(), v);
            painter.drawText(QRect(area.x(), y - fm.height() / 2, plot.left() - 6 - area.x(), fm.height()),
                             Qt::AlignRight | Qt::AlignVCenter, t);
        }
        painter.setPen(colors::Black);
        painter.setBrush(Qt::NoBrush);
        // The frame lies one pixel outside the plot on all four sides, so points on the limits are
        // not covered by it.
        painter.drawRect(plot.adjusted(-1, -1, 0, 0));
        auto titleFont = [&](const ChartAxis& a) {
            QFont f = labelFont;
            f.setBold(a.titleBold());
            return f;
        };
        if (bottom_.visible() && !bottom_.title().isEmpty()) {
            painter.setFont(titleFont(bottom_));
            painter.setPen(bottom_.titleColor());
            painter.drawText(QRect(plot.x(), plot.bottom() + 6 + fm.height(), plot.width(), fm.height() + 2),
                             Qt::AlignCenter, bottom_.title());
        }
        if (left_.visible() && !left_.title().isEmpty()) {
            painter.save();
            painter.setFont(titleFont(left_));
            painter.setPen(left_.titleColor());
            painter.translate(area.x() + 4, plot.center().y());
            // After the turn the text runs up the screen, so the plot's height becomes the width
            // of the text box, centred on the moved origin.
            painter.rotate(-90);
            painter.drawText(QRect(-plot.height() / 2, 0, plot.height(), fm.height() + 2), Qt::AlignCenter, left_.title());
            painter.restore();
        }

        // The series, clipped to the plot.
        painter.save();
        painter.setClipRect(plot.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
        // Made after the clip is set, because its constructor reads the painter's clip once and
        // keeps it for all series.
        DotStamper stamper(painter, plot.adjusted(-1, -1, 1, 1).intersected(area));
        // Bars grow from 0, or from the nearest limit when 0 is off the axis: with 20 to 100 they
        // start at 20. A logarithmic axis has no 0, so its lower end serves, turned back from
        // log10 into a value.
        const double yBase = py(ylog ? std::pow(10.0, std::min(ly0, ly1)) : std::clamp(0.0, std::min(ly0, ly1), std::max(ly0, ly1)));
        for (const auto& sp : series_) {
            const ChartSeries& s = *sp;
            if (!s.active() || s.count() == 0) continue;
            const auto& pts = s.points();
            const int n = s.count();
            auto usable = [&](const ChartPoint& p) {
                return std::isfinite(p.x) && std::isfinite(p.y) && !(xlog && p.x <= 0) && !(ylog && p.y <= 0);
            };
            switch (s.kind()) {
            case ChartSeries::Kind::Bar: {
                double gap = std::numeric_limits<double>::infinity();
                for (int i = 1; i < n; ++i)
                    if (usable(pts[i]) && usable(pts[i - 1]))
                        gap = std::min(gap, std::fabs(px(pts[i].x) - px(pts[i - 1].x)));
                // Bars take 0.7 of the smallest pixel distance between successive points, so a
                // spacing of 20 gives bars 14 wide. A lone bar or points on one x have no such
                // distance and use half the plot.
                if (!std::isfinite(gap) || gap <= 0) gap = plot.width() / 2.0;
                const double w = std::max(1.0, gap * 0.7);
                for (int i = 0; i < n; ++i) {
                    if (!usable(pts[i])) continue;
                    const double x = px(pts[i].x), y = py(pts[i].y);
                    const QRectF bar(QPointF(x - w / 2, std::min(y, yBase)), QPointF(x + w / 2, std::max(y, yBase)));
                    painter.fillRect(bar, s.colorOf(i));
                    painter.setPen(QPen(colors::Black, 1));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(bar);
                }
                break;
            }
            case ChartSeries::Kind::Line:
            case ChartSeries::Kind::FastLine: {
                if (s.penWidth() <= 0 || s.penStyle() == Qt::NoPen) break;
                if (stamper.direct() && s.penWidth() == 1 && s.penStyle() == Qt::SolidLine) {
                    // Each segment in the colour of the point it ends in.
                    const QRgb seriesRgb = s.color().rgba();
                    // have says that a previous point exists to draw from, drawn that its pixel is
                    // already set. An unusable point clears both, which leaves a gap in the line
                    // instead of bridging it.
                    bool have = false, drawn = false;
                    int lx = 0, ly = 0;
                    for (int i = 0; i < n; ++i) {
                        const ChartPoint& p = pts[i];
                        if (!usable(p)) {
                            have = drawn = false;
                            continue;
                        }
                        const int x = Round(xmap(p.x)), y = Round(ymap(p.y));
                        // Points that fall on the pixel before add nothing, which saves most of
                        // the work when many points share a column.
                        if (have && (x != lx || y != ly)) {
                            stamper.line(lx, ly, x, y, p.color.isValid() ? p.color.rgba() : seriesRgb, drawn);
                            drawn = true;
                        }
                        have = true;
                        lx = x;
                        ly = y;
                    }
                } else {
                    // Runs of segments of one colour go out as one polyline; points
                    // falling on the pixel of the point before are passed over.
                    QPolygonF run;
                    QRgb runColor = 0;
                    auto flush = [&] {
                        if (run.size() >= 2) {
                            QPen pen(QColor::fromRgba(runColor), s.penWidth(), s.penStyle());
                            pen.setCapStyle(Qt::FlatCap);
                            painter.setPen(pen);
                            painter.drawPolyline(run);
                        }
                        run.clear();
                    };
                    const QRgb seriesRgb = s.color().rgba();
                    QPointF last;
                    bool have = false;
                    for (int i = 0; i < n; ++i) {
                        const ChartPoint& p = pts[i];
                        if (!usable(p)) {
                            flush();
                            have = false;
                            continue;
                        }
                        // On pixel centres, so that a level line fills one row.
                        const QPointF at(Round(xmap(p.x)) + 0.5, Round(ymap(p.y)) + 0.5);
                        const QRgb c = p.color.isValid() ? p.color.rgba() : seriesRgb;
                        if (!have) {
                            run.clear();
                            run << at;
                            runColor = c;
                            have = true;
                            last = at;
                            continue;
                        }
                        // The last point is repeated as the start of the new run, so the line
                        // stays joined where the colour changes. For points A and B in red and C
                        // in blue, A to B goes out red and B to C blue. The point has to be copied
                        // before flush empties the run.
                        if (c != runColor) {
                            const QPointF start = run.back();
                            flush();
                            run << start;
                            // The last point of the series is added even if it repeats a pixel.
                            runColor = c;
                        } else if (at == last && i + 1 < n) {
                            continue;
                        }
                        run << at;
                        last = at;
                    }
                    flush();
                }
                if (!s.showPoints()) break;
                [[fallthrough]];
            }
            case ChartSeries::Kind::Point: {
                const DotShape& shape = DotShapeOf(s.pointSize());
                const int d = shape.diameter;
                const QRgb seriesRgb = s.color().rgba();
                int lastX = std::numeric_limits<int>::min(), lastY = 0;
                QRgb lastRgb = 0;
                for (int i = 0; i < n; ++i) {
                    const ChartPoint& p = pts[i];
                    if (!usable(p)) continue;
                    const int x = Round(xmap(p.x)), y = Round(ymap(p.y));
                    const QRgb rgb = p.color.isValid() ? p.color.rgba() : seriesRgb;
                    // Compared with the last dot actually stamped; the colour counts too, so a
                    // differently coloured point on the same pixel is still drawn over it.
                    if (x == lastX && y == lastY && rgb == lastRgb) continue;
                    // A dot centred outside the plot may still reach into it, so only those
                    // further out than a whole diameter are passed over; the clip cuts the rest.
                    if (x < plot.left() - d || x > plot.right() + d || y < plot.top() - d || y > plot.bottom() + d) continue;
                    stamper.stamp(x, y, rgb, shape);
                    lastX = x;
                    lastY = y;
                    lastRgb = rgb;
                }
                break;
            }
            case ChartSeries::Kind::Pie: break; // drawn only in a chart of pies
            }
        }
        painter.restore();

        // Marks over everything, not clipped to the plot.
        for (const auto& sp : series_) {
            const ChartSeries& s = *sp;
            if (!s.active() || !s.marks().visible || s.kind() == ChartSeries::Kind::Pie) continue;
            double total = 0;
            // The percentages refer to the sum of all finite values, negative ones included,
            // unlike a pie, which adds only positive ones.
            for (const ChartPoint& p : s.points())
                if (std::isfinite(p.y)) total += p.y;
            for (int i = 0; i < s.count(); ++i) {
                const ChartPoint& p = s.point(i);
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || (xlog && p.x <= 0) || (ylog && p.y <= 0)) continue;
                // The anchor is raised by half a dot where dots are drawn, so the mark stands on
                // the dot's edge and not on its centre.
                const QPointF at(px(p.x), py(p.y) - (s.kind() == ChartSeries::Kind::Point || s.showPoints() ? s.pointSize() / 2.0 : 0));
                // With the plot's clip gone, points outside the axis limits are left out by this
                // test; 2 pixels of tolerance keep those on the border.
                if (!plot.adjusted(-2, -2, 2, 2).contains(at.toPoint())) continue;
                drawMark(s, i, at, total);
            }
        }
    }

    if (!legend.empty()) {
        painter.setFont(labelFont);
        int y = plot.top();
        for (const auto& [color, text] : legend) {
            painter.fillRect(QRect(legendLeft, y + 2, 16, fm.height() - 4), color);
            painter.setPen(colors::Black);
            painter.drawText(QRect(legendLeft + 20, y, area.right() - legendLeft - 20, fm.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            y += fm.height() + 2;
        }
    }
    painter.restore();
}

QImage Chart::renderImage(QSize size) const
{
    // An empty size stands for the widget's own, and at least one pixel is made, because QPainter
    // cannot draw on a null image.
    if (size.isEmpty()) size = this->size();
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    paint(p, img.rect());
    p.end();
    return img;
}

// Returns false and fills error, if given, when printing cannot start or cannot be finished.
bool Chart::printPdf(const QString& fileName, QString* error) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("The file %1 cannot be written.").arg(fileName);
        return false;
    }
    // The page shows the chart at its own size (or 1097 x 720 when it has none), scaled to fit.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    QSize logical = size().width() > 10 && size().height() > 10 ? size() : QSize(1097, 720);
    // The smaller ratio keeps the whole chart on the page: 9000 by 6000 for a chart of 1000 by 500
    // gives 9, not 12. Fonts are set in pixels, so the text grows with the rest.
    const double scale = std::min(page.width() / double(logical.width()), page.height() / double(logical.height()));
    p.scale(scale, scale);
    paint(p, QRect(QPoint(0, 0), logical));
    const bool ok = p.end();
    if (!ok && error) *error = QStringLiteral("The file %1 cannot be written.").arg(fileName);
    return ok;
}

void Chart::paintEvent(QPaintEvent*)
{
    // Cleared before painting, so that a change made from now on asks for a repaint of its own.
    updatePending_ = false;
    // Drawn into an image of the widget's pixels first, where the dots are
    // stamped straight into the pixels, then put on the screen at once.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    // The image is kept between repaints and made anew only when the pixel size changes: a widget
    // of 400 by 300 at ratio 1.5 needs 600 by 450.
    if (frame_.size() != pixels)
        frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    frame_.setDevicePixelRatio(ratio);
    {
        // This painter has to end before the image is put on the widget, hence the block around
        // it.
        QPainter ip(&frame_);
        paint(ip, rect());
    }
    QPainter p(this);
    p.drawImage(QPoint(0, 0), frame_);
}

void Chart::mousePressEvent(QMouseEvent* event)
{
    if (onMousePress) onMousePress(event->button(), event->modifiers(), event->position().toPoint());
}

void Chart::mouseMoveEvent(QMouseEvent* event)
{
    // A move passes all the buttons held, while press and release pass the one that changed.
    // Positions are in widget pixels, as pixelToValue without an area expects.
    if (onMouseMove) onMouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void Chart::mouseReleaseEvent(QMouseEvent* event)
{
    if (onMouseRelease) onMouseRelease(event->button(), event->modifiers(), event->position().toPoint());
}

} // namespace numexa
