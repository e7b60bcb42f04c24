// Shapes over the grid: up to seven rectangles, ellipses or lines, painted on
// a layer over the grid's cells after the cells, following their anchor row
// as the grid scrolls; their edges move while an edge button is held.

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "app/MainForm.h"
#include "platform/HoldArrows.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridShapes.h"

using namespace numexa;

namespace {

// The layer over the grid's viewport; it paints what the window tells it
// and lets every mouse event through to the cells.
class ShapeLayerWidget : public QWidget {
public:
    // The layer is a child of the viewport, which owns it and paints before it, so the shapes lie
    // on top of the cells.
    ShapeLayerWidget(QWidget* parent, TMainForm* form) : QWidget(parent), form_(form)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is filled in, so the cells stay visible between the shapes.
        setAttribute(Qt::WA_NoSystemBackground);
        // A child does not follow its parent's size by itself; the filter watches the viewport's
        // resize events for that.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        form_->PaintGridShapes(p);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The event is only observed; the viewport must still get its own resize.
        return false;
    }

private:
    // Not owned. It is used at every paint, so the form has to outlive the layer.
    TMainForm* form_;
};

// The numbers follow the order of the entries in GColorCombo: 0 black, 1 red, 2 green, 3 blue.
// Reordering the list would recolour stored shapes. Any other number is painted black.
QColor ShapeColour(int colour)
{
    switch (colour) {
    case 1: return colors::Red;
    case 2: return colors::Green;
    case 3: return colors::Blue;
    default: return colors::Black;
    }
}

} // namespace

void TMainForm::CreateShapeComponents()
{
    // The drawing tools take the tool strip's second row.
    int x = 4;
    // Sets a control at x and moves x past it with a gap of 2, so the order of the calls is the
    // order on the strip. The first button, 44 wide at x 4, puts the next control at 50, and that
    // one, 84 wide, the third at 136.
    auto place = [&x](QWidget* w, int width) {
        w->setGeometry(x, 31, width, 24);
        x += width + 2;
    };
    DrawBtn = new QPushButton(QStringLiteral("Draw"), TableBtnPanel);
    DrawBtn->setObjectName(QStringLiteral("DrawBtn"));
    ShapeCombo = new QComboBox(TableBtnPanel);
    ShapeCombo->setObjectName(QStringLiteral("ShapeCombo"));
    ShapeCombo->addItems({QStringLiteral("Rectangle"), QStringLiteral("Ellipse"), QStringLiteral("Line")});
    GColorCombo = new QComboBox(TableBtnPanel);
    GColorCombo->setObjectName(QStringLiteral("GColorCombo"));
    GColorCombo->addItems({QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    GColorCombo->setCurrentIndex(1);
    Label11 = new QLabel(QStringLiteral("Pen"), TableBtnPanel);
    GpenCombo = new QComboBox(TableBtnPanel);
    GpenCombo->setObjectName(QStringLiteral("GpenCombo"));
    for (int i = 1; i <= 12; ++i)
        GpenCombo->addItem(QString::number(i));
    // Entry 1 is the text "2": the pen width is always the index plus one.
    GpenCombo->setCurrentIndex(1);
    ClearGBtn = new QPushButton(QStringLiteral("Clear"), TableBtnPanel);
    ClearGBtn->setObjectName(QStringLiteral("ClearGBtn"));
    GpriorBtn = new QPushButton(QStringLiteral("Prior"), TableBtnPanel);
    GpriorBtn->setObjectName(QStringLiteral("GpriorBtn"));
    GnextBtn = new QPushButton(QStringLiteral("Next"), TableBtnPanel);
    GnextBtn->setObjectName(QStringLiteral("GnextBtn"));
    Label10 = new QLabel(QStringLiteral("Left"), TableBtnPanel);
    Gleft = new HoldArrows(Qt::Horizontal, TableBtnPanel);
    Label8 = new QLabel(QStringLiteral("Top"), TableBtnPanel);
    Gtop = new HoldArrows(Qt::Vertical, TableBtnPanel);
    Label9 = new QLabel(QStringLiteral("Right"), TableBtnPanel);
    Gright = new HoldArrows(Qt::Horizontal, TableBtnPanel);
    Label7 = new QLabel(QStringLiteral("Bottom"), TableBtnPanel);
    Gbottom = new HoldArrows(Qt::Vertical, TableBtnPanel);
    Gleft->setObjectName(QStringLiteral("Gleft"));
    Gright->setObjectName(QStringLiteral("Gright"));
    Gtop->setObjectName(QStringLiteral("Gtop"));
    Gbottom->setObjectName(QStringLiteral("Gbottom"));

    place(DrawBtn, 44);
    place(ShapeCombo, 84);
    place(GColorCombo, 64);
    place(ClearGBtn, 44);
    place(GpriorBtn, 44);
    place(GnextBtn, 44);
    place(Label11, 24);
    place(GpenCombo, 44);
    place(Label10, 30);
    place(Gleft, 32);
    place(Label8, 26);
    place(Gtop, 16);
    place(Label9, 34);
    place(Gright, 32);
    place(Label7, 42);
    place(Gbottom, 16);

    // The editing controls stay hidden until DrawBtnClick reveals them, and ClearGBtnClick hides
    // them again with the last shape. The same list stands in all three places, so a new control
    // has to be added to each.
    for (QWidget* w : {static_cast<QWidget*>(ClearGBtn), static_cast<QWidget*>(GpenCombo), Gleft, Gright, Gtop,
                       Gbottom, static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label8),
                       static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label11)})
        w->hide();
    GpriorBtn->setEnabled(false);
    GnextBtn->setEnabled(false);

    ShapeLayer = new ShapeLayerWidget(TableGrid->viewport(), this);
    ShapeLayer->show();

    connect(DrawBtn, &QPushButton::clicked, this, [this] { DrawBtnClick(); });
    connect(ShapeCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { ShapeComboSelect(); });
    // A new colour touches no existing shape; it is read when the next one is drawn.
    connect(GColorCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { SuppressShapeRedraw = 0; });
    connect(GpenCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { GpenComboSelect(); });
    connect(ClearGBtn, &QPushButton::clicked, this, [this] { ClearGBtnClick(); });
    connect(GpriorBtn, &QPushButton::clicked, this, [this] { GpriorBtnClick(); });
    connect(GnextBtn, &QPushButton::clicked, this, [this] { GnextBtnClick(); });
    for (QWidget* w : {Gleft, Gright, Gtop, Gbottom})
        w->installEventFilter(this);
}

// Turns presses and releases on the four edge buttons into EdgeButtonDown and EdgeButtonUp. Both
// events are consumed here and do not reach the button's own handlers; everything else passes
// through.
bool TMainForm::ShapeEventFilter(QObject* watched, QEvent* event)
{
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w || (w != Gleft && w != Gright && w != Gtop && w != Gbottom))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        EdgeButtonDown(w, p.x(), p.y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        EdgeButtonUp(w);
        return true;
    }
    return false;
}

// Adds up the 17 columns with one extra pixel each. If all were 60 wide, the result would be 17 *
// 61 = 1037. Placing a shape and limiting its edges both use this width.
int TMainForm::TableColumnsWidth()
{
    int sum = 0;
    for (int c = 0; c < 17; ++c)
        sum += TableGrid->columnWidth(c) + 1;
    return sum;
}

// Called from the layer's paintEvent, it draws the stored shapes anew from the header each time.
// Nothing is painted outside modes 0 to 7.
void TMainForm::PaintGridShapes(QPainter& painter)
{
    if (CalcMode < 0 || CalcMode > 7 || !TableGrid->model())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The count is clamped before use because it bounds the index into the header's shape slots.
    const int count = std::clamp<int>(CalcSheetHeader.ShapeCount, 0, TCalcSheetHeaderRec::MaxShapes);
    const int rowHeight = DefaultRowHeight();
    const int heading = HeadingRowHeight();
    // Shape coordinates count from the grid's top edge, the heading row
    // included; the cells' viewport starts below the heading.
    painter.translate(0, -heading);
    const int bottomRow = BottomVisibleRow();
    for (int i = 0; i < count; ++i) {
        // Each bit of ErasedShapes hides one shape: a value of 5 hides shapes 0 and 2. The shapes
        // themselves stay in the header.
        if (ErasedShapes & (1u << i))
            continue;
        const auto g = ShapeOnScreen(CalcSheetHeader, i, bottomRow, rowHeight, heading);
        // An empty result means that there is nothing to draw for this shape at the present scroll
        // position.
        if (!g)
            continue;
        painter.setPen(QPen(ShapeColour(g->colour), g->pen));
        const QRect box(QPoint(g->x1, g->y1), QPoint(g->x2, g->y2));
        switch (g->kind) {
        case ShapeKind::Rectangle: painter.drawRect(box); break;
        case ShapeKind::Ellipse: painter.drawEllipse(box); break;
        // A line is drawn from its raw end points and not through the box, so it may run in any
        // direction.
        case ShapeKind::Line: painter.drawLine(g->x1, g->y1, g->x2, g->y2); break;
        }
    }
}

// Hides (erase not 0) or shows the current shape by setting or clearing its bit, then has the
// layer repaint. For shape 3 the bit is 8. The mask is cut to eight bits, so more than eight
// shapes would need a wider type.
void TMainForm::DrawGridShape(int erase)
{
    if (CurrentShape < 0 || CurrentShape >= TCalcSheetHeaderRec::MaxShapes)
        return;
    if (erase)
        ErasedShapes |= static_cast<std::uint8_t>(1u << CurrentShape);
    else
        ErasedShapes &= static_cast<std::uint8_t>(~(1u << CurrentShape));
    // repaint paints at once, where update would wait for the event loop. The blinking and the
    // moving edges depend on this, as their steps follow each other within one call.
    ShapeLayer->repaint();
}

// Sets or clears the bits of all counted shapes in one go and leaves the painting to the next pass
// of the event loop. Bits of slots beyond the count stay as they are.
void TMainForm::RedrawGridShapes(int erase)
{
    const int keep = CurrentShape;
    for (int i = 0; i < CalcSheetHeader.ShapeCount && i < TCalcSheetHeaderRec::MaxShapes; ++i) {
        if (erase)
            ErasedShapes |= static_cast<std::uint8_t>(1u << i);
        else
            ErasedShapes &= static_cast<std::uint8_t>(~(1u << i));
    }
    CurrentShape = keep;
    ShapeLayer->update();
}

void TMainForm::RepaintGrid()
{
    TableGrid->viewport()->update();
    ShapeLayer->update();
}

void TMainForm::DrawBtnClick()
{
    ShapesChanged = 1;
    SuppressShapeRedraw = 0;
    // Clearing every hold flag drops any edge movement still marked as held.
    HoldFlags.fill(0);
    if (ClearGBtn->isHidden()) {
        for (QWidget* w : {static_cast<QWidget*>(ClearGBtn), static_cast<QWidget*>(GpenCombo), Gleft, Gright, Gtop,
                           Gbottom, static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label8),
                           static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label11)})
            w->show();
        // The window must at least reach past the Clear button. It grows to that width at most up
        // to the screen's width less 5, and is then centred; its top and height stay.
        const int wanted = LeftControlPanel->width() + ClearGBtn->x() + ClearGBtn->width() + 12;
        if (width() < wanted) {
            const QRect screenRect = ScreenRect();
            const int w = std::min(wanted, screenRect.width() - 5);
            setGeometry((screenRect.width() - w) / 2, y(), w, height());
        }
    }
    if (CalcSheetHeader.ShapeCount >= TCalcSheetHeaderRec::MaxShapes) {
        // A message already on show is not overwritten. By this point the editing controls have
        // been revealed, so existing shapes can still be changed.
        if (MessControlPanel->isHidden())
            ShowErrorLines({QStringLiteral("At most 7 objects can be drawn.")});
        return;
    }
    const int i = CalcSheetHeader.ShapeCount;
    CurrentShape = i;
    // The slot is filled before the count rises, so a repaint never meets a counted shape without
    // its data.
    PlaceNewShape(CalcSheetHeader, i, ShapeCombo->currentIndex(), GColorCombo->currentIndex(),
                  GpenCombo->currentIndex() + 1, TableColumnsWidth(), TableGrid->height(), BottomVisibleRow());
    CalcSheetHeader.ShapeCount = static_cast<std::uint8_t>(i + 1);
    // Besides painting, this clears the slot's erased bit. ClearGBtnClick may have left it set
    // when it removed an earlier shape here, and the new one would then stay invisible.
    DrawGridShape(0);
    // The new shape is the last one, so there is no next; a prior one exists from two shapes on.
    GnextBtn->setEnabled(false);
    GpriorBtn->setEnabled(CalcSheetHeader.ShapeCount >= 2);
}

// Changes only the captions of the edge buttons, since a line has a start and an end in place of
// sides. The current shape keeps its kind; the choice takes effect at the next Draw.
void TMainForm::ShapeComboSelect()
{
    SuppressShapeRedraw = 0;
    const bool line = ShapeCombo->currentIndex() == 2;
    Label10->setText(line ? QStringLiteral("Start X") : QStringLiteral("Left"));
    Label8->setText(line ? QStringLiteral("Start Y") : QStringLiteral("Top"));
    Label9->setText(line ? QStringLiteral("End X") : QStringLiteral("Right"));
    Label7->setText(line ? QStringLiteral("End Y") : QStringLiteral("Bottom"));
}

// Gives the current shape a new pen: it is hidden, its width is stored, and all shapes are shown
// again. Choosing entry 4 stores a width of 5.
void TMainForm::GpenComboSelect()
{
    SuppressShapeRedraw = 0;
    ShapesChanged = 1;
    DrawGridShape(1);
    ProcessPendingMessages();
    if (CurrentShape >= 0 && CurrentShape < TCalcSheetHeaderRec::MaxShapes)
        CalcSheetHeader.ShapePens[CurrentShape] = static_cast<std::uint8_t>(GpenCombo->currentIndex() + 1);
    RedrawGridShapes(0);
    RepaintGrid();
}

// Removes the last shape, whichever one is current, and makes the new last one current. With three
// shapes and shape 0 current, shape 0 is hidden for a moment, shape 2 goes, RedrawGridShapes shows
// 0 and 1, and 1 becomes current.
void TMainForm::ClearGBtnClick()
{
    SuppressShapeRedraw = 0;
    ShapesChanged = 1;
    if (CalcSheetHeader.ShapeCount > 0) {
        DrawGridShape(1);
        CalcSheetHeader.ShapeCount = static_cast<std::uint8_t>(CalcSheetHeader.ShapeCount - 1);
        CurrentShape = CalcSheetHeader.ShapeCount - 1;
        // With no shape left CurrentShape is -1, which DrawGridShape and EdgeButtonDown both
        // refuse.
        if (CurrentShape < 0) {
            for (QWidget* w : {static_cast<QWidget*>(ClearGBtn), static_cast<QWidget*>(GpenCombo), Gleft, Gright,
                               Gtop, Gbottom, static_cast<QWidget*>(Label10), static_cast<QWidget*>(Label8),
                               static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label7),
                               static_cast<QWidget*>(Label11)})
                w->hide();
        } else {
            RedrawGridShapes(0);
        }
        GnextBtn->setEnabled(false);
        GpriorBtn->setEnabled(CalcSheetHeader.ShapeCount >= 2);
    }
    ProcessPendingMessages();
    RepaintGrid();
}

// Shows the user which shape is current by hiding and showing it twice, with 600 ms of pauses in
// all. The last call must be the showing one, or the shape would stay hidden.
void TMainForm::BlinkCurrentShape()
{
    DrawGridShape(1);
    SleepMs(200);
    DrawGridShape(0);
    SleepMs(200);
    DrawGridShape(1);
    SleepMs(200);
    DrawGridShape(0);
}

// Steps to the shape before and blinks it. Only the selection changes, so ShapesChanged is not
// set. From shape 1 of three it goes to 0, and the button is then switched off.
void TMainForm::GpriorBtnClick()
{
    SuppressShapeRedraw = 0;
    if (CurrentShape <= 0)
        return;
    --CurrentShape;
    BlinkCurrentShape();
    GnextBtn->setEnabled(true);
    GpriorBtn->setEnabled(CurrentShape != 0);
}

void TMainForm::GnextBtnClick()
{
    SuppressShapeRedraw = 0;
    // This also covers an empty list: with a count of 0 and CurrentShape at -1 both sides are
    // equal and nothing happens.
    if (CurrentShape >= CalcSheetHeader.ShapeCount - 1)
        return;
    ++CurrentShape;
    BlinkCurrentShape();
    GnextBtn->setEnabled(CurrentShape != CalcSheetHeader.ShapeCount - 1);
    GpriorBtn->setEnabled(true);
}

void TMainForm::EdgeButtonDown(QWidget* button, int x, int y)
{
    SuppressShapeRedraw = 0;
    const bool horizontal = button == Gleft || button == Gright;
    const int size = horizontal ? button->width() : button->height();
    const int at = horizontal ? x : y;
    const int half = HoldArrows::PressedHalf(at, size); // 0 the first (left or upper) half, 1 the second
    if (half < 0)
        return;
    // Each button has a pair of codes, the even one for its first half: 0 and 1 right, 2 and 3
    // left, 4 and 5 bottom, 6 and 7 top. The lower half of Gtop gives 7. EdgeButtonUp relies on
    // the same pairs, so the two must change together.
    int move = 0;
    if (button == Gright)
        move = half == 0 ? 0 : 1;
    else if (button == Gleft)
        move = half == 0 ? 2 : 3;
    else if (button == Gbottom)
        move = half == 0 ? 4 : 5;
    else
        move = half == 0 ? 6 : 7;
    const int i = CurrentShape;
    if (i < 0 || i >= CalcSheetHeader.ShapeCount)
        return;
    // Both limits are measured once, before the loop, and hold for the whole press.
    const int columnsWidth = TableColumnsWidth();
    const int heading = HeadingRowHeight();
    // The flag is raised before the loop starts, and the release clears it again in EdgeButtonUp.
    HoldFlags[move] = 1;
    RunHoldLoop(
        button, HoldFlags[move],
        [&](int) {
            // The count is tested again at every step, so a shape removed during the hold is not
            // moved any further. The step also ends when the edge has reached its limit.
            if (i >= CalcSheetHeader.ShapeCount || !EdgeMoveAllowed(CalcSheetHeader, i, move, columnsWidth, heading))
                return false;
            // Each step hides the shape, moves the edge and shows it again, so the layer is
            // painted without the shape before the new position appears.
            DrawGridShape(1);
            MoveEdge(CalcSheetHeader, i, move);
            DrawGridShape(0);
            return true;
        },
        [](int step) { return EdgeStepPauseMs(step); });
}

// Clears both flags of the button's pair, because the release does not tell which half was
// pressed. It then marks the shapes as changed and shows them all, so none stays hidden from a
// step of the hold.
void TMainForm::EdgeButtonUp(QWidget* button)
{
    if (button == Gright)
        HoldFlags[0] = HoldFlags[1] = 0;
    else if (button == Gleft)
        HoldFlags[2] = HoldFlags[3] = 0;
    else if (button == Gbottom)
        HoldFlags[4] = HoldFlags[5] = 0;
    else
        HoldFlags[6] = HoldFlags[7] = 0;
    ShapesChanged = 1;
    RepaintGrid();
    ProcessPendingMessages();
    RedrawGridShapes(0);
}
