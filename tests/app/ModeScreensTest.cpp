// Every mode as the user meets it: entered from the main menu with the mouse,
// driven with the mouse and keys through the real controls, and looked at on a
// large and on a low screen. For each screen of the table the controls laid
// out at that point show whole and uncovered, the window's frame lies inside
// the available area, and every guide line and label text fits its panel in
// the font it is drawn with.
//
// A row is a road and the controls it must leave in sight; add a row for a
// screen worth checking. A row that opens a window of its own names it in
// `windows`, whose frames and controls are checked the same way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainForm.h"
#include "chartwin/X_YChartForm.h"
#include "formula/NumberText.h"
#include "modules/Loan.h"
#include "platform/Chart.h"
#include "platform/MessageBox.h"
#include "platform/Widgets.h"
#include "sheets/DBlistForm.h"
#include "support/ModuleMenuRoad.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

class RoadTest;

using Controls = std::vector<const QWidget*>;

struct ScreenRow {
    const char* name;
    // The user's road from the main menu to the screen.
    std::function<void(RoadTest&)> road;
    // The controls laid out on that screen.
    std::function<Controls(TMainForm&)> controls;
    // Windows of their own the road opened (the main window is always looked at).
    std::function<std::vector<const QWidget*>(TMainForm&)> windows = {};
};

void PrintTo(const ScreenRow& r, std::ostream* os) { *os << r.name; }

// The user's roads through the real window on one of the tried screens.
class RoadTest : public MainWindowTest {
public:
    using MainWindowTest::form;
    virtual const TriedScreen& Screen() const = 0;

    // A click in the middle of a control, which must be in sight to take it.
    void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_EQ(HowHidden(w), "") << "clicking " << w->objectName().toStdString();
        QTest::mouseClick(w, button, {}, w->rect().center());
        QTest::qWait(1);
    }
    // Opens a special-calculus module through the drop-down of its picture.
    void OpenModule(QPushButton* button) { EnterModuleByMenu(form.get(), button); }
    void Type(const QString& text)
    {
        ASSERT_EQ(HowHidden(form->FormulaAEdit), "");
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }
    void Return()
    {
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
        QTest::qWait(1);
    }
    void TypeFields(const std::vector<QString>& texts)
    {
        for (const QString& t : texts) {
            Type(t);
            Return();
        }
    }
    // Rows of X and Y pasted at the table's first data row through its menu.
    void PasteRows(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTableView* grid = form->TableGrid;
        const QModelIndex index = grid->model()->index(2, 1);
        grid->scrollTo(index);
        const QPoint at = grid->viewport()->mapTo(form.get(), grid->visualRect(index).center());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        QMenu* menu = form->GridPopupMenu;
        ASSERT_EQ(QApplication::activePopupWidget(), static_cast<QWidget*>(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->Paste).center());
        QApplication::processEvents();
    }

protected:
    void SetUp() override
    {
        previous = SetMessageResponder([](const MessageRequest&) { return MessageAnswer::Ok; });
        std::string why;
        if (!TryScreen(Screen(), seen_, why))
            GTEST_SKIP() << why;
        MainWindowTest::SetUp();
        AwaitFrames();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        SetScreenRectOverride(QRect());
        SetMessageResponder(previous);
    }

    // The tried screen as the windows see it.
    const TriedScreen& Seen() const { return seen_; }

    MessageResponder previous;

private:
    TriedScreen seen_{};
};

class ModeScreensTest : public RoadTest, public ::testing::WithParamInterface<std::tuple<ScreenRow, TriedScreen>> {
public:
    const ScreenRow& Row() const { return std::get<0>(GetParam()); }
    const TriedScreen& Screen() const override { return std::get<1>(GetParam()); }
};

// The text of a label or button, in its own font, fits inside it.
std::string HowCut(const QWidget* w)
{
    QString text;
    int room = w->width();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->textFormat() == Qt::RichText || l->wordWrap())
            return {};
        text = l->text();
        room = l->contentsRect().width() - 2 * l->margin();
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        text = b->text();
        room = b->width() - 4;
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        text = e->text();
        room = e->width() - 6;
    }
    if (text.isEmpty())
        return {};
    const int need = w->fontMetrics().horizontalAdvance(text);
    if (need <= room)
        return {};
    return w->objectName().toStdString() + " \"" + text.toStdString() + "\" needs " + std::to_string(need) +
           " px, has " + std::to_string(room);
}

// Where a widget and its parents lie, for the message of a failed check.
std::string PlaceChain(const QWidget* w)
{
    std::string s;
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        const QRect g = w->geometry();
        s += w->objectName().toStdString() + "(" + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " +
             std::to_string(g.width()) + "x" + std::to_string(g.height()) + ") ";
    }
    return s;
}

// Every shown guide label of the panel: in sight and its text whole.
void ExpectGuideInSight(const TMainForm& form)
{
    if (form.MessagePanel->isHidden())
        return;
    for (const QObject* o : form.MessagePanel->children()) {
        const auto* l = qobject_cast<const QLabel*>(o);
        if (!l || l->isHidden())
            continue;
        EXPECT_EQ(HowHidden(l), "") << "guide line \"" << l->text().toStdString() << "\" " << PlaceChain(l);
        EXPECT_EQ(HowCut(l), "");
    }
}

// The frame lies whole inside the area: where a window would be larger, the screen wins.
::testing::AssertionResult WholeInside(const QWidget* window, const QRect& area)
{
    AwaitFrames();
    const QRect f = DrawnFrame(window);
    if (area.contains(f))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height()
                                         << " outside " << area.x() << "," << area.y() << " " << area.width() << "x"
                                         << area.height();
}

void ExpectInSight(const Controls& controls)
{
    for (const QWidget* w : controls) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(HowHidden(w), "") << PlaceChain(w);
        EXPECT_EQ(HowCut(w), "");
    }
}

Controls FieldControls(const TMainForm& f, int first, int last)
{
    Controls c;
    for (int i = first; i <= last; ++i) {
        c.push_back(f.FieldPanels[i]);
        c.push_back(f.LetterButtons[i]);
    }
    return c;
}
Controls FieldPanelsOnly(const TMainForm& f, int first, int last)
{
    Controls c;
    for (int i = first; i <= last; ++i)
        c.push_back(f.FieldPanels[i]);
    return c;
}
Controls ResultControls(const TMainForm& f, std::initializer_list<int> fields)
{
    Controls c;
    for (int i : fields) {
        c.push_back(f.ResultPanels[i]);
        c.push_back(f.ResultLabels[i]);
    }
    return c;
}
Controls Join(std::initializer_list<Controls> parts)
{
    Controls all;
    for (const Controls& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// The keys the modules with a formula keep.
Controls Keypad(const TMainForm& f)
{
    return {f.NextBtn, f.PriorBtn, f.FormulaAEdit};
}
Controls SheetPanel(const TMainForm& f)
{
    return {f.FileIDEdit, f.CalDataNEdit, f.UserNameEdit, f.NoteEdit, f.AccessDBBtn};
}

QString FitRows()
{
    QString text;
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("%1\t%2\n").arg(i).arg(QString::fromStdString(FormatFixed(0.5 * i * i + 3 * i + 1 + (i % 3) * 0.37, 2)));
    return text;
}

void EnterFitting(RoadTest& t) { t.OpenModule(t.form->FitRoutineBtn); }
void FittingWithData(RoadTest& t)
{
    EnterFitting(t);
    t.PasteRows(FitRows());
    ASSERT_TRUE(t.form->FitBtn->isEnabled());
    t.Click(t.form->FitBtn);
    ASSERT_EQ(t.form->FormulaTexts[0].rfind("Y = ", 0), 0u) << t.form->FormulaTexts[0];
}
void EnterGeneralEquation(RoadTest& t) { t.OpenModule(t.form->GeneralEquationBtn); }
void EnterSpectrum(RoadTest& t) { t.OpenModule(t.form->SpectrumBtn); }
void SpectrumAnalysed(RoadTest& t)
{
    EnterSpectrum(t);
    RestartRandomBelow();
    t.Click(t.form->ClickMe);
    ASSERT_TRUE(t.form->AnalysisBtn->isEnabled());
    t.Click(t.form->AnalysisBtn);
}
void EnterLoan(RoadTest& t) { t.OpenModule(t.form->BankLoanBtn); }
void LoanSingleTerm(RoadTest& t)
{
    EnterLoan(t);
    t.TypeFields({QStringLiteral("10000"), QStringLiteral("12"), QStringLiteral("0.12")});
}

Controls FittingControls(const TMainForm& f)
{
    return Join({FieldPanelsOnly(f, 0, 8), ResultControls(f, {1, 2, 3, 4, 5, 6, 7, 8}),
                 Controls{f.FitBtn, f.SelectFitRadio, f.SelectUseFitRadio, f.FratioGrid, f.TableGrid, f.FitChart,
                  f.ResidueChart, f.XLogCheckBox, f.YLogCheckBox},
                 SheetPanel(f)});
}

const ScreenRow kRows[] = {
    {"Calculator", [](RoadTest& t) { t.Click(t.form->CalculationImage); },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 0), Keypad(f), SheetPanel(f), Controls{f.TableControlBtn, f.ResetBtn}});
     }},
    // A formula drawn wider than the room before its value pushes the value right.
    {"CalculatorWithALongFormula",
     [](RoadTest& t) {
         t.Click(t.form->CalculationImage);
         t.TypeFields({QStringLiteral("4"), QStringLiteral("A*1000+A*2000+A*3000+A*4000+A*5000+A*6000+A*7000")});
         ASSERT_EQ(t.form->ResultLabels[1]->text().toStdString(), "112000");
     },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 1), Controls{f.EqualButtons[0], f.EqualButtons[1], f.ResultLabels[0],
                                                       f.ResultLabels[1], f.FormulaLabels[6]}});
     }},
    {"FittingBeforeData", EnterFitting, FittingControls},
    {"FittingAfterData", FittingWithData, FittingControls},
    {"FittingApplicationView",
     [](RoadTest& t) {
         FittingWithData(t);
         t.Click(t.form->SelectUseFitRadio);
     },
     [](TMainForm& f) { return Controls{f.TableGrid, f.SelectFitRadio, f.SelectUseFitRadio, f.FitChart}; }},
    {"FittingBackFromApplication",
     [](RoadTest& t) {
         FittingWithData(t);
         const int width = t.form->width();
         t.Click(t.form->SelectUseFitRadio);
         t.Click(t.form->SelectFitRadio);
         // The fitting comes back as wide as it was, its headings and first row in view.
         EXPECT_EQ(t.form->width(), width);
         QTableView* grid = t.form->TableGrid;
         for (int row : {1, 2}) {
             const int top = grid->rowViewportPosition(row);
             EXPECT_GE(top, 0) << "row " << row;
             EXPECT_LE(top + grid->rowHeight(row), grid->viewport()->height()) << "row " << row;
         }
         EXPECT_EQ(t.form->Grid().cell(0, 2), "001");
     },
     FittingControls},
    {"PolynomialEquation",
     [](RoadTest& t) {
         t.OpenModule(t.form->PolyEquationBtn);
         t.TypeFields({QStringLiteral("-6"), QStringLiteral("11"), QStringLiteral("-6"), QStringLiteral("1"),
                       QStringLiteral("2")});
     },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 8), Keypad(f), SheetPanel(f),
                      {f.FunctionSelectCombo, f.XYChart, f.TableGrid, f.ClearBtn}});
     }},
    {"GeneralEquationOpened", EnterGeneralEquation,
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 2), Keypad(f), SheetPanel(f), Controls{f.FieldPanels[3], f.XBtn, f.XYChart, f.ClearBtn}});
     }},
    {"GeneralEquationAfterReturn",
     [](RoadTest& t) {
         EnterGeneralEquation(t);
         t.Type(QStringLiteral("x<2>-4"));
         t.Return();
     },
     [](TMainForm& f) { return Join({FieldControls(f, 0, 2), Keypad(f), Controls{f.FieldPanels[3], f.XBtn, f.XYChart}}); }},
    {"GeneralEquationSolved",
     [](RoadTest& t) {
         EnterGeneralEquation(t);
         t.Type(QStringLiteral("x<2>-4"));
         t.Click(t.form->LetterButtons[2]);
         ASSERT_EQ(t.form->RootCount, 2);
     },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 2), Keypad(f), Controls{f.FieldPanels[3], f.SolutionLabel(0), f.SolutionLabel(1), f.XBtn, f.XYChart}});
     }},
    {"Integration",
     [](RoadTest& t) {
         t.OpenModule(t.form->IntegrationBtn);
         t.TypeFields({QStringLiteral("x<2>"), QString(), QStringLiteral("0"), QStringLiteral("3")});
         t.Click(t.form->LetterButtons[4]);
     },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 4), ResultControls(f, {2, 3}), Keypad(f), Controls{f.XBtn, f.XYChart, f.ClearBtn}});
     }},
    {"SpectrumOpened", EnterSpectrum,
     [](TMainForm& f) {
         return Join({SheetPanel(f), Controls{f.TableGrid, f.XYChart, f.AnalysisBtn, f.AllSpectrumRadio, f.NetSpectrumRadio,
                                      f.EnlargeChartRadio, f.ResetChartRadio, f.ClearBtn, f.ClickMe}});
     }},
    {"SpectrumAnalysed", SpectrumAnalysed,
     [](TMainForm& f) {
         return Controls{f.TableGrid, f.XYChart, f.AnalysisBtn, f.AllSpectrumRadio, f.NetSpectrumRadio,
                         f.EnlargeChartRadio, f.ResetChartRadio};
     }},
    {"SpectrumNetView",
     [](RoadTest& t) {
         SpectrumAnalysed(t);
         t.Click(t.form->NetSpectrumRadio);
     },
     [](TMainForm& f) {
         return Controls{f.TableGrid, f.XYChart, f.AllSpectrumRadio, f.NetSpectrumRadio};
     }},
    {"LoanOpened", EnterLoan,
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 0), Keypad(f), SheetPanel(f), Controls{f.LoanLabels[0], f.ClearBtn}});
     }},
    {"LoanSingleTerm", LoanSingleTerm,
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 4), ResultControls(f, {0, 1, 2, 3, 4}),
                      {f.LoanLabels[0], f.LoanLabels[1], f.LoanLabels[2], f.LoanLabels[4], f.TwiDebitBtn, f.TableGrid}});
     }},
    {"LoanTwoTermView",
     [](RoadTest& t) {
         LoanSingleTerm(t);
         t.Click(t.form->TwiDebitBtn);
         ASSERT_EQ(t.form->TwoTermLoan, 1);
         t.TypeFields({QStringLiteral("500")});
     },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 6), ResultControls(f, {0, 1, 2, 3, 4, 5}),
                      Controls{f.LoanLabels[3], f.LoanLabels[4], f.LoanLabels[5], f.LoanLabels[6], f.TableGrid}});
     }},
    // Both partial terms typed: the second term's debit and the gross interests
    // of both terms shown in H and I, beside the whole guide of the module.
    {"LoanTwoTermsComputed",
     [](RoadTest& t) {
         LoanSingleTerm(t);
         t.Click(t.form->TwiDebitBtn);
         ASSERT_EQ(t.form->TwoTermLoan, 1);
         t.TypeFields({QStringLiteral("500"), QStringLiteral("6")});
         ASSERT_EQ(t.form->CurrentField, 8);
         ASSERT_EQ(t.form->ResultLabels[8]->text().toStdString(),
                   LoanMoneyText(t.form->FieldValues[8]));
     },
     [](TMainForm& f) {
         return Join({FieldControls(f, 0, 8), ResultControls(f, {0, 1, 2, 3, 4, 5, 6, 7, 8}), Keypad(f),
                      SheetPanel(f),
                      Controls{f.LoanLabels[3], f.LoanLabels[4], f.LoanLabels[5], f.LoanLabels[6], f.TableGrid,
                               f.ClearBtn}});
     }},
};

TEST_P(ModeScreensTest, EveryControlInSightAndInsideTheScreen)
{
    Row().road(*this);
    if (HasFatalFailure())
        return;
    QTest::qWait(5);
    // NUMEXA_SCREENS_DIR=folder keeps a picture of each screen to look at.
    if (const char* dir = std::getenv("NUMEXA_SCREENS_DIR"))
        form->grab().save(QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(dir), QLatin1String(Row().name),
                                                             QLatin1String(Screen().name)));
    EXPECT_TRUE(WholeInside(form.get(), Seen().available));
    ExpectInSight(Row().controls(*form));
    ExpectGuideInSight(*form);
    if (Row().windows) {
        for (const QWidget* w : Row().windows(*form))
            EXPECT_TRUE(WholeInside(w, Seen().available)) << w->objectName().toStdString();
    }
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<ScreenRow, TriedScreen>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, ModeScreensTest,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kTriedScreens)), RowName);

class SpectrumTableMenuTest : public RoadTest, public ::testing::WithParamInterface<TriedScreen> {
public:
    const TriedScreen& Screen() const override { return GetParam(); }
};

// The table beside the guide takes a right click: its menu loads the test
// spectrum, which the chart under it then shows.
TEST_P(SpectrumTableMenuTest, ARightClickInTheTableLoadsTheTestSpectrumIntoTheChart)
{
    EnterSpectrum(*this);
    QWidget* cells = form->TableGrid->viewport();
    ASSERT_EQ(HowHidden(cells), "");
    const QPoint at = cells->mapTo(form.get(), cells->rect().center());
    ASSERT_EQ(form->childAt(at), cells);
    QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, at);
    QApplication::processEvents();
    QMenu* menu = form->GridPopupMenu;
    ASSERT_EQ(QApplication::activePopupWidget(), static_cast<QWidget*>(menu));
    ASSERT_TRUE(form->LoadSpectrum->isVisible());
    RestartRandomBelow();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(form->LoadSpectrum).center());
    QApplication::processEvents();
    EXPECT_EQ(form->SpectrumPointCount, 512);
    EXPECT_EQ(form->XYChart->series(0)->count(), 512);
    EXPECT_EQ(HowHidden(form->XYChart), "");
    EXPECT_GT(form->XYChart->height(), form->height() / 5);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, SpectrumTableMenuTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

class ResidueChartTest : public RoadTest, public ::testing::WithParamInterface<TriedScreen> {
public:
    const TriedScreen& Screen() const override { return GetParam(); }
};

// After a fit every residue point, the extreme ones included, is drawn whole
// inside the residue chart's plot frame.
TEST_P(ResidueChartTest, EveryResiduePointLiesWholeInsideThePlot)
{
    FittingWithData(*this);
    if (HasFatalFailure())
        return;
    const Chart* chart = form->ResidueChart;
    const ChartSeries* residues = chart->series(1);
    ASSERT_EQ(residues->count(), 12);
    const QRect plot = chart->plotRect(chart->rect());
    const int half = residues->pointSize() / 2 + 1;
    const QRect inner = plot.adjusted(half, half, -half, -half);
    for (int i = 0; i < residues->count(); ++i) {
        const QPointF p(chart->bottomAxis().valueToPixel(residues->point(i).x),
                        chart->leftAxis().valueToPixel(residues->point(i).y));
        EXPECT_TRUE(inner.contains(p.toPoint())) << "point " << i << " at " << p.x() << "," << p.y() << " in "
                                                  << plot.x() << "," << plot.y() << " " << plot.width() << "x"
                                                  << plot.height();
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ResidueChartTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

// ---------------------------------------------------------------------------
// The windows of their own: the chart window over typed columns, and the
// sheet list window opened with Read.

// The current field's column activated and typed from row 2 down, Return after each cell.
void TypeColumn(RoadTest& t, int col, const QStringList& texts)
{
    t.Click(t.form->TableControlBtn);
    QTableView* grid = t.form->TableGrid;
    const QModelIndex index = grid->model()->index(2, col);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    for (const QString& text : texts) {
        QWidget* keys = t.form->CellEditor ? t.form->CellEditor : static_cast<QWidget*>(grid);
        QTest::keyClicks(keys, text);
        QTest::keyClick(keys, Qt::Key_Return);
    }
}
// The calculator with the columns typed into A, B, ...; back in field A, Chart.
void ChartOfColumns(RoadTest& t, const std::vector<QStringList>& columns)
{
    t.Click(t.form->CalculationImage);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            t.Click(t.form->NextBtn);
        TypeColumn(t, static_cast<int>(c), columns[c]);
    }
    for (std::size_t c = 1; c < columns.size(); ++c)
        t.Click(t.form->PriorBtn);
    ASSERT_EQ(t.form->CurrentField, 0);
    t.Click(t.form->ChartBtn);
    ASSERT_NE(ChartWindow, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ChartWindow));
}
QStringList Numbers(int count, const std::function<double(int)>& value)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(value(i), 'f', 3);
    return out;
}
QStringList PeakColumn()
{
    return Numbers(31, [](int i) { return 2 + 40 * std::exp(-(i - 15) * (i - 15) / 8.0); });
}
// The shown labels of a panel that hold a text.
Controls TextsIn(const QWidget* panel)
{
    Controls out;
    for (const QLabel* l : panel->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!l->isHidden() && !l->text().isEmpty())
            out.push_back(l);
    return out;
}
std::vector<const QWidget*> ChartWindowOnly(TMainForm&) { return {ChartWindow}; }
std::vector<const QWidget*> SheetListOnly(TMainForm&) { return {SheetListWindow}; }
Controls SheetListControls(TMainForm&)
{
    const TDBlistForm& l = *SheetListWindow;
    return {l.YearLabel,        l.YearCombo,     l.MonLabel,      l.MonCombo,        l.EndMonLabel,
            l.EndMonCombo,      l.EntryLabel,    l.FilterDataNEdit, l.FilterDataNCombo, l.OperatorLabel,
            l.FilterUserCombo,  l.NumFilesLabel, l.Label1,        l.dbGrid,          l.DeleteSheetBtn};
}

const ScreenRow kWindowRows[] = {
    {"ChartWindowTwoCurves",
     [](RoadTest& t) { ChartOfColumns(t, {Numbers(31, [](int i) { return i; }), PeakColumn(), Numbers(31, [](int i) { return i; })}); },
     [](TMainForm&) {
         const TX_YChartForm& w = *ChartWindow;
         return Join({TextsIn(w.ROI_InitPanel), TextsIn(w.YselectionPanel),
                      Controls{w.XYChart, w.LineShapeCombo, w.YLogCheckBox, w.XLogCheckBox, w.XminChange, w.XmaxChange,
                               w.YminChange, w.YmaxChange, w.ColumnChecks[1], w.ColumnChecks[2]}});
     },
     ChartWindowOnly},
    {"ChartWindowRoiFit",
     [](RoadTest& t) {
         ChartOfColumns(t, {Numbers(31, [](int i) { return i; }), PeakColumn()});
         QCheckBox* fit = ChartWindow->FitCheck;
         QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(8, fit->height() / 2));
         ASSERT_FALSE(ChartWindow->RoiFitPanel->isHidden());
     },
     [](TMainForm&) {
         const TX_YChartForm& w = *ChartWindow;
         // The chart itself may lie under the fit's note, which leaves at the first move over it.
         Controls c{w.YscanCheck, w.HomoCheck, w.PeakCheck, w.FitCheck, w.FitOrderCombo,
                    w.InputXEdit, w.CalYEdit, w.FratioLabel, w.ResidueLabel, w.MessMemo};
         for (const QLabel* l : w.CLabels)
             if (!l->text().isEmpty())
                 c.push_back(l);
         return Join({c, TextsIn(w.ROIPanel)});
     },
     ChartWindowOnly},
    {"ChartWindowItemBars",
     [](RoadTest& t) {
         ChartOfColumns(t, {{"red", "green", "blue", "grey"}, {"3", "7", "5", "9"}});
         QTest::mouseClick(ChartWindow->BarChartRadio, Qt::LeftButton);
         ASSERT_FALSE(ChartWindow->BarChart->isHidden());
     },
     [](TMainForm&) {
         const TX_YChartForm& w = *ChartWindow;
         return Controls{w.BarChart, w.PieChartRadio, w.BarChartRadio, w.PieChartSelectCombo};
     },
     ChartWindowOnly},
    {"SheetListWindow",
     [](RoadTest& t) {
         t.Click(t.form->CalculationImage);
         t.Type(QStringLiteral("2*3"));
         t.Click(t.form->AccessDBBtn);
         ASSERT_EQ(t.form->ListFormShown, 1);
     },
     SheetListControls, SheetListOnly},
    {"SheetListAfterIntegration",
     [](RoadTest& t) {
         t.OpenModule(t.form->IntegrationBtn);
         t.Type(QStringLiteral("x<2>"));
         for (const char* limit : {"0", "3"}) {
             const int field = t.form->CurrentField;
             for (int i = 0; i < 4 && t.form->CurrentField == field; ++i)
                 t.Click(t.form->NextBtn);
             t.Type(QString::fromLatin1(limit));
         }
         QTest::mouseClick(t.form->LetterButtons[4], Qt::LeftButton); // S: the integral
         t.Click(t.form->AccessDBBtn);
         ASSERT_EQ(t.form->ListFormShown, 1);
     },
     SheetListControls, SheetListOnly},
};

INSTANTIATE_TEST_SUITE_P(Windows, ModeScreensTest,
                         ::testing::Combine(::testing::ValuesIn(kWindowRows), ::testing::ValuesIn(kTriedScreens)),
                         RowName);

} // namespace
} // namespace numexa::test
