// The result chart of the special modules (XYChart in FitCurvePanel), its
// thirteen series, the emptying of the module results, and the four
// press-and-hold axis controls.

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

#include "app/MainForm.h"
#include "modules/ResultChart.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/HoldArrows.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// The thirteen series of the form, by index: kind and design title.
struct SeriesDesign {
    ChartSeries::Kind kind;
    const char* title;
};
// The position in this list is the series number used elsewhere: root marks start at index 2, and
// the spectrum uses 0, 1, 2, 11 and 12. Inserting or reordering entries would redirect those uses,
// so a new series belongs at the end.
constexpr SeriesDesign kResultSeries[13] = {
    {ChartSeries::Kind::Line, "Input data"}, {ChartSeries::Kind::Line, "Fit curve"},
    {ChartSeries::Kind::Line, "back_ground"}, {ChartSeries::Kind::Line, "min_dose"},
    {ChartSeries::Kind::Line, "ucty_max"},   {ChartSeries::Kind::Line, "ucty_min"},
    {ChartSeries::Kind::Line, "Start x"},    {ChartSeries::Kind::Line, "Ropt x"},
    {ChartSeries::Kind::Line, "Series8"},    {ChartSeries::Kind::Line, "Series9"},
    {ChartSeries::Kind::Point, "Series10"},  {ChartSeries::Kind::Point, "Series11"},
    {ChartSeries::Kind::Point, "Series12"},
};
constexpr int kFirstMarkSeries = 2;
// Eight marks from index 2 on take the series 2 to 9, which are all of the line kind. A ninth
// would fall on index 10, a point series, and would not be drawn as a line.
constexpr int kMaxRootMarks = 8;

// Hands the presses and releases of the four axis controls to their handlers.
class AxisControlFilter : public QObject {
public:
    // The form is also the QObject parent, so the filter is deleted with it and form_ stays valid
    // for the filter's life.
    explicit AxisControlFilter(TMainForm* form) : QObject(form), form_(form) {}

protected:
    // Returns true for the mouse events it hands on, which stops them from reaching the control
    // itself. Anything else, such as painting or moves, passes with false.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint p = me->position().toPoint();
        // Qt sends a double-click event in place of the second press of two quick clicks. Counting
        // it as a press lets fast clicking move the axis each time.
        const bool down = type != QEvent::MouseButtonRelease;
        if (watched == form_->XmaxChange)
            down ? form_->XmaxChangeMouseDown(me->button(), me->modifiers(), p.x(), p.y())
                 : form_->XmaxChangeMouseUp(me->button(), me->modifiers(), p.x(), p.y());
        else if (watched == form_->XminChange)
            down ? form_->XminChangeMouseDown(me->button(), me->modifiers(), p.x(), p.y())
                 : form_->XminChangeMouseUp(me->button(), me->modifiers(), p.x(), p.y());
        else if (watched == form_->YmaxChange)
            down ? form_->YmaxChangeMouseDown(me->button(), me->modifiers(), p.x(), p.y())
                 : form_->YmaxChangeMouseUp(me->button(), me->modifiers(), p.x(), p.y());
        else if (watched == form_->YminChange)
            down ? form_->YminChangeMouseDown(me->button(), me->modifiers(), p.x(), p.y())
                 : form_->YminChangeMouseUp(me->button(), me->modifiers(), p.x(), p.y());
        else
            return false;
        return true;
    }

private:
    TMainForm* form_;
};

// Stops at the first cell with text. A model without columns counts as empty.
bool ModelRowEmpty(const QAbstractItemModel& model, int row)
{
    for (int c = 0; c < model.columnCount(); ++c)
        if (!model.data(model.index(row, c)).toString().isEmpty())
            return false;
    return true;
}

} // namespace

// Builds the chart, its thirteen series, the two bars with their four axis controls and the radio
// buttons, and leaves chart and bars hidden. It must run before any other method here, since they
// use these widgets without a null check.
void TMainForm::CreateResultChartComponents()
{
    XYChart = new Chart(FitCurvePanel);
    XYChart->setObjectName(QStringLiteral("XYChart"));
    XYChart->setLegendVisible(false);
    XYChart->setTitleVisible(false);
    for (const SeriesDesign& d : kResultSeries)
        XYChart->addSeries(d.kind, QString::fromLatin1(d.title));
    // The axis settings are copied before anything has changed them, so the state of a new chart
    // stays known in ResultChart.
    const auto record = [](const ChartAxis& axis) {
        return FreshChartAxis{axis.minimum(), axis.maximum(), axis.increment(), axis.valueFormat()};
    };
    ResultChart.freshBottom = record(XYChart->bottomAxis());
    ResultChart.freshLeft = record(XYChart->leftAxis());

    GraphXUpDownPanel = new Panel(FitCurvePanel, QStringLiteral("GraphXUpDownPanel"));
    GraphXUpDownPanel->resize(FitCurvePanel->width(), 26);
    GraphYUpDownPanel = new Panel(FitCurvePanel, QStringLiteral("GraphYUpDownPanel"));
    GraphYUpDownPanel->resize(24, FitCurvePanel->height());
    auto* xmin = new HoldArrows(Qt::Horizontal, GraphXUpDownPanel);
    auto* xmax = new HoldArrows(Qt::Horizontal, GraphXUpDownPanel);
    auto* ymax = new HoldArrows(Qt::Vertical, GraphYUpDownPanel);
    auto* ymin = new HoldArrows(Qt::Vertical, GraphYUpDownPanel);
    XminChange = xmin;
    XmaxChange = xmax;
    YmaxChange = ymax;
    YminChange = ymin;
    const struct {
        QWidget* w;
        const char* name;
        const char* hint;
        Align align;
        QSize size;
    } controls[] = {
        {XminChange, "XminChange", "Change X Range - L", Align::Left, {44, 22}},
        {XmaxChange, "XmaxChange", "Change X Range - H", Align::Right, {44, 22}},
        {YmaxChange, "YmaxChange", "Change Y Range - H", Align::Top, {22, 44}},
        {YminChange, "YminChange", "Change Y Range - L", Align::Bottom, {22, 44}},
    };
    // One filter serves all four controls and tells them apart by the watched object. The control
    // pointers must therefore be set in the form before events arrive.
    auto* filter = new AxisControlFilter(this);
    for (const auto& c : controls) {
        c.w->setObjectName(QString::fromLatin1(c.name));
        c.w->setToolTip(QString::fromLatin1(c.hint));
        c.w->resize(c.size);
        SetAlign(c.w, c.align);
        c.w->installEventFilter(filter);
    }

    // The spectrum module's radio buttons stand in the X bar, two pairs of their own.
    Reparent(EnlargeChartRadio, GraphXUpDownPanel);
    Reparent(ResetChartRadio, GraphXUpDownPanel);
    EnlargeChartRadio->setGeometry(60, 3, 60, 20);
    ResetChartRadio->setGeometry(124, 3, 60, 20);
    AllSpectrumRadio = new QRadioButton(QStringLiteral("Original spectrum"), GraphXUpDownPanel);
    AllSpectrumRadio->setObjectName(QStringLiteral("AllSpectrumRadio"));
    AllSpectrumRadio->setGeometry(196, 3, 120, 20);
    NetSpectrumRadio = new QRadioButton(QStringLiteral("Net spectrum"), GraphXUpDownPanel);
    NetSpectrumRadio->setObjectName(QStringLiteral("NetSpectrumRadio"));
    NetSpectrumRadio->setGeometry(320, 3, 100, 20);
    AllSpectrumRadio->hide();
    NetSpectrumRadio->hide();
    // Radio buttons with the same parent exclude each other in Qt. All four stand in the X bar, so
    // without the two groups choosing a zoom would uncheck the chosen spectrum view.
    auto* zoomGroup = new QButtonGroup(GraphXUpDownPanel);
    zoomGroup->addButton(EnlargeChartRadio);
    zoomGroup->addButton(ResetChartRadio);
    auto* spectrumGroup = new QButtonGroup(GraphXUpDownPanel);
    spectrumGroup->addButton(AllSpectrumRadio);
    spectrumGroup->addButton(NetSpectrumRadio);

    SetAlign(GraphXUpDownPanel, Align::Bottom);
    SetAlign(GraphYUpDownPanel, Align::Right);
    SetAlign(XYChart, Align::Client);
    XYChart->hide();
    GraphXUpDownPanel->hide();
    GraphYUpDownPanel->hide();
}

void TMainForm::HideResultChartViews()
{
    // The radio buttons are hidden one by one although they stand in the X bar. A child hidden
    // explicitly stays hidden when its parent is shown again, so another module can show the bar
    // without them.
    for (QWidget* w : {static_cast<QWidget*>(XYChart), static_cast<QWidget*>(GraphXUpDownPanel),
                       static_cast<QWidget*>(GraphYUpDownPanel), static_cast<QWidget*>(EnlargeChartRadio),
                       static_cast<QWidget*>(ResetChartRadio), static_cast<QWidget*>(AllSpectrumRadio),
                       static_cast<QWidget*>(NetSpectrumRadio)})
        w->hide();
}

// Empties the table and the thirteen series of the module that is active, chosen by CalcMode and
// SubMode. Both must already name the module when this is called. Series added beyond the
// thirteen, such as the peak curves, are not touched.
void TMainForm::ClearModuleResults()
{
    const bool generalEquation = CalcMode == 9 && SubMode == 1;
    if (generalEquation) {
        if (QAbstractItemModel* model = dbTableGrid->model()) {
            // The helper receives the first row, the row limit, the length of the empty run, a
            // test for an empty row and the action that clears one. The run is 10 for this model
            // and 800 for the working table, where data may have much wider gaps.
            ClearRowsUpToEmptyRun(
                1, model->rowCount(), 10, [&](int row) { return ModelRowEmpty(*model, row); },
                [&](int row) {
                    for (int c = 0; c < model->columnCount(); ++c)
                        model->setData(model->index(row, c), QString());
                });
        }
    } else {
        GridModel& grid = Grid();
        GridModel::ColumnBatch batch(grid);
        ClearRowsUpToEmptyRun(
            GridModel::FirstDataRow, grid.rowCount(), 800,
            [&](int row) {
                for (int c = 0; c < GridModel::ColumnCount; ++c)
                    if (!grid.cell(c, row).empty()) return false;
                return true;
            },
            [&](int row) {
                for (int c = 0; c < GridModel::ColumnCount; ++c)
                    grid.clearCell(c, row); // texts only: ColumnValues stay
            });
    }
    for (int i = 0; i < 13 && i < XYChart->seriesCount(); ++i) {
        // Only the general equation also switches its series off; in the other modules an emptied
        // series keeps its active state.
        if (generalEquation)
            XYChart->series(i)->setActive(false);
        XYChart->series(i)->clear();
    }
    if (CalcMode == 10 && SubMode == 1) {
        // With the results gone there is no net spectrum to show, so the choice returns to the
        // original one and is locked. setChecked does not emit clicked, so the view handlers do
        // not run.
        AllSpectrumRadio->setChecked(true);
        NetSpectrumRadio->setChecked(false);
        AllSpectrumRadio->setEnabled(false);
        NetSpectrumRadio->setEnabled(false);
    }
}

// Widens the window until the given column is in view, but not beyond the available screen, and
// never makes it narrower. An index outside the model is ignored.
void TMainForm::ShowTableColumnsUpTo(int last)
{
    QTableView* grid = TableGrid;
    if (!grid->model() || last < 0 || last >= grid->model()->columnCount())
        return;
    ProcessPendingMessages();
    // Column positions are measured from the scrolled viewport, so the table must stand at its
    // left end before the missing width is worked out.
    grid->horizontalScrollBar()->setValue(0);
    // A last column at 700 that is 90 wide, in a viewport of 640, leaves 150 pixels missing.
    const int need = grid->columnViewportPosition(last) + grid->columnWidth(last) - grid->viewport()->width();
    if (need > 0) {
        const QRect area = AvailableScreenRectOf(this);
        const int frame = frameGeometry().width() - width();
        // The frame takes part of the screen width. A window of 900 that needs 150 more, on an
        // area of 1000 with a frame of 16, becomes min(1050, 984) = 984 wide.
        const int w = std::min(width() + need, area.width() - frame);
        if (w > width()) {
            // Centres the window with its frame. setGeometry places the inner area, so the width
            // of the left border is added at the end: with a border of 8 the example above gives 0
            // + 8 = 8.
            const int left = area.left() + (area.width() - w - frame) / 2 + (geometry().x() - frameGeometry().x());
            setGeometry(left, y(), w, height());
            ProcessPendingMessages();
        }
    }
    grid->horizontalScrollBar()->setValue(0);
}

// RootCount is clamped to 0 to 8, so a negative count clears nothing and a large one cannot reach
// series beyond the marks.
void TMainForm::ClearRootMarks()
{
    const int marks = std::clamp(RootCount, 0, kMaxRootMarks);
    for (int k = 0; k < marks; ++k)
        XYChart->series(kFirstMarkSeries + k)->clear();
}

// Draws each root as a vertical stroke from -q to q through the X axis. Since q comes from the
// present limits of the left axis, the strokes have to be drawn again whenever those limits
// change.
void TMainForm::DrawRootMarks()
{
    const ChartAxis& left = XYChart->leftAxis();
    const double q = RootMarkHeight(left.minimum(), left.maximum());
    const int marks = std::clamp(RootCount, 0, kMaxRootMarks);
    for (int k = 0; k < marks; ++k) {
        ChartSeries* s = XYChart->series(kFirstMarkSeries + k);
        const double r = Roots[static_cast<std::size_t>(k)];
        s->clear();
        s->add(r, -q, QString(), colors::Blue);
        s->add(r, 0, QString(), colors::Blue);
        s->add(r, q, QString(), colors::Blue);
        s->setActive(true);
    }
}

// Moves one limit of one axis for as long as the button is held, and returns only when the hold is
// over. The release is handled by AxisControlMouseUp while this method is still in its loop. With
// Ctrl held nothing happens.
void TMainForm::AxisControlMouseDown(QWidget* control, Qt::KeyboardModifiers shift, int x, int y)
{
    if (shift & Qt::ControlModifier)
        return;
    const bool yControl = control == YmaxChange || control == YminChange;
    // The press is measured along the control's own direction: y and height for the vertical pair,
    // x and width for the horizontal one. A negative answer means that neither half was hit.
    const int half = HoldArrows::PressedHalf(yControl ? y : x, yControl ? control->height() : control->width());
    if (half < 0)
        return;
    int move = 0;
    // Half 0 lowers the limit on the X controls but raises it on the Y controls, where the arrows
    // stand one above the other.
    if (control == XmaxChange)
        move = half == 0 ? LowerXMax : RaiseXMax;
    else if (control == XminChange)
        move = half == 0 ? LowerXMin : RaiseXMin;
    else if (control == YmaxChange)
        move = half == 0 ? RaiseYMax : LowerYMax;
    else
        move = half == 0 ? RaiseYMin : LowerYMin;
    ChartAxis& axis = yControl ? XYChart->leftAxis() : XYChart->bottomAxis();
    const int divisor = AxisHoldDivisor(yControl, CalcMode == 10 && SubMode == 1, SpectrumPointCount);
    // The height of the root marks belongs to the old Y limits. They are removed for the length of
    // the hold and drawn again by the release.
    if (CalcMode == 9 && yControl)
        ClearRootMarks();
    const bool movesMax = move == RaiseXMax || move == LowerXMax || move == RaiseYMax || move == LowerYMax;
    ResultChart.heldMove = move;
    ResultChart.passes = 0;
    ResultChart.endedByItself = false;
    ResultChart.released = false;
    // The flag must be up before the loop starts, and the release takes it down. Setting it later
    // could overwrite a release that had already come.
    HoldFlags[static_cast<std::size_t>(move)] = 1;
    ResultChart.passes = RunHoldLoop(
        control, HoldFlags[static_cast<std::size_t>(move)],
        [&](int) {
            // The limits are read from the axis again on each pass, so every step builds on the
            // one before. Only the limit being moved is written back.
            double lo = axis.minimum(), hi = axis.maximum();
            if (!AxisHoldPass(move, divisor, lo, hi)) {
                // Tells a hold that reached its end from one that was cut short, since only the
                // latter is finished by the call after the loop.
                ResultChart.endedByItself = true;
                return false;
            }
            if (movesMax)
                axis.setMaximum(hi);
            else
                axis.setMinimum(lo);
            return true;
        },
        [](int) { return AxisHoldPaceMs; });
    ResultChart.heldMove = -1;
    // A hold cut short without its release (the window lost the focus, the
    // control went away) still ends as a release does: marks back, new step.
    if (!ResultChart.released && !ResultChart.endedByItself)
        AxisControlMouseUp(control);
}

// Ends a hold and tidies the axis. Both flags of the control go down, because the release does not
// say which half was pressed.
void TMainForm::AxisControlMouseUp(QWidget* control)
{
    const bool yControl = control == YmaxChange || control == YminChange;
    ResultChart.released = true;
    if (control == XmaxChange)
        HoldFlags[LowerXMax] = HoldFlags[RaiseXMax] = 0;
    else if (control == XminChange)
        HoldFlags[LowerXMin] = HoldFlags[RaiseXMin] = 0;
    else if (control == YmaxChange)
        HoldFlags[LowerYMax] = HoldFlags[RaiseYMax] = 0;
    else
        HoldFlags[LowerYMin] = HoldFlags[RaiseYMin] = 0;
    if (CalcMode == 9 && yControl)
        DrawRootMarks();
    ProcessPendingMessages();
    ChartAxis& axis = yControl ? XYChart->leftAxis() : XYChart->bottomAxis();
    double increment = 0;
    std::string format;
    // The grid step and number format are renewed for the new range only if a step was found;
    // otherwise the axis keeps its old ones.
    if (AxisReleaseStep(axis.minimum(), axis.maximum(), increment, format)) {
        axis.setIncrement(increment);
        axis.setValueFormat(format);
    }
}

void TMainForm::XmaxChangeMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y)
{
    AxisControlMouseDown(XmaxChange, shift, x, y);
}
void TMainForm::XminChangeMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y)
{
    AxisControlMouseDown(XminChange, shift, x, y);
}
void TMainForm::YmaxChangeMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y)
{
    AxisControlMouseDown(YmaxChange, shift, x, y);
}
void TMainForm::YminChangeMouseDown(Qt::MouseButton, Qt::KeyboardModifiers shift, int x, int y)
{
    AxisControlMouseDown(YminChange, shift, x, y);
}
void TMainForm::XmaxChangeMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { AxisControlMouseUp(XmaxChange); }
void TMainForm::XminChangeMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { AxisControlMouseUp(XminChange); }
void TMainForm::YmaxChangeMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { AxisControlMouseUp(YmaxChange); }
void TMainForm::YminChangeMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) { AxisControlMouseUp(YminChange); }
