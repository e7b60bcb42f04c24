// The equation modules and the digital integration as the user meets them:
// entered through the main menu, after another module or after a fresh
// start, typed into with the keys and the keypad, solved, cleared and read
// back, with what the window then shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/Chart.h"
#include "platform/Colors.h"
#include "platform/Widgets.h"
#include "support/KeyRoad.h"
#include "support/ModuleRoadTest.h"
#include "support/PointerRoad.h"
#include "support/SeenWhole.h"
#include "support/ShownWidgets.h"
#include "support/WidgetSight.h"

namespace numexa::test {
namespace {

class EquationRoadsWindowTest : public ModuleRoadTest {
public:
    using ModuleRoadTest::Type;
    void LoadTestSpectrum()
    {
        // The table's pop-up item "Load test data".
        ASSERT_NE(form->LoadSpectrum, nullptr);
        ASSERT_TRUE(form->LoadSpectrum->isEnabled());
        form->LoadSpectrum->trigger();
        ASSERT_GT(form->SpectrumPointCount, 0);
    }
    // Ten X, Y pairs pasted into the fitting table, then Fitting: the fit's
    // coefficients are long numbers that widen their result panels.
    void FitPairsWithLongCoefficients()
    {
        QString text;
        for (int i = 1; i <= 10; ++i)
            text += QStringLiteral("%1\t%2\n").arg(i).arg(3.1234 * i * i + 2.77 + (i % 3) * 0.371);
        QApplication::clipboard()->setText(text);
        QTableView* grid = form->TableGrid;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        QTest::keyClick(form->CellEditor ? form->CellEditor : grid, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(form->FitBtn->isEnabled());
        QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    }
    void Return() { QTest::keyClick(form->FormulaAEdit, Qt::Key_Return); }

protected:
    void EraseBox()
    {
        form->FormulaAEdit->setFocus();
        form->FormulaAEdit->selectAll();
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Backspace);
    }
    // The "S" button of F(x)=0, clicked where the pointer finds it.
    void Solve()
    {
        ASSERT_TRUE(TakesThePointer(form->LetterButtons[2]));
        ClickOver(form->LetterButtons[2]);
    }
    // A press on a held control whose release is already waiting: the
    // control's loop makes one pass, then meets the release.
    static void PressAndRelease(QWidget* control, QPoint at)
    {
        const QPointF local(at);
        QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, local,
                                                             control->mapToGlobal(local), Qt::LeftButton,
                                                             Qt::NoButton, Qt::NoModifier));
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Pixels of the chart as the screen shows it, in the chart's coordinates.
    QImage ChartPicture() const { return form->XYChart->grab().toImage(); }
    // The blue pixels in the columns at most one pixel either side of x.
    static int BluePixelsNear(const QImage& picture, int x)
    {
        int n = 0;
        for (int col = std::max(0, x - 1); col <= std::min(picture.width() - 1, x + 1); ++col)
            for (int row = 0; row < picture.height(); ++row) {
                const QColor c = picture.pixelColor(col, row);
                n += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        return n;
    }
    static int PixelsOf(const QImage& picture, const std::function<bool(QColor)>& is)
    {
        int n = 0;
        for (int row = 0; row < picture.height(); ++row)
            for (int col = 0; col < picture.width(); ++col)
                n += is(picture.pixelColor(col, row));
        return n;
    }
    // Each of the first eight roots has a blue vertical line on the screen.
    void ExpectMarkAtEachRoot(const char* when)
    {
        SCOPED_TRACE(when);
        const QImage picture = ChartPicture();
        const ChartAxis& bottom = form->XYChart->bottomAxis();
        const ChartAxis& left = form->XYChart->leftAxis();
        const int mark = static_cast<int>(std::abs(left.valueToPixel(0) - left.valueToPixel(
                                                       (left.maximum() - left.minimum()) * 0.25)));
        for (int i = 0; i < std::min(8, form->RootCount); ++i) {
            const double r = form->Roots[static_cast<std::size_t>(i)];
            SCOPED_TRACE("root " + std::to_string(r));
            const int x = static_cast<int>(std::lround(bottom.valueToPixel(r)));
            EXPECT_GE(BluePixelsNear(picture, x), mark);
        }
    }
};

// ---- the "x" key ---------------------------------------------------------------

TEST_P(EquationRoadsWindowTest, TheXKeyTypesTheVariableAtTheCaret)
{
    struct Case {
        const char* module;
        QPushButton* TMainForm::*button;
    } const cases[] = {{"F(x)=0", &TMainForm::GeneralEquationBtn}, {"integration", &TMainForm::IntegrationBtn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        Restart();
        Enter(c.button);
        Type(QStringLiteral("2*"));
        ASSERT_EQ(HowHidden(form->XBtn), "");
        EXPECT_EQ(form->XBtn->text().toStdString(), "x");
        ASSERT_TRUE(TakesThePointer(form->XBtn));
        ClickOver(form->XBtn);
        EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "2*x");
        EXPECT_EQ(form->FormulaTexts[0], "2*x");
        // The caret stands after the x; a key typed next follows it.
        form->FormulaAEdit->setCursorPosition(1);
        ClickOver(form->XBtn);
        EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "2x*x");
    }
}

// ---- F(x)=0's solution marks -------------------------------------------------------

TEST_P(EquationRoadsWindowTest, FxSolutionsGetABlueMarkOnTheChartThatTheYButtonsRedraw)
{
    struct Case {
        const char* equation;
        int roots; // at least
    } const cases[] = {{"x<2>-4", 2}, {"x<3>-x", 3}, {"sin(x)", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        Restart();
        Enter(&TMainForm::GeneralEquationBtn);
        Type(QString::fromLatin1(c.equation));
        Return();
        Solve();
        ASSERT_GE(form->RootCount, c.roots);
        EXPECT_EQ(HowHidden(form->XYChart), "");
        ExpectMarkAtEachRoot("after the solve");

        // A press and release on each half of a Y button: the marks come back.
        for (QWidget* yButton : {form->YmaxChange, form->YminChange}) {
            SCOPED_TRACE(yButton->objectName().toStdString());
            ASSERT_TRUE(TakesThePointer(yButton));
            for (int y : {yButton->height() / 4, yButton->height() * 3 / 4}) {
                PressAndRelease(yButton, QPoint(yButton->width() / 2, y));
                ExpectMarkAtEachRoot("after a Y button");
            }
        }

        // Every solution label reads in the one font.
        const int pixels = QFontInfo(form->SolutionLabel(0)->font()).pixelSize();
        for (int i = 0; i < form->RootCount; ++i) {
            SCOPED_TRACE("label " + std::to_string(i));
            EXPECT_EQ(HowHiddenOrCut(form->SolutionLabel(i)), "");
            EXPECT_EQ(QFontInfo(form->SolutionLabel(i)->font()).pixelSize(), pixels);
        }
    }
}

// ---- F(x)=0 after another module -------------------------------------------------

struct FxLook {
    ShownWidgets shown;
    std::vector<int> fieldTops; // A, B, C (S), D
    bool automaticX = false, automaticY = false;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::vector<int> labelPixels; // D0 .. D9
};

FxLook LookOfFx(TMainForm& f)
{
    FxLook l;
    l.shown = ShownWidgetsOf(&f);
    for (int i = 0; i <= 3; ++i)
        l.fieldTops.push_back(f.FieldPanels[i]->mapTo(&f, QPoint(0, 0)).y());
    const ChartAxis& x = f.XYChart->bottomAxis();
    const ChartAxis& y = f.XYChart->leftAxis();
    l.automaticX = x.automatic();
    l.automaticY = y.automatic();
    l.xmin = x.minimum();
    l.xmax = x.maximum();
    l.ymin = y.minimum();
    l.ymax = y.maximum();
    for (int i = 0; i < 10; ++i)
        l.labelPixels.push_back(QFontInfo(f.SolutionLabel(i)->font()).pixelSize());
    return l;
}

TEST_P(EquationRoadsWindowTest, FxAfterAnotherModuleShowsItsFieldsInOrderAndAutomaticAxes)
{
    Restart();
    Enter(&TMainForm::GeneralEquationBtn);
    const FxLook fresh = LookOfFx(*form);
    // A, then B under it continuing the equation, then S, then the solutions.
    EXPECT_TRUE(std::is_sorted(fresh.fieldTops.begin(), fresh.fieldTops.end()));
    EXPECT_TRUE(fresh.automaticX && fresh.automaticY);

    struct Case {
        const char* before;
        QPushButton* TMainForm::*button;
        std::function<void(EquationRoadsWindowTest&)> work;
    } const cases[] = {
        {"the polynomial equation", &TMainForm::PolyEquationBtn,
         [](EquationRoadsWindowTest& t) {
             // (U+2)(U-3)(U-1) = U^3 - 2U^2 - 5U + 6
             for (const char* c : {"6", "-5", "-2", "1"}) {
                 t.Type(QString::fromLatin1(c));
                 t.Return();
             }
         }},
        {"the spectrum", &TMainForm::SpectrumBtn,
         [](EquationRoadsWindowTest& t) { t.LoadTestSpectrum(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("after ") + c.before);
        Restart();
        Enter(c.button);
        if (c.work)
            c.work(*this);
        Leave();
        Enter(&TMainForm::GeneralEquationBtn);
        ASSERT_EQ(form->SubMode, 1);
        const FxLook now = LookOfFx(*form);
        EXPECT_EQ(now.fieldTops, fresh.fieldTops);
        for (int f = 0; f <= 2; ++f)
            EXPECT_EQ(HowHidden(form->LetterButtons[f]), "") << f;
        EXPECT_EQ(HowHidden(form->FieldPanels[3]), "");
        for (const std::string& line : ShownWidgetDifferences(fresh.shown, now.shown))
            ADD_FAILURE() << line;
        EXPECT_TRUE(now.automaticX);
        EXPECT_TRUE(now.automaticY);
        EXPECT_EQ(now.xmin, fresh.xmin);
        EXPECT_EQ(now.xmax, fresh.xmax);
        EXPECT_EQ(now.ymin, fresh.ymin);
        EXPECT_EQ(now.ymax, fresh.ymax);
        EXPECT_EQ(now.labelPixels, fresh.labelPixels);
        // The equation goes on from A into B, the field under it.
        Type(QStringLiteral("x<2>"));
        Return();
        EXPECT_EQ(form->CurrentField, 1);
        EXPECT_EQ(form->FormulaAEdit->parentWidget(), form->FieldPanels[1]);
        EXPECT_EQ(HowHidden(form->FormulaAEdit), "");
    }
}

// ---- Clear in the integration ---------------------------------------------------

TEST_P(EquationRoadsWindowTest, ClearInTheIntegrationEmptiesItsChart)
{
    Restart();
    Enter(&TMainForm::IntegrationBtn);
    IntegrateSquare();
    Chart* chart = form->XYChart;
    ASSERT_GT(chart->series(10)->count(), 100);
    const auto coloured = [](QColor c) {
        return (c.red() > 200 && c.green() < 60 && c.blue() < 60) || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
    };
    // The blue axis titles stand outside the plot; the points inside it.
    const QRect plot = chart->plotRect(chart->rect()).adjusted(1, 1, -1, -1);
    ASSERT_GT(PixelsOf(ChartPicture().copy(plot), coloured), 0);
    ASSERT_TRUE(TakesThePointer(form->ClearBtn));
    ClickOver(form->ClearBtn);
    ASSERT_EQ(form->CalcMode, 10);
    for (int s = 0; s <= 10; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(chart->series(s)->count(), 0);
        EXPECT_FALSE(chart->series(s)->active());
    }
    EXPECT_EQ(HowHidden(chart), "");
    EXPECT_EQ(PixelsOf(ChartPicture().copy(chart->plotRect(chart->rect()).adjusted(1, 1, -1, -1)), coloured), 0);
}

// ---- an F(x)=0 sheet read back with field B current -------------------------------

TEST_P(EquationRoadsWindowTest, AnFxSheetReadBackWithFieldBCurrentEditsFieldB)
{
    struct Case {
        const char* road;
        bool clearFirst; // Clear saves the sheet and brings the box back to field A
    } const cases[] = {{"read right after the solve", false}, {"read after Clear", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Restart();
        Enter(&TMainForm::GeneralEquationBtn);
        Type(QStringLiteral("x<2>"));
        Return();
        ASSERT_EQ(form->CurrentField, 1);
        Type(QStringLiteral("-4"));
        Solve();
        ASSERT_EQ(form->RootCount, 2);
        if (c.clearFirst) {
            ASSERT_TRUE(TakesThePointer(form->ClearBtn));
            ClickOver(form->ClearBtn);
            ASSERT_EQ(form->FormulaAEdit->parentWidget(), form->FieldPanels[0]);
        }
        ASSERT_TRUE(TakesThePointer(form->AccessDBBtn));
        ClickOver(form->AccessDBBtn); // the list opens with the newest sheet read back
        ASSERT_EQ(form->CalcMode, 9);
        ASSERT_EQ(form->SubMode, 1);
        ASSERT_EQ(form->FormulaTexts[0], "x<2>");
        EXPECT_EQ(form->CurrentField, 1);
        EXPECT_EQ(form->FormulaAEdit->parentWidget(), form->FieldPanels[1]);
        EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "-4");
        for (QWidget* w : std::initializer_list<QWidget*>{form->FormulaAEdit, form->LetterButtons[0],
                                                          form->LetterButtons[1], form->LetterButtons[2]})
            EXPECT_EQ(HowHidden(w), "");
        // Field A's formula is drawn in its row, inside its panel (its raised
        // power stands over the base, as powers do).
        const std::string seenA = HowHidden(form->FormulaLabels[0]);
        EXPECT_TRUE(seenA.empty() || seenA == "A0 is covered by A1") << seenA;
        EXPECT_EQ(form->FormulaLabels[0]->text().toStdString(), "x");
        ASSERT_TRUE(TakesThePointer(form->FormulaAEdit));
        ClickOver(form->FormulaAEdit);
        QTest::keyClick(form->FormulaAEdit, Qt::Key_End);
        QTest::keyClicks(form->FormulaAEdit, QStringLiteral("+1"));
        EXPECT_EQ(form->FormulaTexts[1], "-4+1");
        EXPECT_EQ(form->FormulaTexts[0], "x<2>");
        EXPECT_EQ(FontColorOf(form->LetterButtons[2]), colors::Green);
    }
}

// ---- the polynomial equation's x-equation -----------------------------------------

TEST_P(EquationRoadsWindowTest, ALongXEquationShowsItsEndInFieldL)
{
    Restart();
    Enter(&TMainForm::PolyEquationBtn);
    for (int k = 0; k < 9; ++k) {
        Type(QString::number(k + 1));
        if (k < 8)
            Return();
    }
    QComboBox* functions = form->FunctionSelectCombo;
    ASSERT_NE(functions, nullptr);
    ASSERT_EQ(HowHidden(functions), "");
    KeyDownTo(functions, QStringLiteral("U = chx"));
    ASSERT_EQ(functions->currentText().toStdString(), "U = chx");
    EXPECT_EQ(form->FormulaTexts[11], " +C1 chx+C0 = 0");
    EXPECT_EQ(HowHidden(form->FieldPanels[11]), "");
    // The end of the equation stands in field L's labels, each seen whole.
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        QLabel* label = form->FormulaLabels[11 * 6 + i];
        if (label->isHidden() || label->text().isEmpty())
            continue;
        EXPECT_EQ(HowHiddenOrCut(label), "");
        seen += label->text().toStdString();
    }
    EXPECT_NE(seen.find("C0"), std::string::npos) << seen;
    EXPECT_NE(seen.find("C1"), std::string::npos) << seen;
}

// ---- a mode after another looks as after a fresh start -----------------------------

TEST_P(EquationRoadsWindowTest, AModuleAfterTheFittingLooksAsAfterAFreshStart)
{
    struct Case {
        const char* module;
        QPushButton* TMainForm::*button;
    } const cases[] = {{"polynomial equation", &TMainForm::PolyEquationBtn},
                       {"integration", &TMainForm::IntegrationBtn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        Restart();
        Enter(c.button);
        const ShownWidgets fresh = ShownWidgetsOf(form.get());
        const int freshColumn = form->TableGrid->currentIndex().column();
        const int freshResultWidth = form->ResultPanels[2]->width();
        Restart();
        Enter(&TMainForm::FitRoutineBtn);
        FitPairsWithLongCoefficients();
        // The fit's long coefficient widened field C's result panel.
        ASSERT_GT(form->ResultPanels[2]->width(), freshResultWidth);
        Leave();
        Enter(c.button);
        for (const std::string& line : ShownWidgetDifferences(fresh, ShownWidgetsOf(form.get())))
            ADD_FAILURE() << line;
        EXPECT_EQ(form->TableGrid->currentIndex().column(), freshColumn);
        // What the user works with there is seen whole.
        const std::vector<QWidget*> controls =
            c.button == &TMainForm::IntegrationBtn
                ? std::vector<QWidget*>{form->ResultLabels[2], form->ResultLabels[3], form->FormulaAEdit, form->XYChart}
                : std::vector<QWidget*>{form->TableGrid, form->FormulaAEdit, form->XYChart};
        for (QWidget* w : controls)
            EXPECT_EQ(HowHidden(w), "");
        Leave();
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, EquationRoadsWindowTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
