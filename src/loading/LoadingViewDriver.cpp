/*
 * Builds the loading picture layer by layer: PaintMode picks one layer, and MainPaintBoxPaint
 * paints it over what the image already holds and then publishes the image. New results, turns,
 * zooms and repaints all pass through RedrawInFaceOrder, which fixes the order of the layers; the
 * unit icon is a separate layer added after it. ViewDrawn ties the steps together: clearing sets
 * it to 0, a full redraw sets it to 1, and repaints and holds draw nothing while it is 0. Printing
 * paints the same view on a page by lending it another scale and centre for a while.
 */
#include "loading/LoadingViewDriver.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <algorithm>

#include "loading/MaxLoading.h"
#include "platform/HoldArrows.h"
#include "platform/Latin1.h"
#include "platform/PaintBox.h"

namespace numexa {

LoadingViewDriver::LoadingViewDriver(PaintBox* box) : box_(box)
{
    if (box)
        box->setBoxColor(FromTColor(viewcolors::PaintBox));
}

QSize LoadingViewDriver::boxSize() const
{
    // At least 1 by 1 even for a missing or collapsed box, because PaintPrintPage divides by the
    // width and height.
    return box_ ? QSize(std::max(1, box_->width()), std::max(1, box_->height())) : QSize(1, 1);
}

void LoadingViewDriver::MainPaintBoxPaint()
{
    if (!box_)
        return;
    QImage& image = box_->Canvas();
    {
        // The inner scope ends the painter before Publish, so the image is no longer being painted
        // on when it is shown.
        QPainter p(&image);
        switch (PaintMode) {
        case 0:
            PaintCleared(p, image.size());
            // Clear alone therefore leaves the view marked as empty, and FormPaint will not bring
            // the old picture back.
            ViewDrawn = 0;
            break;
        case 1: PaintContainerEdges(p, view, HiddenEdgeMode == 1); break;
        case 4: DrawCylinderGroups(p, view); break;
        case 6: PaintSlabs(p, view); break;
        case 10:
            PaintUnitIcon(p, icon, UnitOrientation, iconLabels, image.width(), image.height(), image.width(), false);
            break;
        case 12: DrawBoxBlocks(p, view); break;
        default: break;
        }
    }
    box_->Publish();
}

void LoadingViewDriver::Clear()
{
    PaintMode = 0;
    MainPaintBoxPaint();
}

void LoadingViewDriver::ShowResult(const MaxLoadingResult& result, int unitKind)
{
    Clear();
    view.Load(result, unitKind);
    TurnView(view.PiValue / 6, view.PiValue / 6, 0, true);
    if (unitKind > 0 && !ShowInProgress)
        DrawUnitIcon();
}

// The angles come in the order Z, X, Y, unlike the axis numbers of the holds. The view is framed
// for the present box size before the turn, so a resized box is picked up here.
void LoadingViewDriver::TurnView(double zAngle, double xAngle, double yAngle, bool fit)
{
    const QSize s = boxSize();
    view.Frame(s.width(), s.height(), fit);
    view.Turn(zAngle, xAngle, yAngle);
    RedrawInFaceOrder();
}

// Paints the container on both sides of the load: edges and slabs in the first face order, then
// the units, then slabs and edges again in the second. With drums the PaintMode sequence is 1, 6,
// 4, 6, 1; with boxes 12 replaces 4; with unitKind -1 the middle step drops out. Swapping steps
// changes what covers what, since each layer paints over the ones before it.
void LoadingViewDriver::RedrawInFaceOrder()
{
    view.SetFaceOrder(true);
    HiddenEdgeMode = 1;
    PaintMode = 1;
    MainPaintBoxPaint();
    PaintMode = 6;
    MainPaintBoxPaint();
    if (view.unitKind == 0 || view.unitKind > 0) {
        PaintMode = view.unitKind == 0 ? 4 : 12;
        MainPaintBoxPaint();
    }
    view.SetFaceOrder(false);
    PaintMode = 6;
    MainPaintBoxPaint();
    HiddenEdgeMode = 0;
    PaintMode = 1;
    MainPaintBoxPaint();
    ViewDrawn = 1;
}

void LoadingViewDriver::DrawUnitIcon()
{
    // Worked out anew on each call, as the view, the orientation and the box size may all have
    // changed since the last icon.
    icon = ScreenUnitIcon(view, UnitOrientation, boxSize());
    PaintMode = 10;
    MainPaintBoxPaint();
}

void LoadingViewDriver::FormPaint()
{
    if (ViewDrawn != 1)
        return;
    // While the redraw runs, a nested call finds 0 and returns; RedrawInFaceOrder sets it back to
    // 1 at its end.
    ViewDrawn = 0;
    RedrawInFaceOrder();
    if (view.unitKind > 0)
        DrawUnitIcon();
}

// Does not return until the hold is over: RunHoldLoop calls the first lambda once a frame and
// takes the pause from the second. With nothing drawn it only marks the button as held.
void LoadingViewDriver::RotatePress(int axis, Qt::MouseButton button, QWidget* holder)
{
    if (axis < 0 || axis > 2)
        return;
    // A reference into RotateHeld, so that RotateRelease, called while the loop lets events run,
    // changes the very flag the loop was given.
    std::uint8_t& held = RotateHeld[std::size_t(axis)];
    held = 1;
    if (ViewDrawn == 0)
        return;
    double& angle = HoldAngle[std::size_t(axis)];
    // The angle is the running total of this hold, not a step per frame, so it has to start at 0
    // together with the rebased view.
    angle = 0;
    view.RebaseForHold(axis);
    TurnHoldStep step(TurnBaseStep(axis, view.PiValue), TurnStepGrowth(axis), view.LoadedUnitCount);
    const bool left = button == Qt::LeftButton;
    auto turn = [&] {
        // Only the held axis gets the angle. Axis 1, for instance, becomes TurnView(0, 0, angle,
        // false).
        Clear();
        TurnView(axis == 2 ? angle : 0, axis == 0 ? angle : 0, axis == 1 ? angle : 0, false);
    };
    // An event handled during the loop can destroy the paint box; this pointer then turns null,
    // and both the frames and the code after the loop test it before drawing.
    QPointer<PaintBox> alive(box_);
    LastHoldSteps = RunHoldLoop(
        holder, held,
        [&](int) {
            if (!alive)
                return false;
            // Drawing comes before stepping, so the first frame shows angle 0 and the angle
            // computed by the last frame is still undrawn when the loop ends. The turn after the
            // loop draws that one.
            turn();
            angle = step.Next(angle, left);
            return true;
        },
        [&](int) { return step.PauseMs(); });
    held = 0;
    if (!alive)
        return;
    turn();
    if (view.unitKind != 0)
        DrawUnitIcon();
}

// Changes only ViewScale and redraws, without turning the points. Each frame scales the result of
// the frame before, whereas a rotation restarts from its base.
void LoadingViewDriver::ZoomPress(Qt::MouseButton button, QWidget* holder)
{
    if (ViewDrawn == 0)
        return;
    ZoomHeld = 1;
    // Taken once from FitScale, so the zoom unit stays the same during the whole hold.
    const double unit = ZoomUnit(view.FitScale);
    double ramp = 0;
    const bool left = button == Qt::LeftButton;
    QPointer<PaintBox> alive(box_);
    LastHoldSteps = RunHoldLoop(
        holder, ZoomHeld,
        [&](int) {
            if (!alive)
                return false;
            Clear();
            view.ViewScale = ZoomedScale(view.ViewScale, ramp, unit, left);
            RedrawInFaceOrder();
            // The frames use a ramp of 0, 0.5, 1 and so on. The new scale is drawn within its own
            // frame, so no extra redraw is needed after the loop.
            ramp += 0.5;
            return true;
        },
        [](int) { return 4; });
    ZoomHeld = 0;
    if (alive && view.unitKind != 0)
        DrawUnitIcon();
}

bool LoadingViewDriver::PrintPattern(QPrinter& printer, const LoadingPrintTexts& texts, QString* error)
{
    // Must come before begin, and before the page rectangle is read, for both to see the portrait
    // layout.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = "The printer could not start printing.";
        return false;
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintPrintPage(p, page.size(), texts);
    return p.end();
}

// Lays the page out from top to bottom: title, optional task line, table, drawing with icon,
// footer. Each part starts where the measured height of the previous one ends, so a font change
// higher up moves everything below it. Lengths are in the painter's pixels, font sizes in points.
QRect LoadingViewDriver::PaintPrintPage(QPainter& p, QSize page, const LoadingPrintTexts& t)
{
    const int base = 8; // PrintFontSize
    const PrintPageFrame f = PrintFrame(page.width(), page.height());
    const int printable = f.PrintRight - f.PrintLeft;
    const QString caption = FromLatin1(t.caption);
    // The caption from its first run of three spaces onward goes into the footer: "A   B" gives
    // the tail "   B", and a caption without such a run adds nothing.
    const int tailAt = caption.indexOf("   ");
    const QString tail = tailAt >= 0 ? caption.mid(tailAt) : QString();
    QString footer = "Printed on " + FromLatin1(t.date) + "  page: 1/1" + " Data ID:" + FromLatin1(t.id);
    if (!tail.isEmpty())
        footer += "  " + tail;

    QFont font = p.font();
    auto setSize = [&](double points) {
        font.setPointSizeF(points);
        p.setFont(font);
    };
    // drawText places the baseline, so the ascent is added to let callers give the top of the
    // text.
    auto textOut = [&](int x, int y, const QString& s) { p.drawText(QPoint(x, y + p.fontMetrics().ascent()), s); };
    const QColor black = FromTColor(viewcolors::Black), purple = FromTColor(viewcolors::Purple);

    // Title.
    const QString title = "Loading pattern of the Treatment Unit";
    setSize(2 * base);
    const int bigLine = p.fontMetrics().height();
    // Drops from 16 to 12 points when the title fills the width. Both sides are halved in whole
    // pixels, so at a printable width of 800 a title of 800 already shrinks.
    if (p.fontMetrics().horizontalAdvance(title) / 2 >= printable / 2)
        setSize(3 * base / 2);
    const int tw = p.fontMetrics().horizontalAdvance(title), th = p.fontMetrics().height();
    const int titleY = std::max(1, f.PrintTop - th);
    p.setPen(black);
    textOut(printable / 2 + f.PrintLeft - tw / 2, titleY, title);
    int tableTop;
    if (!t.task.empty()) {
        setSize(3 * base / 2);
        const QString task = QString("Task N") + QChar(0xB0) + ": " + FromLatin1(t.task);
        const int y = titleY + 3 * th / 2;
        textOut((f.PrintRight + f.PrintLeft) / 2 - p.fontMetrics().horizontalAdvance(task) / 2, y, task);
        tableTop = y + 2 * p.fontMetrics().height();
    } else {
        tableTop = std::max(1, f.PrintTop - bigLine) + 2 * th;
    }

    // The table: three columns of label and value rows (empty rows keep their place).
    struct Row {
        QString label, value;
    };
    auto row = [](const std::string& l, const std::string& v) { return Row{FromLatin1(l), FromLatin1(v)}; };
    const bool boxes = view.unitKind > 0;
    const std::vector<Row> col1 = {row("User name", t.user), row("File Name", t.id), row("Container", "Container"),
                                   row(t.chargeLimitLabel, t.chargeLimit), row(t.widthLabel, t.width),
                                   row(t.lengthLabel, t.length), row(t.heightLabel, t.height),
                                   row(t.unitTypeLabel, t.unitType), row(t.orientLabel, t.orient),
                                   row(t.unitWeightLabel, t.unitWeight), row(t.diameterLabel, t.diameter),
                                   row(t.unitLengthLabel, t.unitLength)};
    const Row extra = row(t.boxHeightLabel, t.boxHeight);
    const std::vector<Row> col2 = {{}, {}, {}, {}, {}, row("Inner sides (mm):", ""), row("Bottom", t.sides[0]),
                                   row("Top", t.sides[1]), row("Back", t.sides[2]), row("Front", t.sides[3]),
                                   row("Left", t.sides[4]), row("Right", t.sides[5])};
    const std::vector<Row> col3 = {row("Loaded numbe of units", t.fillNum), row("Occupancy (%)", t.efficiency), {}, {}, {}};
    const std::vector<Row>* cols[3] = {&col1, &col2, &col3};
    // The row after which a column gets an extra half line; in the first column this parts the
    // container's rows from the unit's.
    const int halfAfter[3] = {7, 5, 2};
    int labelW[3] = {}, valueW[3] = {}, w0 = 0, total = 0;
    // Tries 8 points, then 7.2, 6.4 and so on down to 0.8, and stops at the first size that fits
    // in 6/7 of the printable width with six digit widths to spare. With 600 pixels allowed, a
    // total of 570 and a digit width of 6 need 606, so the next size is tried. The font and widths
    // of the last try stay in force for the drawing below.
    for (int k = 10; k >= 1; --k) {
        setSize(base * k / 10.0);
        const QFontMetrics fm = p.fontMetrics();
        w0 = fm.horizontalAdvance("0");
        total = 0;
        for (int c = 0; c < 3; ++c) {
            labelW[c] = valueW[c] = 0;
            for (const Row& r : *cols[c]) {
                labelW[c] = std::max(labelW[c], fm.horizontalAdvance(r.label));
                valueW[c] = std::max(valueW[c], fm.horizontalAdvance(r.value));
            }
            total += labelW[c] + w0 + valueW[c];
        }
        if (2 * 3 * w0 + total <= printable * 6 / 7)
            break;
    }
    // Shares the unused width between the two spaces separating the columns: 600 allowed and 540
    // used give 30 each.
    const int gap = (printable * 6 / 7 - total) / 2;
    const int h = p.fontMetrics().height() * 4 / 3;
    int x = f.PrintLeft, tallest = 0;
    for (int c = 0; c < 3; ++c) {
        int y = tableTop;
        auto put = [&](const Row& r) {
            p.setPen(purple);
            // Labels end at a common right edge, one digit width before their values.
            textOut(x + labelW[c] - p.fontMetrics().horizontalAdvance(r.label), y, r.label);
            p.setPen(black);
            textOut(x + labelW[c] + w0, y, r.value);
        };
        for (std::size_t i = 0; i < cols[c]->size(); ++i) {
            put((*cols[c])[i]);
            y += h;
            if (int(i) + 1 == halfAfter[c])
                y += h / 2;
        }
        if (c == 0 && boxes) {
            put(extra);
            y += h;
        }
        tallest = std::max(tallest, y - tableTop);
        x += labelW[c] + w0 + valueW[c] + gap;
    }

    // The drawing area keeps the paint box's shape across the printable width;
    // a tall paint box is scaled down so that the drawing ends above the footer.
    const QSize box = boxSize();
    const int drawTop = tableTop + tallest + h;
    int drawBottom = PrintDrawBottom(f, drawTop, box.width(), box.height());
    double pageFactor = double(printable) / box.width();
    // The second test keeps the factor above 0 when the table already reaches the bottom. A box of
    // 700 by 1000 on a printable width of 1400 has factor 2; with only 1500 left in height it
    // becomes 1.5, and the drawing is 1050 wide.
    if (drawBottom > f.PrintBottom && f.PrintBottom > drawTop) {
        pageFactor = double(f.PrintBottom - drawTop) / box.height();
        drawBottom = f.PrintBottom;
    }
    const int drawWidth = static_cast<int>(pageFactor * box.width());
    // PaintPicture reads scale and centre from the view itself, so they are replaced for the page
    // and must be put back before returning, or the screen picture would take on the page's
    // values.
    const double savedScale = view.ViewScale;
    const int savedX = view.ViewCentreX, savedY = view.ViewCentreY;
    view.ViewScale = pageFactor * view.ViewScale;
    view.ViewCentreX = printable / 2 + f.PrintLeft;
    view.ViewCentreY = (drawBottom - drawTop) / 2 + drawTop;
    PaintPicture(p, view, false);
    drawingArea_ = QRect(view.ViewCentreX - drawWidth / 2, drawTop, drawWidth, drawBottom - drawTop);
    if (boxes) {
        setSize(base);
        const double pi = view.PiValue;
        const int left = view.ViewCentreX - drawWidth / 2;
        const UnitIconGeometry g =
            // The ratio compares with the screen drawing's scale, and the
            // icon takes the page's factor once, as the drawing did.
            UnitIcon(UnitOrientation, view.UnitWidth, view.UnitLength, view.UnitHeight, -pi / 6, pi / 6, savedScale,
                     box.width(), box.height(), static_cast<int>(drawWidth * 8.0 / 9 + left),
                     static_cast<int>(drawTop + (drawBottom - drawTop) * 7.1 / 8), drawWidth);
        iconOnPage_ = QPoint(g.OriginX, g.OriginY);
        PaintUnitIcon(p, g, UnitOrientation, iconLabels, left + drawWidth, drawBottom, left + drawWidth, true);
    }
    view.ViewScale = savedScale;
    view.ViewCentreX = savedX;
    view.ViewCentreY = savedY;

    // The table may have left a smaller font in the painter; h is still the row height of the
    // table.
    setSize(base);
    p.setPen(black);
    p.setBackgroundMode(Qt::TransparentMode);
    textOut(printable / 2 - p.fontMetrics().horizontalAdvance(footer) / 2, f.PrintBottom + h, footer);
    return drawingArea_;
}

} // namespace numexa
