// The equation modules (the polynomial equation and F(x)=0) and the digital
// integration on the main window: their set-ups, the formula box's branches,
// the runs with their tables and charts, and the restoring of their sheets.

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/MainForm.h"
#include "formula/ColumnProgram.h"
#include "formula/Evaluator.h"
#include "formula/Expression.h"
#include "formula/NumberText.h"
#include "modules/GeneralEquation.h"
#include "modules/PolynomialEquation.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Latin1.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

using namespace numexa;

namespace {

// Indices of the chart's series. Eight marks starting at kFirstMark fill series 2 to 9, so
// kModuleCurve at 10 is the first index they leave free. The integration reuses series 2 and 3 for
// its two limit marks, so the modules share these slots and each run clears them before drawing.
constexpr int kZeroLine = 0, kPolynomialCurve = 1, kFirstMark = 2, kModuleCurve = 10;

// Sets an axis to a range and, where the step rounds well, its increment
// and value format.
void SetNiceAxis(const TMainForm& form, ChartAxis& axis)
{
    double step = 0.1;
    std::string format;
    // A tenth of the axis length is offered as the step, so an axis from 0 to 50 asks for 5. When
    // no well-rounded step is found the axis keeps the increment and format it had. The range is
    // read from the axis, so this has to follow setRange.
    if (form.NiceAxisIncrement(step, format, (axis.maximum() - axis.minimum()) / 10)) {
        axis.setIncrement(step);
        axis.setValueFormat(format);
    }
}

// Sleeps on the calling thread, which paints nothing and handles no events meanwhile. Whatever
// should be seen during the pause must be repainted before it.
void Pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

// ---- shared pieces --------------------------------------------------------

void TMainForm::PrepareModuleFrame()
{
    // The start that the three set-ups share: it takes away the table buttons, the guides and the
    // column tools and shows the message panel. Each set-up calls it first and brings up its own
    // guide later with ShowGuide, because HideGuides here would take that guide away again.
    TableBtnPanel->hide();
    HideGuides();
    MessagePanel->show();
    // One row of buttons, whole inside the panel's frame.
    SaveReadButtonPanel->resize(SaveReadButtonPanel->width(), ClearBtn->y() + ClearBtn->height() + 1);
    ColManagePanel->hide();
    Label2->hide();
    Label3->hide();
    MainMenuMessPanel->hide();
}

void TMainForm::ShowResultChart(const QString& leftTitle, const QString& bottomTitle)
{
    // The chart panel moves into the table panel and fills what the other aligned children leave.
    // In the polynomial module that is the part below the grid, which was aligned to the top
    // beforehand; the integration hides the grid altogether.
    Reparent(FitCurvePanel, TablePanel);
    SetAlign(FitCurvePanel, Align::Client);
    FitCurvePanel->show();
    HideFitViews();
    XYChart->show();
    GraphXUpDownPanel->show();
    GraphYUpDownPanel->show();
    // Both axes automatic, as on a chart that never held a point: no range,
    // step or format of an earlier module stays.
    const auto fresh = [](ChartAxis& axis, const FreshChartAxis& was) {
        // The automatic flag is set last, so the axis ends up automatic whatever the three setters
        // before it do to that flag.
        axis.setRange(was.minimum, was.maximum);
        axis.setIncrement(was.increment);
        axis.setValueFormat(was.format);
        axis.setAutomatic(true);
    };
    fresh(XYChart->bottomAxis(), ResultChart.freshBottom);
    fresh(XYChart->leftAxis(), ResultChart.freshLeft);
    XYChart->setLegendVisible(false);
    XYChart->leftAxis().setTitle(leftTitle);
    XYChart->bottomAxis().setTitle(bottomTitle);
    XYChart->leftAxis().setTitleColor(colors::Blue);
    XYChart->bottomAxis().setTitleColor(colors::Blue);
    // The set-ups widen a narrow window only after this call, so the width kept here is the one
    // from before the module.
    FormWidthBeforeModule = width();
}

void TMainForm::PlaceXKey()
{
    // The "x" key stands in the keypad, in the row of "0" and just left of it.
    Reparent(XBtn, DigitButtons[0]->parentWidget());
    // The size and the column come from the "0" key and the row from the decimal key. All three
    // have to share a parent for these coordinates to agree, which is why the key is first moved
    // to the parent of "0".
    XBtn->setGeometry(DigitButtons[0]->x() - DigitButtons[0]->width(), DecimalBtn->y(), DigitButtons[0]->width(),
                      DigitButtons[0]->height());
    XBtn->show();
    XBtn->raise();
}

void TMainForm::XBtnClick()
{
    // The user's formula keeps a plain "x"; the change to the name the evaluator reads happens
    // only in the checked copy, EquationSource.
    InsertAtCaret("x");
}

void TMainForm::FitCalculatorPanelToFields(int lastField)
{
    // Adds up the heights of fields 0 to lastField that are not hidden. isHidden asks for the
    // panel's own state, so a field still counts while its parent is not on screen. With fields of
    // 30, 30 and 108 pixels the panel becomes 168 high.
    int height = 0;
    for (int f = 0; f <= lastField; ++f)
        if (!FieldPanels[f]->isHidden())
            height += FieldPanels[f]->height();
    CalculatorPanel->resize(CalculatorPanel->width(), height);
    RealignChildren(CalculatorPanel);
}

void TMainForm::FitWindowToLeftColumn()
{
    // The window grows, as far as the screen allows, until the fields, the
    // keypad and the whole guide fit in the left column.
    RealignChildren(LeftControlPanel);
    // The needed height is the frame, the guide panel, and the fields and keypad as long as they
    // stand in the left column; a panel that has been hidden or moved elsewhere adds nothing.
    // CalculatorPanel must already have its final height, so FitCalculatorPanelToFields goes
    // before this where both are used.
    const int border = LeftControlPanel->frameWidth();
    int need = 2 * border + MessagePanel->height();
    for (QWidget* w : {static_cast<QWidget*>(CalculatorPanel), static_cast<QWidget*>(EdittingPanel)})
        if (!w->isHidden() && w->parentWidget() == LeftControlPanel)
            need += w->height();
    need += LeftControlPanel->y() + 2 * TotMessagePanel->frameWidth();
    // The window grows by exactly what the column lacks: a need of 900 against a column of 820
    // adds 80. A column that is already high enough returns below, so this method never shrinks
    // the window.
    const int more = need - LeftControlPanel->height();
    if (more <= 0)
        return;
    const QRect screen = ScreenRect();
    resize(width(), height() + more);
    // Centres the window vertically with its new height but keeps the top at 1 or lower. On a
    // screen 1080 high a window of 1000 goes to 40, and one of 1080 goes to 1 instead of 0.
    move(x(), std::max((screen.height() - height()) / 2, 1));
}

void TMainForm::SetFormulaLabelsPixelSize(int firstField, int lastField, int pixels)
{
    for (int f = firstField; f <= lastField; ++f)
        for (int i = 0; i < LabelsPerField; ++i) {
            // The labels of all fields lie in one flat array, LabelsPerField in a row for each
            // field, so the labels of field f start at f * LabelsPerField.
            QLabel* label = FormulaLabels[f * LabelsPerField + i];
            QFont font = label->font();
            font.setPixelSize(pixels);
            label->setFont(font);
        }
}

void TMainForm::FinishModuleSetup(const QString& caption)
{
    setWindowTitle(caption);
    // Records the heights and widths the set-up has arrived at, so it must come after the last
    // resizing of the calculator panel. SetupIntegration does the same steps in its own body.
    CalculatorPanelHeight = CalculatorPanel->height();
    SaveReadPanelWidth = SaveReadControlPanel->width();
}

QLabel* TMainForm::SolutionLabel(int i)
{
    if (i < 0 || i >= 10)
        return nullptr;
    // The ten solution labels are made of two stores: the formula labels of field D come first,
    // and DExtraLabels supplies the rest. Callers use indices 0 to 9 and need not know where one
    // store ends; any other index gives a null pointer.
    return i < LabelsPerField ? FormulaLabels[3 * LabelsPerField + i] : DExtraLabels[i - LabelsPerField];
}

void TMainForm::ShowSolutionLabels()
{
    // All ten labels are visited, not just RootCount of them, so that solutions left from a longer
    // list disappear. With RootCount 2, labels 0 and 1 get numbers and labels 2 to 9 are emptied
    // and hidden.
    for (int i = 0; i < 10; ++i) {
        QLabel* label = SolutionLabel(i);
        // The ten read in one font: D0's, whichever labels they are made of.
        if (i > 0)
            label->setFont(SolutionLabel(0)->font());
        SetFontColor(label, colors::Blue);
        if (i < RootCount) {
            label->setText(FromLatin1(FormatNumber(Roots[static_cast<std::size_t>(i)])));
            label->adjustSize();
            label->show();
        } else {
            label->clear();
            label->hide();
        }
    }
}

void TMainForm::PlaceModuleProgressBar(int maximum)
{
    // The bar spans the keypad from the left edge of the sine key to the right edge of the
    // division key. Each run chooses its own scale: 20040 for the equation scan, 110 for the
    // integration and 106 when a sheet is restored.
    ProgressBar1->setGeometry(SinBtn->x(), Example1Panel->y() + 9, DivBtn->x() + DivBtn->width() - SinBtn->x(),
                              ProgressBar1->height());
    ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ProgressBar1->raise();
}

void TMainForm::EmptyRowsUntilBlankRun(int firstRow, int runLength, std::initializer_list<int> columns)
{
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    int run = 0;
    // Clears whole rows downwards until runLength rows in a row are blank in the given columns.
    // Rows above 2 are never touched. With a run length of 10, data in rows 2 to 4 and nothing
    // below, the blank run begins at row 5 and the loop stops at row 14; data below such a gap
    // stays.
    for (int row = std::max(firstRow, 2); row < grid.rowCount(); ++row) {
        // Only the listed columns decide whether a row is blank, and they are looked at before the
        // row is cleared. Cells in other columns do not interrupt the run, yet they are still
        // cleared along with their row.
        const bool blank = std::all_of(columns.begin(), columns.end(), [&](int c) { return grid.cell(c, row).empty(); });
        if (blank && ++run == runLength)
            break;
        if (!blank)
            run = 0;
        for (int col = 0; col < GridModel::ColumnCount; ++col)
            if (!grid.cell(col, row).empty())
                grid.clearCell(col, row);
    }
}

void TMainForm::DrawLimitMarks(double a, double b)
{
    const double lo = XYChart->leftAxis().minimum(), hi = XYChart->leftAxis().maximum();
    // Each mark is an upright line across the value axis through three points: an axis from -1 to
    // 3 gives mid 1 and half 2, so the points lie at -1, 1 and 3. The range is read here once, so
    // the left axis must be set before the marks are drawn.
    const double mid = (lo + hi) / 2, half = (hi - lo) / 2;
    for (int k = 0; k < 2; ++k) {
        ChartSeries* mark = XYChart->series(2 + k);
        const double at = k == 0 ? a : b;
        mark->clear();
        mark->add(at, mid - half, QString(), colors::Blue);
        mark->add(at, mid, QString(), colors::Blue);
        mark->add(at, mid + half, QString(), colors::Blue);
        mark->setActive(true);
    }
}

bool TMainForm::CheckEquationText()
{
    // Field B continues the text of field A, so a long equation can run over both and neither
    // needs to be complete alone.
    const std::string joined = FormulaTexts[0] + FormulaTexts[1];
    std::string source;
    // The namespace has to be written out, because the plain name would find this member function.
    // EquationSource changes only on success and otherwise keeps the last accepted text. A
    // rejected text clears the results in mode 9 but not in the integration.
    if (numexa::CheckEquationText(joined, source)) {
        EquationSource = source;
        return true;
    }
    if (CalcMode == 9)
        ClearModuleResults();
    return false;
}

// Readies the evaluator for F and must succeed before ModuleExpression is called, since that
// builds its function from the state left here. PlotModuleCurve repeats it for itself, so drawing
// does not depend on what was evaluated in between.
bool TMainForm::PrepareModuleExpression()
{
    std::string source;
    if (!numexa::CheckEquationText(FormulaTexts[0] + FormulaTexts[1], source))
        return false;
    EquationSource = source;
    EvaluationContext& ctx = Evaluation();
    // The count starts again at zero for each preparation, so temporaries of an earlier expression
    // are not added to this one's. The count and the reduced text are then kept on the form as the
    // prepared equation.
    ctx.TempCount = 0;
    if (!PrepareExpression(ctx, -2))
        return false;
    PreparedTempCount = ctx.TempCount;
    PreparedEquation = ctx.WorkText;
    return true;
}

// Gives F as a function of x. The recorded program is held by a shared pointer, so every copy of
// the returned function keeps it alive. The form itself is captured as a bare pointer, so the
// function must not outlive the form. Either way an infinite or undefined value is reported as a
// failure, so callers only receive finite numbers.
ModuleFunction TMainForm::ModuleExpression()
{
    // The prepared expression is recorded once and replayed for each x; a
    // text the recording cannot serve is reduced literally every time.
    auto program = std::make_shared<ModuleProgram>();
    if (program->build(Evaluation())) {
        return [this, program](double x, double& value, int& code) {
            return program->compute(Evaluation(), x, value, code) && std::isfinite(value);
        };
    }
    return [this](double x, double& value, int& code) {
        // The literal way overwrites the value of field A with x at each call, so that field holds
        // no value of the user's while a module runs.
        FieldValues[0] = x;
        // Without this reset a message code raised at one x would also be reported for later
        // points that did not raise it.
        MessageCode = 0;
        const FieldEvaluation r = numexa::EvaluateField(Evaluation(), -2);
        code = static_cast<int>(MessageCode);
        if (!r.ok || !std::isfinite(EquationValue))
            return false;
        value = EquationValue;
        return true;
    };
}

// Sets the value axis from the range of F with a fifth of it added at both ends, held within
// limits. F from -4 to 1 gives a pad of 1 and an axis from -5 to 2. F from 0 to 100 gives a pad of
// 20, but the axis runs from -1 to 10. ResultYMin and ResultYMax must be stored first.
void TMainForm::SetModuleValueAxis()
{
    const double pad = (ResultYMax - ResultYMin) * 0.2;
    const double lo = ResultYMin >= 0 ? MaxOf(ResultYMin - pad, -1) : MaxOf(ResultYMin - pad, -10);
    const double hi = ResultYMax <= 0 ? MinOf(ResultYMax + pad, 1) : MinOf(ResultYMax + pad, 10);
    XYChart->leftAxis().setRange(lo, hi);
}

void TMainForm::PlotModuleCurve(double from, double to, double limit, int cap, bool lastEvaluatedIsPrevious)
{
    ChartSeries* curve = XYChart->series(kModuleCurve);
    // The curve is switched off while it is rebuilt and on again at the end. If the expression
    // cannot be prepared, the series stays empty and inactive.
    curve->setActive(false);
    curve->clear();
    if (!PrepareModuleExpression())
        return;
    // Three points per pixel of screen width, and never fewer than 1920. A screen of 1920 pixels
    // gives 5760 points, so a range from -2 to 4 is walked in steps of 6 / 5759, about 0.001.
    const int n = 3 * std::max(ScreenRect().width(), 640);
    CurveSampling how;
    how.start = from;
    how.end = to;
    how.step = (to - from) / (n - 1);
    how.limit = limit;
    how.lastEvaluatedIsPrevious = lastEvaluatedIsPrevious;
    const ChartAxis& left = XYChart->leftAxis();
    const auto pixelsApart = [&](double a, double b) {
        // The distance is measured on the left axis as it stands, so its range must be set before
        // the curve is plotted; another range would refine the line in other places. The cap is
        // applied before the conversion, as a steep jump could give a distance too large for an
        // int.
        const double d = std::fabs(left.valueToPixel(a) - left.valueToPixel(b));
        return static_cast<int>(std::min(d, static_cast<double>(cap)));
    };
    const std::vector<CurveSegment> segments = SampleModuleCurve(ModuleExpression(), how, pixelsApart);
    // Each run of the line starts with a point in the background colour, so
    // the segment leading into it is not drawn.
    for (const CurveSegment& s : segments)
        for (std::size_t i = 0; i < s.x.size(); ++i)
            curve->add(s.x[i], s.y[i], QString(), i == 0 && curve->count() > 0 ? XYChart->background() : colors::Red);
    curve->setActive(true);
}

// ---- the set-ups ------------------------------------------------------------

void TMainForm::SetupPolynomialEquation()
{
    PrepareModuleFrame();
    const int rowHeight = TableGrid->verticalHeader()->defaultSectionSize();
    // The grid gets twelve rows at the top of the table panel and the chart then fills the rest,
    // so this goes before ShowResultChart.
    SetAlign(TableGrid, Align::Top);
    TableGrid->resize(TableGrid->width(), rowHeight * 12);
    ShowResultChart(QStringLiteral("F(U)"), QStringLiteral("U"));
    // The cursor on the first data cell, wherever an earlier mode left it.
    SetGridCurrentCell(0, GridModel::FirstDataRow, true);
    TableGrid->scrollToTop();

    for (QPushButton* b : {ConstantTimeBtn, PercentBtn, FmodBtn, DegreeBtn})
        b->hide();
    Example1Panel->hide();
    TwiDebitBtn->hide();
    SetKeypadVisible(0, 1);
    ResetBtn->hide();
    TableControlBtn->hide();
    LeftP0Btn->hide();
    RightP0Btn->hide();
    MinusBtn->show();
    ClearBtn->show();
    // QLineEdit emits textChanged for clear() and setText() just as for typing. ChangeGuard is
    // raised around the code's own changes of the box to set them apart from the user's.
    ChangeGuard = 1;
    FormulaAEdit->clear();
    FormulaAEdit->setReadOnly(true);
    ChangeGuard = 0;

    // The pair of CalcMode and SubMode tells the shared methods which module is running: 9 with 0
    // is the polynomial equation, 9 with 1 is F(x)=0, and 10 with 0 is the integration. It is
    // copied into the sheet header as well, so both must change together.
    CalcMode = 9;
    SubMode = 0;
    CalcSheetHeader.SavedSubMode = 0;
    CalcSheetHeader.SavedMode = 9;
    ShowGuide(9);

    {
        const QRect avail = AvailableScreenRectOf(this);
        setGeometry(x(), avail.top() + 2, width(), avail.height() * 24 / 25);
    }

    for (int f = 0; f < FieldCount; ++f) {
        // All fields are reset here first. Fields 0 to 3 receive their own kinds further down, and
        // this loop would wipe those out if it came later.
        CalcSheetHeader.ColumnKinds[f] = 0;
        CalcSheetHeader.DataKinds[f] = 255;
    }
    for (int f = 1; f <= 11; ++f) {
        FieldPanels[f]->show();
        SetAlign(FieldPanels[f], Align::Top);
        SetColor(FieldPanels[f], colors::BtnFace);
    }
    for (int f = 0; f < FieldCount; ++f)
        ResultPanels[f]->setVisible(f == 9);
    // The list is created on the first set-up and used again afterwards, so its entries and its
    // connection exist only once.
    if (!FunctionSelectCombo) {
        FunctionSelectCombo = new QComboBox(ResultPanels[9]);
        FunctionSelectCombo->setObjectName(QStringLiteral("FunctionSelectCombo"));
        for (const char* t : PolynomialFunctionTexts)
            FunctionSelectCombo->addItem(QString::fromLatin1(t));
        connect(FunctionSelectCombo, &QComboBox::activated, this, [this] { FunctionSelectComboSelect(); });
    }
    // The activated signal is sent only for a choice by the user. Setting the index here therefore
    // does not run FunctionSelectComboSelect, and code that changes it must rebuild the equation
    // texts itself.
    FunctionSelectCombo->setCurrentIndex(0);
    FunctionSelectCombo->move(0, 0);
    FunctionSelectCombo->show();
    ResultLabels[9]->hide();
    EqualButtons[9]->hide();
    ResultPanels[9]->resize(FunctionSelectCombo->width(), ResultPanels[9]->height());
    for (int f = 0; f <= 11; ++f)
        FieldValues[f] = 0;
    SetFormulaLabelsPixelSize(9, 11, 10);

    CalcSheetHeader.ColumnKinds[0] = CalcSheetHeader.ColumnKinds[1] = 2;
    CalcSheetHeader.DataKinds[0] = CalcSheetHeader.DataKinds[1] = 0;
    LastFieldIndex = 8;
    CalcSheetHeader.SavedLastField = 8;
    CurrentField = 0;
    CalcSheetHeader.SavedCurrentField = 0;

    // Read once before the loop, because button 2 is widened in the loop too and the buttons after
    // it would otherwise come out wider.
    const int letterWidth = LetterButtons[2]->width() + 16;
    for (int f = 0; f <= 11; ++f) {
        QPushButton* b = LetterButtons[f];
        b->resize(letterWidth, b->height());
        b->setText(f <= 8 ? QStringLiteral("C%1").arg(f) : f == 9 ? QStringLiteral("F(U)")
                                                        : f == 10 ? QStringLiteral("F(U(x))")
                                                                  : QString());
        SetFontColor(b, colors::Black);
        if (f == 9 || f == 10) {
            QFont font = b->font();
            font.setPixelSize(10);
            b->setFont(font);
        }
    }
    ChangeGuard = 1;
    FormulaAEdit->clear();
    Panel* panel = FieldPanels[0];
    Reparent(FormulaAEdit, panel);
    FormulaAEdit->setGeometry(LetterButtons[0]->width() + 3, panel->height() - FormulaAEdit->height() - 2,
                              panel->width() - LetterButtons[0]->width() - 3, FormulaAEdit->height());
    FormulaAEdit->show();
    FormulaAEdit->setReadOnly(false);
    ChangeGuard = 0;
    FormulaAEdit->setFocus();

    // Series 0 to 9 are the zero line, the curve and the eight marks. They stay active from here
    // on, and an edit only empties and refills them.
    for (int i = 0; i <= 9; ++i)
        XYChart->series(i)->setActive(true);

    CalcSheetHeader.ColumnKinds[2] = CalcSheetHeader.ColumnKinds[3] = 1;
    CalcSheetHeader.DataKinds[2] = CalcSheetHeader.DataKinds[3] = 0;
    // A window narrower than one and a half left columns is widened to two and centred. With a
    // left column of 400 anything below 600 becomes 800, and on a screen 1920 wide its left edge
    // goes to 560.
    if (width() < LeftControlPanel->width() * 3 / 2) {
        const QRect screenRect = ScreenRect();
        const int w = 2 * LeftControlPanel->width();
        setGeometry((screenRect.width() - w) / 2, y(), w, height());
        GridModel::ColumnBatch batch(Grid());
        Grid().setCell(0, 1, "U solution");
        Grid().setCell(1, 1, "x solution");
        const QFontMetrics metrics(TableGrid->font());
        for (int col : {0, 1})
            TableGrid->setColumnWidth(col, metrics.horizontalAdvance(QStringLiteral("01234567890235686")));
    }
    // The twelve fields stand whole, the guide under the keypad.
    FitCalculatorPanelToFields(11);
    FitWindowToLeftColumn();
    // Comes after both fitting calls, because it stores the height they gave the calculator panel.
    FinishModuleSetup(QStringLiteral("Arithmetical solution of the polynomial equation"));
}

void TMainForm::SetupGeneralEquation()
{
    PrepareModuleFrame();
    Example1Panel->hide();

    // Fields A and B hold the equation, C is the solve button and D lists
    // the solutions; they stand one under the other. The panels first lose
    // their alignment and stand in their order from A down, however an
    // earlier module left them, so that aligning B, C and D to the top keeps
    // that order.
    Panel* d = FieldPanels[3];
    {
        Panel* a = FieldPanels[0];
        int top = BottomOf(a) + 1;
        for (int f = 1; f < FieldCount; ++f) {
            SetAlign(FieldPanels[f], Align::None);
            FieldPanels[f]->setGeometry(a->x(), top, a->width(), FieldPanels[f]->height());
            top = BottomOf(FieldPanels[f]) + 1;
        }
    }
    const int fieldHeight = FieldPanels[0]->height();
    // Field D becomes four and a half rows high to hold the solutions: a row of 24 gives 96 + 12 =
    // 108 pixels.
    const int grow = 4 * fieldHeight + fieldHeight / 2;
    d->resize(d->width(), grow);
    for (int f = 1; f <= 3; ++f) {
        SetColor(FieldPanels[f], colors::BtnFace);
        FieldPanels[f]->show();
        SetAlign(FieldPanels[f], Align::Top);
    }
    LetterButtons[3]->hide();
    ResultPanels[3]->hide();
    FitCalculatorPanelToFields(3);
    for (int i = 0; i < 10; ++i) {
        QLabel* label = SolutionLabel(i);
        label->clear();
        label->hide();
        SetFontColor(label, colors::Blue);
        // Two columns of five labels: 0 to 4 on the left and 5 to 9 on the right, each row one and
        // a third label heights below the last. With labels 15 high the rows stand at 2, 22, 42,
        // 62 and 82, so label 7 is in the right column at 42.
        const int column = i < 5 ? 2 * LetterButtons[3]->width() - 6 : d->width() / 2 + 6;
        label->move(column, 2 + (i % 5) * label->height() * 4 / 3);
    }

    ShowResultChart(QStringLiteral("F(x)"), QStringLiteral("x"));
    for (QPushButton* b : {MatrixBtn, LoadFitCBtn, ConstantTimeBtn, StairMultiBtn, PercentBtn, FmodBtn, DegreeBtn})
        b->hide();
    PlaceXKey();
    TwiDebitBtn->hide();
    ResetBtn->hide();
    ClearBtn->show();
    ChangeGuard = 1;
    FormulaAEdit->clear();
    FormulaAEdit->setReadOnly(true);
    ChangeGuard = 0;
    TableControlBtn->hide();
    HideGuides();
    CalcMode = 9;
    SubMode = 1;
    CalcSheetHeader.SavedSubMode = 1;
    ShowGuide(9);
    // The solution cells: the solve marks "no solution" there with "?" and
    // the module's results are cleared from there.
    if (!dbTableGrid->model())
        dbTableGrid->setModel(new QStandardItemModel(SolutionGridRows, GridModel::ColumnCount, dbTableGrid));

    ChangeGuard = 1;
    for (int f = 0; f <= 2; ++f) {
        ResultPanels[f]->hide();
        FieldValues[f] = 0;
    }
    SetFormulaLabelsPixelSize(0, 1, 10);
    LastFieldIndex = 1;
    CurrentField = 0;
    CalcSheetHeader.SavedLastField = 1;
    CalcSheetHeader.SavedCurrentField = 0;
    ChangeGuard = 0;

    for (int f = 0; f <= 2; ++f) {
        QPushButton* b = LetterButtons[f];
        b->resize(LetterButtonWidth + 16, b->height());
        b->move(0, b->y());
        b->show();
        QFont font = b->font();
        font.setPixelSize(f == 2 ? 14 : 10);
        b->setFont(font);
    }
    LetterButtons[0]->setText(QStringLiteral("F(x)"));
    LetterButtons[1]->setText(QString());
    LetterButtons[2]->setText(QStringLiteral("S"));
    // Red means the equation is not ready to be solved. ModuleFormulaEditChange turns the letter
    // green as soon as the text of fields A and B passes the check.
    SetFontColor(LetterButtons[2], colors::Red);
    for (int i = 0; i <= 10; ++i)
        XYChart->series(i)->setActive(false);
    CalcSheetHeader.ColumnKinds[0] = 1;
    CalcSheetHeader.DataKinds[0] = 0;
    CalcSheetHeader.ColumnKinds[1] = 0;
    CalcSheetHeader.DataKinds[1] = 1;
    CalcSheetHeader.SavedMode = 9;
    SpectrumPointCount = 0;
    if (width() < LeftControlPanel->width() * 3 / 2) {
        const QRect screenRect = ScreenRect();
        const int w = 2 * LeftControlPanel->width() + 20;
        setGeometry((screenRect.width() - w) / 2, y(), w, height());
    }
    ChangeGuard = 1;
    Panel* a = FieldPanels[0];
    Reparent(FormulaAEdit, a);
    FormulaAEdit->setGeometry(LetterButtons[0]->width() + 3, a->height() - FormulaAEdit->height() - 2,
                              a->width() - LetterButtons[0]->width() - 4, FormulaAEdit->height());
    FormulaAEdit->clear();
    FormulaAEdit->setReadOnly(false);
    ChangeGuard = 0;
    FormulaAEdit->setFocus();
    FitWindowToLeftColumn();
    FinishModuleSetup(QStringLiteral("Arithmetical solution of equation F(x)=0"));
}

void TMainForm::SetupIntegration()
{
    PrepareModuleFrame();
    Example1Panel->hide();
    // Room for the four fields that are shown below field A: its continuation, the two limits and
    // the result.
    CalculatorPanel->resize(CalculatorPanel->width(), CalculatorPanel->height() + 4 * FieldPanels[0]->height());
    ShowResultChart(QStringLiteral("F(x)"), QStringLiteral("x"));
    SetGridCurrentCell(0, GridModel::FirstDataRow, true);
    TableGrid->scrollToTop();
    TableGrid->hide();

    for (QPushButton* b : {MatrixBtn, LoadFitCBtn, ConstantTimeBtn, StairMultiBtn, PercentBtn, FmodBtn, DegreeBtn})
        b->hide();
    Example1Panel->hide();
    TwiDebitBtn->hide();
    ResetBtn->hide();
    TableControlBtn->hide();
    PlaceXKey();
    ClearBtn->show();
    ChangeGuard = 1;
    FormulaAEdit->clear();
    FormulaAEdit->setReadOnly(true);
    ChangeGuard = 0;

    CalcMode = 10;
    SubMode = 0;
    CalcSheetHeader.SavedSubMode = 0;
    ShowGuide(10);

    for (int f = 1; f <= 4; ++f) {
        FieldPanels[f]->show();
        SetAlign(FieldPanels[f], Align::Top);
        SetColor(FieldPanels[f], colors::BtnFace);
    }
    // Only the limits x0 and x1 show a value beside their formula, since they alone are evaluated
    // while the user types.
    for (int f = 0; f <= 4; ++f) {
        ResultPanels[f]->setVisible(f == 2 || f == 3);
        FieldValues[f] = 0;
    }
    SetFormulaLabelsPixelSize(0, 1, 10);
    LastFieldIndex = 4;
    CalcSheetHeader.SavedLastField = 4;
    CurrentField = 0;
    CalcSheetHeader.SavedCurrentField = 0;
    // An empty caption and a null one differ: button 1 has its text removed, while button 5 keeps
    // the text it had.
    const char* captions[6] = {"F(x)", "", "x0", "x1", "S", nullptr};
    // One width for the six, taken before any of them is widened.
    const int letterWidth = LetterButtons[0]->width() + 16;
    for (int f = 0; f <= 5; ++f) {
        CalcSheetHeader.ColumnKinds[f] = 0;
        CalcSheetHeader.DataKinds[f] = f <= 1 ? 1 : 0;
        QPushButton* b = LetterButtons[f];
        b->resize(letterWidth, b->height());
        b->move(0, b->y());
        QFont font = b->font();
        font.setPixelSize(f == 4 ? 14 : 12);
        b->setFont(font);
        if (captions[f])
            b->setText(QString::fromLatin1(captions[f]));
    }
    // This colour is more than decoration: IntegrateFunction reads it back and refuses to run
    // unless the letter is green.
    SetFontColor(LetterButtons[4], colors::Red);
    for (int i = 0; i <= 10; ++i)
        XYChart->series(i)->setActive(false);
    CalcSheetHeader.ColumnKinds[0] = 1;
    CalcSheetHeader.DataKinds[0] = 0;
    if (width() < LeftControlPanel->width() * 3 / 2) {
        const QRect screenRect = ScreenRect();
        const int w = 2 * LeftControlPanel->width() + 20;
        setGeometry((screenRect.width() - w) / 2, y(), w, height());
    }
    setWindowTitle(QStringLiteral("Digital integration"));
    ChangeGuard = 1;
    Panel* a = FieldPanels[0];
    Reparent(FormulaAEdit, a);
    FormulaAEdit->setGeometry(LetterButtons[0]->width() + 3, a->height() - FormulaAEdit->height() - 2,
                              a->width() - LetterButtons[0]->width() - 3, FormulaAEdit->height());
    FormulaAEdit->clear();
    FormulaAEdit->setReadOnly(false);
    ChangeGuard = 0;
    FormulaAEdit->setFocus();
    FitWindowToLeftColumn();
    CalculatorPanelHeight = CalculatorPanel->height();
    SaveReadPanelWidth = SaveReadControlPanel->width();
}

// ---- the formula box in the modules ------------------------------------------

void TMainForm::ModuleFormulaEditChange()
{
    // Runs after each change of the formula box and takes one of three branches by mode and field.
    // The polynomial is solved again at once, whereas F(x)=0 and the integration only drop their
    // old result and colour the start button. Fields outside these branches are ignored.
    const int f = CurrentField;
    std::string edit = ToLatin1(FormulaAEdit->text());
    auto storeAndDraw = [&] {
        ShowFieldFormula(f, edit);
        FormulaTexts[f] = edit;
    };
    auto packFormulas = [&] { CalcSheetHeader.PackedFormulas.pack(FieldFormulas(FormulaTexts)); };

    if (CalcMode == 9 && SubMode == 0 && f >= 0 && f <= 8) {
        LetterButtons[10]->setText(QStringLiteral("F(U(x))"));
        LetterButtons[9]->setText(QStringLiteral("F(U)"));
        if (FunctionSelectCombo)
            FunctionSelectCombo->show();
        // The rows below: until a run of ten rows empty in columns A to D.
        EmptyRowsUntilBlankRun(2, 10, {0, 1, 2, 3});
        for (int i = 0; i <= 10; ++i)
            XYChart->series(i)->clear();
        // The new text must be stored before the rest, because the two equation texts and the
        // solver read the coefficients from FormulaTexts and not from the box.
        storeAndDraw();
        packFormulas();
        BuildGenericEquationText();
        BuildSubstitutedEquationText();
        SolvePolynomialEquation();
        return;
    }
    if (CalcMode == 9 && SubMode == 1 && (f == 0 || f == 1)) {
        ClearModuleResults();
        FormulaTexts[2].clear();
        ShowFieldFormula(2, std::string());
        FormulaTexts[3].clear();
        RootCount = 0;
        for (int i = 0; i < 10; ++i)
            SolutionLabel(i)->clear();
        // Everything from the first "=" on is cut away, in the box as well: "x^3-8=0" is found to
        // have it at position 5 and becomes "x^3-8".
        const std::size_t eq = edit.find('=');
        if (eq != std::string::npos) {
            edit.erase(eq);
            ChangeGuard = 1;
            FormulaAEdit->setText(FromLatin1(edit));
            FormulaAEdit->setCursorPosition(FormulaAEdit->text().size());
            ChangeGuard = 0;
        }
        // storeAndDraw holds edit by reference, so here it stores the text already cut. Called
        // before the cut, it would keep the "=" in the field.
        storeAndDraw();
        SetFontColor(LetterButtons[2], CheckEquationText() ? colors::Green : colors::Red);
        return;
    }
    if (CalcMode == 10 && SubMode == 0 && f >= 0 && f <= 3) {
        FormulaTexts[4].clear();
        ShowFieldFormula(4, std::string());
        for (int i = 0; i <= 10; ++i) {
            XYChart->series(i)->clear();
            XYChart->series(i)->setActive(false);
        }
        storeAndDraw();
        packFormulas();
        if (f == 2 || f == 3) {
            // A limit that is a plain number, such as 2.5, is shown and parsed directly. Other
            // text, such as a formula, goes through the evaluator.
            if (IsNumberText(edit)) {
                SetFontColor(ResultLabels[f], colors::Green);
                SetFontColor(SubResultLabels[f], colors::Green);
                ResultLabels[f]->setText(FromLatin1(edit));
                SubResultLabels[f]->clear();
                FieldValues[f] = ParseLooseNumber(edit);
            } else if (PrepareExpression(Evaluation(), -1)) {
                PreparedTempCount = Evaluation().TempCount;
                PreparedEquation = Evaluation().WorkText;
                EvaluateField(-1);
            }
        }
        // The field values start at 0 and cannot show that a limit is still missing, so the
        // displayed texts are tested too. The limits must be in ascending order and within -10000
        // to 10000: 0 and 2 pass, 2 and 2 do not. RestoreEquationSheet repeats this condition, and
        // the two must stay alike.
        const bool ready = CheckEquationText() && IsNumberText(ToLatin1(ResultLabels[2]->text())) &&
                           IsNumberText(ToLatin1(ResultLabels[3]->text())) && FieldValues[2] < FieldValues[3] &&
                           FieldValues[2] >= -10000 && FieldValues[3] <= 10000;
        SetFontColor(LetterButtons[4], ready ? colors::Green : colors::Red);
    }
}

// ---- the polynomial equation ----------------------------------------------------

namespace {

// Field k holds the coefficient of the k-th power. An empty text and one that reads as zero both
// count as absent, so fields "-4", "0" and "1" give terms for powers 0 and 2 only.
void PresentCoefficients(const std::array<std::string, 20>& texts, bool present[9])
{
    for (int k = 0; k < 9; ++k)
        present[k] = !texts[static_cast<std::size_t>(k)].empty() && ParseLooseNumber(texts[static_cast<std::size_t>(k)]) != 0;
}

} // namespace

void TMainForm::BuildGenericEquationText()
{
    if (CalcMode != 9)
        return;
    bool present[9];
    PresentCoefficients(FormulaTexts, present);
    FormulaTexts[9] = GenericEquationText(present);
    const int widest = ShowFieldFormula(9, FormulaTexts[9]);
    // The function list stands right of the equation, however long it grows.
    Panel* list = ResultPanels[9];
    // ShowFieldFormula returns the width of the drawn equation, from which the end of the text
    // follows. The list goes there, though not left of its usual place nor past the panel's right
    // edge. With a usual place of 200, a panel of 400 and a list of 100, a text ending at 260 puts
    // it at 260, and one ending at 350 puts it at 298.
    const int textEnd = LetterButtons[0]->width() + 2 + widest + 6;
    list->move(std::min(std::max(ResultPanels[0]->x(), textEnd), FieldPanels[9]->width() - list->width() - 2), list->y());
}

void TMainForm::BuildSubstitutedEquationText()
{
    if (CalcMode != 9)
        return;
    bool present[9];
    PresentCoefficients(FormulaTexts, present);
    // Before the list has been created the first function is assumed. BackSubstituteRoots does the
    // same, so the text and the x solutions always refer to one function.
    const int function = FunctionSelectCombo ? FunctionSelectCombo->currentIndex() : 0;
    const SubstitutedEquationTexts t = SubstitutedEquationText(present, function);
    FormulaTexts[10] = t.first;
    FormulaTexts[11] = t.second;
    ShowFieldFormula(10, t.first);
    ShowFieldFormula(11, t.second);
    // Raised powers make fields J and K taller: the calculator panel grows
    // with them, so that field L, which carries the equation's end, stays
    // in sight.
    if (SubMode == 0 && !FieldPanels[11]->isHidden()) {
        FitCalculatorPanelToFields(11);
        FitWindowToLeftColumn();
    }
}

void TMainForm::BackSubstituteRoots()
{
    GridModel& grid = Grid();
    GridModel::ColumnBatch batch(grid);
    // Both x columns are emptied first, because a root may give no x, one or two under the chosen
    // function. Cells not written below would otherwise still show values for the previous one.
    for (int row = 2; row <= 12; ++row) {
        grid.clearCell(1, row);
        grid.clearCell(2, row);
    }
    const int function = FunctionSelectCombo ? FunctionSelectCombo->currentIndex() : 0;
    bool second = false;
    // Root i belongs in row i + 2, the same row in which SolvePolynomialEquation writes U, so each
    // x stands beside the U it comes from.
    for (int i = 0; i < RootCount && i + 2 < grid.rowCount(); ++i) {
        double x[2];
        const int n = BackSubstituteRoot(Roots[static_cast<std::size_t>(i)], function, EValue, x);
        if (n >= 1) {
            grid.setValue(1, i + 2, x[0]);
            grid.setCell(1, i + 2, FormatNumber(x[0]));
        }
        if (n == 2) {
            grid.setValue(2, i + 2, x[1]);
            grid.setCell(2, i + 2, FormatNumber(x[1]));
            second = true;
        }
    }
    if (second && TableGrid->model())
        TableGrid->setColumnWidth(2, QFontMetrics(TableGrid->font()).horizontalAdvance(QStringLiteral("0123456789236548")));
}

void TMainForm::FunctionSelectComboSelect()
{
    BuildGenericEquationText();
    BuildSubstitutedEquationText();
    CalcSheetHeader.FunctionIndex = static_cast<std::uint8_t>(FunctionSelectCombo->currentIndex());
    // The roots in U depend on the coefficients alone, so another function needs only a new
    // substitution back to x and no new solving.
    if (RootCount > 0)
        BackSubstituteRoots();
    if (CurrentField <= 8)
        FormulaAEdit->setFocus();
}

void TMainForm::SolvePolynomialEquation()
{
    std::string texts[9];
    for (int k = 0; k < 9; ++k)
        texts[k] = FormulaTexts[static_cast<std::size_t>(k)];
    double c[9];
    int degree = 0;
    GridModel& grid = Grid();
    // Coefficients that cannot be read leave no valid equation, so the rows and results of the
    // last one are removed and nothing is drawn.
    if (!ReadPolynomialCoefficients(texts, c, degree)) {
        EmptyRowsUntilBlankRun(2, 10, {0, 1, 2, 3});
        ClearModuleResults();
        return;
    }
    std::copy(c, c + 9, PolyCoefficients.begin());
    // Without a power of U there is nothing to solve: a lone constant has degree 0 and ends here.
    if (degree < 1) {
        ClearModuleResults();
        return;
    }
    const PolynomialRoots found = SolvePolynomialRoots(c, degree);
    const int count = static_cast<int>(std::min<std::size_t>(found.roots.size(), Roots.size()));
    for (int k = 0; k < count; ++k)
        Roots[static_cast<std::size_t>(k)] = found.roots[static_cast<std::size_t>(k)];
    RootCount = count;

    {
        GridModel::ColumnBatch batch(grid);
        for (int k = 0; k < RootCount && k + 2 < grid.rowCount(); ++k) {
            grid.setValue(0, k + 2, Roots[static_cast<std::size_t>(k)]);
            grid.setCell(0, k + 2, FormatNumber(Roots[static_cast<std::size_t>(k)]));
        }
    }
    BackSubstituteRoots();
    // Rows below the new roots may hold those of an earlier equation. Three roots fill rows 2 to
    // 4, so clearing starts at row 5 and ends at the ninth row in a row with an empty first
    // column.
    EmptyRowsUntilBlankRun(RootCount + 2, 9, {0});

    const PolynomialCurve curve = SamplePolynomial(c, degree, found.xmin, found.xmax);
    XYChart->series(kZeroLine)->clear();
    XYChart->series(kPolynomialCurve)->clear();
    // There are only eight mark series, and a ninth mark would fall on kModuleCurve. The cut comes
    // after the table is written, so it concerns only the chart and later uses of RootCount.
    RootCount = std::min(RootCount, 8);
    for (int i = 0; i < 8; ++i)
        XYChart->series(kFirstMark + i)->clear();
    XYChart->bottomAxis().setRange(found.xmin, found.xmax);
    XYChart->leftAxis().setRange(curve.ymin, curve.ymax);
    ChartSeries* line = XYChart->series(kPolynomialCurve);
    for (std::size_t k = 0; k < curve.x.size(); ++k)
        line->add(curve.x[k], curve.y[k], QString(), colors::Red);
    // The marks reach a quarter of the value range to either side of zero: values from -3 to 5
    // give marks from -2 to 2.
    const double m = (curve.ymax - curve.ymin) * 0.25;
    for (int k = 0; k < RootCount; ++k) {
        ChartSeries* mark = XYChart->series(kFirstMark + k);
        const double r = Roots[static_cast<std::size_t>(k)];
        mark->add(r, -m, QString(), colors::Blue);
        mark->add(r, 0, QString(), colors::Blue);
        mark->add(r, m, QString(), colors::Blue);
    }
    XYChart->series(kZeroLine)->add(found.xmin, 0, QString(), colors::Green);
    XYChart->series(kZeroLine)->add(found.xmax, 0, QString(), colors::Green);
    ProcessPendingMessages();
    SetNiceAxis(*this, XYChart->bottomAxis());
    SetNiceAxis(*this, XYChart->leftAxis());
}

// ---- F(x) = 0 ----------------------------------------------------------------------

bool TMainForm::GeneralEquationComplete()
{
    // Only answers the question. Unlike CheckEquationText it leaves EquationSource and the results
    // alone, because the accepted text goes into a local variable.
    std::string source;
    return numexa::CheckEquationText(FormulaTexts[0] + FormulaTexts[1], source);
}

void TMainForm::DrawGeneralEquationChart(int cap, bool lastEvaluatedIsPrevious)
{
    // Draws from the state on the form, so Roots, RootCount, ResultYMin and ResultYMax must be in
    // place, whether they come from a fresh scan or from a stored sheet.
    const EquationPlotRange range = GeneralEquationPlotRange(Roots.data(), RootCount);
    XYChart->series(1)->setActive(false);
    XYChart->series(1)->clear();
    XYChart->bottomAxis().setRange(range.axisFrom, range.axisTo);
    // Must come before PlotModuleCurve, which decides by pixel distance on this axis where to add
    // points.
    SetModuleValueAxis();
    ProcessPendingMessages();
    PlotModuleCurve(range.from, range.to, 500, cap, lastEvaluatedIsPrevious);
    ChartSeries* zero = XYChart->series(kZeroLine);
    zero->clear();
    // The zero line runs exactly from one end of the visible axis to the other, so it can only be
    // drawn once the bottom range is set.
    zero->add(XYChart->bottomAxis().minimum(), 0, QString(), colors::Green);
    zero->add(XYChart->bottomAxis().maximum(), 0, QString(), colors::Green);
    zero->setActive(true);
    DrawRootMarks();
    ProcessPendingMessages();
    SetNiceAxis(*this, XYChart->bottomAxis());
    SetNiceAxis(*this, XYChart->leftAxis());
}

void TMainForm::SolveGeneralEquation()
{
    FormulaTexts[2].clear();
    ShowFieldFormula(2, std::string());
    ClearModuleResults();
    XYChart->series(1)->setActive(false);
    XYChart->series(kModuleCurve)->setActive(false);
    ProcessPendingMessages();
    // The old results are gone by now, so an expression that cannot be prepared leaves the field
    // and the chart without a solution rather than with outdated ones.
    if (!PrepareModuleExpression())
        return;
    RootCount = 0;
    CalDataNEdit->clear();
    PlaceModuleProgressBar(20040);
    ProgressBar1->setValue(500);

    // The bar is redrawn at each hundredth of its way, not at every step.
    int drawn = 500;
    const GeneralEquationResult scan = SolveGeneralEquationScan(ModuleExpression(), [&](int position) {
        // After the start at 500 the next redraw is at 700, and a report of 699 is skipped. The
        // scan calls this function before it returns, so holding drawn by reference is valid.
        if (position - drawn < 200)
            return;
        drawn = position;
        ProgressBar1->setValue(position);
        // The scan keeps this thread busy and no paint event is handled until it ends, so the bar
        // has to be painted at once.
        ProgressBar1->repaint();
    });
    RootCount = static_cast<int>(std::min<std::size_t>(scan.roots.size(), 9));
    for (int i = 0; i < RootCount; ++i)
        Roots[static_cast<std::size_t>(i)] = scan.roots[static_cast<std::size_t>(i)];

    ProgressBar1->setValue(19000);
    SpectrumPointCount = 0;
    // The range met by the scan must be stored before the chart is drawn, as the value axis is
    // made from it.
    ResultYMin = scan.fmin;
    ResultYMax = scan.fmax;

    DrawGeneralEquationChart(500, true);
    ShowSolutionLabels();
    if (RootCount == 0 && dbTableGrid && dbTableGrid->model())
        dbTableGrid->model()->setData(dbTableGrid->model()->index(1, 0), QStringLiteral("?"));
    FormulaTexts[2] = RootCount == 0   ? "No solution"
                      : RootCount == 1 ? "1 solution:"
                                       : std::to_string(RootCount) + " solutions:";
    ShowFieldFormula(2, FormulaTexts[2]);
    ProgressBar1->setValue(20040);
    ProgressBar1->repaint();
    Pause(200);
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
}

// ---- digital integration ---------------------------------------------------------------

std::string TMainForm::IntegrateFunction()
{
    for (int i : {1, kModuleCurve, 2, 3}) {
        XYChart->series(i)->clear();
        XYChart->series(i)->setActive(false);
    }
    FormulaTexts[4].clear();
    ShowFieldFormula(4, std::string());
    XYChart->bottomAxis().setAutomatic(false);
    XYChart->leftAxis().setAutomatic(false);
    ProcessPendingMessages();
    // ProcessPendingMessages lets user input through in the middle of the run, so this panel is
    // locked for its duration. Both ways out of the method have to enable it again.
    AccessDBPanel->setEnabled(false);
    // The green letter stands for the whole check of equation and limits, which is not repeated
    // here. Any other colour, or an expression that cannot be prepared, ends the run with an empty
    // text.
    if (FontColorOf(LetterButtons[4]) != colors::Green || !PrepareModuleExpression()) {
        AccessDBPanel->setEnabled(true);
        return std::string();
    }
    RootCount = 0;
    CalDataNEdit->clear();
    // The walk reports up to 100, and the last ten steps of the scale are left for drawing the
    // chart.
    PlaceModuleProgressBar(110);

    const double a = FieldValues[2], b = FieldValues[3];
    const IntegrationResult walk = IntegrateWalk(ModuleExpression(), a, b, [this](int percent) {
        if (ProgressBar1->value() != percent) {
            ProgressBar1->setValue(percent);
            ProgressBar1->repaint();
        }
    });
    ProgressBar1->setValue(100);
    ResultYMin = walk.ymin;
    ResultYMax = walk.ymax;

    const double w = b - a;
    // The axis shows a tenth of the interval on either side: limits 0 and 10 give -1 to 11.
    XYChart->bottomAxis().setRange(a - 0.1 * w, b + 0.1 * w);
    SetModuleValueAxis();
    ProcessPendingMessages();
    // The curve is sampled one full interval beyond each limit, so 0 to 10 is drawn from -10 to
    // 20, which is wider than the axis shows at first.
    PlotModuleCurve(2 * a - b, 2 * b - a, 1e6, 500, false);

    DrawLimitMarks(a, b);
    ProgressBar1->setValue(110);
    ProgressBar1->repaint();
    Pause(200);
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    ProcessPendingMessages();
    AccessDBPanel->setEnabled(true);
    // The text is only returned; storing it in field 4, which was emptied at the start, is left to
    // the caller.
    return FormatIntegralText(walk.integral);
}

// ---- reading a sheet back -----------------------------------------------------------

void TMainForm::MoveEquationEditInto(int field)
{
    // The box leaves the other of the two equation fields, which shrinks
    // back to a plain row, and this field's panel grows to hold it.
    const int e = FormulaAEdit->height();
    Panel* here = FieldPanels[field];
    Panel* other = FieldPanels[1 - field];
    // The two height tests keep the fields from shrinking or growing twice. With a box 24 high, a
    // field of 56 gives up 24 and stays at 32, while a plain one of 28 grows to 52 and is left
    // alone on the next call. The field must be 0 or 1, since the other is found as 1 - field.
    if (other->height() >= e + 28)
        other->resize(other->width(), other->height() - e);
    if (here->height() < 33)
        here->resize(here->width(), here->height() + e);
    for (int f : {0, 1})
        LetterButtons[f]->resize(LetterButtons[f]->width(), FieldPanels[f]->height());
    if (field == 1)
        for (int f = 1; f <= 3; ++f)
            SetAlign(FieldPanels[f], Align::Top);
    Reparent(FormulaAEdit, here);
    const int letter = LetterButtons[field]->width();
    FormulaAEdit->setGeometry(letter + 3, here->height() - e - 1, here->width() - letter - 3, e);
    FormulaAEdit->show();
    FormulaAEdit->raise();
}

void TMainForm::RestoreEquationSheet()
{
    const TCalcSheetHeaderRec& h = CalcSheetHeader;
    if (CalcMode == 9) {
        SetColor(FieldPanels[9], colors::BtnFace);
        SetColor(FieldPanels[10], colors::BtnFace);
        // The last field stops one short of the end because the loop below also visits last + 1.
        // Both numbers come from the stored header and are forced into range before they index
        // anything.
        const int last = std::clamp(static_cast<int>(h.SavedLastField), 0, FieldCount - 2);
        const int current = std::clamp(static_cast<int>(h.SavedCurrentField), 0, FieldCount - 1);
        for (int f = 0; f <= last + 1; ++f) {
            for (int i = 0; i < LabelsPerField; ++i)
                SetFontColor(FormulaLabels[f * LabelsPerField + i], f == current ? colors::Green : colors::Black);
            if (SubMode == 1 && f == last + 1)
                ShowFieldFormula(f, std::string());
            else
                ShowFieldFormula(f, FormulaTexts[static_cast<std::size_t>(f)]);
            SetColor(FieldPanels[f], f == current ? colors::White : colors::BtnFace);
        }
        // A failed check clears the module's results in this mode, so it has to run before the
        // stored solutions are read in below.
        SetFontColor(LetterButtons[2], CheckEquationText() ? colors::Green : colors::Red);
        CurrentField = current;
        if (SubMode == 0) {
            if (FunctionSelectCombo)
                FunctionSelectCombo->setCurrentIndex(std::clamp(static_cast<int>(h.FunctionIndex), 0, 9));
            ArrangeFieldPanels(11, 1);
            BuildGenericEquationText();
            BuildSubstitutedEquationText();
            ResultLabels[10]->setText(QStringLiteral("0"));
            if (CurrentField <= 8) {
                ChangeGuard = 1;
                FormulaAEdit->setText(FromLatin1(FormulaTexts[static_cast<std::size_t>(CurrentField)]));
                ChangeGuard = 0;
                FormulaAEdit->setReadOnly(false);
            }
            // The polynomial is solved afresh from its coefficients, which also refills the table
            // and the chart. Only F(x)=0 takes its solutions from the sheet, which avoids
            // repeating the long scan.
            SolvePolynomialEquation();
            GridModel::ColumnBatch batch(Grid());
            Grid().setCell(0, 1, "U solution");
            Grid().setCell(1, 1, "x solution");
            return;
        }
        // F(x)=0: the stored solutions and the curve around them.
        SpectrumPointCount = h.ColumnRowCounts[0];
        RootCount = std::clamp(static_cast<int>(h.ColumnRowCounts[2]), 0, 9);
        // Stored solutions that are not finite are dropped and the rest move up: 1, NaN and 3
        // become 1 and 3, and RootCount falls to 2.
        int kept = 0;
        for (int i = 0; i < RootCount; ++i)
            if (std::isfinite(h.StoredValues[static_cast<std::size_t>(i)]))
                Roots[static_cast<std::size_t>(kept++)] = h.StoredValues[static_cast<std::size_t>(i)];
        RootCount = kept;
        // Slots 14 and 15 of the stored values hold the smallest and largest F in this module and
        // in the integration. They stand in for the range a new run would have found.
        ResultYMin = h.StoredValues[14];
        ResultYMax = h.StoredValues[15];
        if (CurrentField <= 1)
            MoveEquationEditInto(CurrentField);
        ChangeGuard = 1;
        FormulaAEdit->setText(FromLatin1(FormulaTexts[static_cast<std::size_t>(CurrentField)]));
        ChangeGuard = 0;
        FormulaAEdit->setReadOnly(false);
        PlaceModuleProgressBar(106);
        DrawGeneralEquationChart(1000, false);
        // The field with the solution count was left blank in the loop above and is filled only
        // now, once the chart is drawn.
        ShowFieldFormula(last + 1, FormulaTexts[static_cast<std::size_t>(last + 1)]);
        ShowSolutionLabels();
        Pause(200);
        ProgressBar1->hide();
        return;
    }
    if (CalcMode == 10 && SubMode == 0) {
        SpectrumPointCount = h.ColumnRowCounts[0];
        for (int f = 2; f <= 3; ++f) {
            ResultLabels[f]->setText(FromLatin1(h.ValueLabelTexts[f].text()));
            SubResultLabels[f]->clear();
            // The limits come back as both a text and a number: the check below needs the text to
            // see that a limit is present, and the chart uses the number.
            FieldValues[f] = h.StoredValues[f];
        }
        ResultYMin = h.StoredValues[14];
        ResultYMax = h.StoredValues[15];
        CurrentField = std::min(static_cast<int>(h.SavedLastField), 3);
        CalcSheetHeader.SavedLastField = 4;
        for (int f = 0; f <= 4; ++f) {
            for (int i = 0; i < LabelsPerField; ++i)
                SetFontColor(FormulaLabels[f * LabelsPerField + i], f == CurrentField ? colors::Green : colors::Black);
            ShowFieldFormula(f, f <= 3 ? FormulaTexts[static_cast<std::size_t>(f)] : std::string());
            SetColor(FieldPanels[f], f == CurrentField ? colors::White : colors::BtnFace);
        }
        ArrangeFieldPanels(4, 0);
        const double a = FieldValues[2], b = FieldValues[3];
        // The colour has to be worked out again because it is not read from the sheet, and without
        // green the integration would not start.
        const bool usable = CheckEquationText() && IsNumberText(ToLatin1(ResultLabels[2]->text())) &&
                            IsNumberText(ToLatin1(ResultLabels[3]->text())) && a < b && a >= -10000 && b <= 10000;
        SetFontColor(LetterButtons[4], usable ? colors::Green : colors::Red);
        ChangeGuard = 1;
        FormulaAEdit->setText(FromLatin1(FormulaTexts[static_cast<std::size_t>(CurrentField)]));
        ChangeGuard = 0;
        FormulaAEdit->setReadOnly(false);
        if (a < b) {
            // No plot over an empty or reversed interval.
            PlaceModuleProgressBar(106);
            XYChart->series(1)->setActive(false);
            XYChart->series(1)->clear();
            XYChart->bottomAxis().setRange(a - 0.1 * (b - a), b + 0.1 * (b - a));
            SetModuleValueAxis();
            ProcessPendingMessages();
            PlotModuleCurve(2 * a - b, 2 * b - a, 10000, 500, false);
            DrawLimitMarks(a, b);
        }
        // The stored result reappears without a new integration; only the curve was computed
        // again.
        ShowFieldFormula(4, FormulaTexts[4]);
        Pause(200);
        ProgressBar1->hide();
    }
}
