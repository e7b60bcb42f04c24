// A field's result as the user sees it on the real window, typed key by key
// on a large and on a low screen: the value shown is the value of the text
// shown, and it stands whole, in the font it is drawn with, inside its label,
// its result panel, its field panel and every panel up to the window, beside
// its "=" button, while the field is typed and after it is left.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "support/CalculatorFixture.h"
#include "support/ModuleRoadTest.h"
#include "support/ScreenWindowTest.h"
#include "fitting/FitSheetFixture.h"
#include "fitting/ReadFitCurveForm.h"
#include "fitting/StoredFitParabola.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"
#include "support/SeenWhole.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"
#include "chartwin/X_YChartForm.h"
#include "platform/Chart.h"

namespace numexa::test {
namespace {

// Empty when the field's result, its raised power of ten and its "=" button
// are seen whole, in a window on the screen's free area; otherwise what
// hides them.
std::string HowFieldResultHidden(const TMainForm& form, int field, const QRect& available)
{
    std::string hidden;
    std::vector<const QWidget*> seen{form.ResultLabels[field], form.EqualButtons[field]};
    if (!form.SubResultLabels[field]->text().isEmpty())
        seen.push_back(form.SubResultLabels[field]);
    for (const QWidget* w : seen) {
        const std::string h = HowHiddenOrCut(w);
        if (!h.empty())
            hidden += (hidden.empty() ? "" : "; ") + h;
    }
    if (!InsideAvailableArea(&form, available))
        hidden += "; the window leaves the screen";
    return hidden;
}

class ResultSeenWholeTest : public InCalculator<ScreenWindowTest> {
protected:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClick(form->FormulaAEdit, key, modifiers);
    }
    void Return() { Key(Qt::Key_Return); }
    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }

    std::string Result(int field) const { return form->ResultLabels[field]->text().toStdString(); }

    std::string HowResultHidden(int field) const { return HowFieldResultHidden(*form, field, GetParam().available); }
};

// Each plain number is shown as typed (without its brackets) the moment it
// is typed, in a field whose label showed a shorter value before.
TEST_P(ResultSeenWholeTest, ATypedNumberShowsWholeInAnyNotation)
{
    struct Row {
        const char* typed;
        const char* shown;
    };
    // The exponent forms in fields F and G, where the letter E names an earlier field.
    const Row rows[] = {
        {"123.456", "123.456"}, {"124.5", "124.5"}, {"2.0", "2.0"}, {"-0.5", "-0.5"},
        {"(3)", "3"},           {"1E5", "1E5"},     {"1.5E-7", "1.5E-7"},
    };
    int field = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        ASSERT_EQ(form->CurrentField, field);
        Type(QStringLiteral("1+4"));
        ASSERT_EQ(Result(field), "5");
        for (int k = 0; k < 3; ++k)
            Key(Qt::Key_Backspace);
        Type(QStringLiteral("5"));
        Key(Qt::Key_Backspace);
        Type(QString::fromLatin1(row.typed));
        EXPECT_EQ(Result(field), row.shown);
        EXPECT_EQ(HowResultHidden(field), "") << "while typed";
        EXPECT_TRUE(std::isfinite(form->FieldValues[field]));
        Return();
        ASSERT_EQ(form->CurrentField, field + 1);
        EXPECT_EQ(Result(field), row.shown);
        EXPECT_EQ(HowResultHidden(field), "") << "after Return";
        ++field;
    }
}

// A number in exponent form is read whole, and the next field computes with it.
TEST_P(ResultSeenWholeTest, ANumberInExponentFormShowsWholeAndCounts)
{
    for (int f = 0; f < 5; ++f) {
        Type(QStringLiteral("1"));
        Return();
    }
    ASSERT_EQ(form->CurrentField, 5);
    Type(QStringLiteral("1E5"));
    EXPECT_EQ(Result(5), "1E5");
    EXPECT_EQ(HowResultHidden(5), "");
    Return();
    Type(QStringLiteral("F+1"));
    EXPECT_EQ(Result(6), "100001");
    EXPECT_EQ(HowResultHidden(5), "");
    EXPECT_EQ(HowResultHidden(6), "");

    // A number beyond the range of values is no value: the overflow is told.
    Return();
    Type(QStringLiteral("1E400"));
    EXPECT_EQ(Result(7), "?");
    EXPECT_EQ(HowResultHidden(7), "");
    EXPECT_TRUE(std::isfinite(form->FieldValues[7]));
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "Floating point overflow !");
}

// A letter the edit rules refuse leaves the result of the text that stays.
TEST_P(ResultSeenWholeTest, ARefusedLetterLeavesTheResultOfTheTextShown)
{
    Type(QStringLiteral("2"));
    form->FormulaAEdit->setFocus();
    QTest::keyClick(form->FormulaAEdit, 'E', Qt::ShiftModifier);
    ASSERT_EQ(form->FormulaAEdit->text().toStdString(), "2");
    Type(QStringLiteral("5"));
    ASSERT_EQ(form->FormulaAEdit->text().toStdString(), "25");
    EXPECT_EQ(Result(0), "25");
    EXPECT_EQ(HowResultHidden(0), "");
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("7"));
    EXPECT_EQ(Result(0), "27");
    EXPECT_EQ(HowResultHidden(0), "");
    Return();
    Type(QStringLiteral("A*1"));
    EXPECT_EQ(Result(1), "27");
    EXPECT_EQ(HowResultHidden(0), "");
}

// Results of twelve significant digits, typed and computed, with their signs.
TEST_P(ResultSeenWholeTest, ALongResultShowsAllItsDigits)
{
    struct Row {
        const char* typed;
        const char* shown;
    };
    const Row rows[] = {
        {"1/3", "0.333333333333"},
        {"-1/3", "-0.333333333333"},
        {"-1234.56789012", "-1234.56789012"},
        {"2/3*3", "0.222222222222"},
    };
    int field = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        Type(QString::fromLatin1(row.typed));
        EXPECT_EQ(Result(field), row.shown);
        EXPECT_EQ(HowResultHidden(field), "") << "while typed";
        Return();
        ASSERT_EQ(form->CurrentField, field + 1);
        EXPECT_EQ(Result(field), row.shown);
        EXPECT_EQ(HowResultHidden(field), "") << "after Return";
        ++field;
    }
    for (int f = 0; f < field; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(HowResultHidden(f), "") << "after the last field";
    }
}

// Long results saved with the sheet and read back through the Read button.
class ReadBackResultSeenWholeTest : public ModuleRoadTest {};

TEST_P(ReadBackResultSeenWholeTest, LongResultsReadBackShowWhole)
{
    const char* shown[] = {"0.333333333333", "-0.333333333333", "-1234.56789012"};
    Restart();
    Enter(nullptr);
    Type(QStringLiteral("1/3"));
    Next();
    Type(QStringLiteral("-1/3"));
    Next();
    Type(QStringLiteral("-1234.56789012"));
    Leave();
    Enter(nullptr);
    QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
    ASSERT_EQ(form->FormulaTexts[1], "-1/3");
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(form->ResultLabels[f]->text().toStdString(), shown[f]);
        EXPECT_EQ(HowFieldResultHidden(*form, f, GetParam().available), "");
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ReadBackResultSeenWholeTest, ::testing::ValuesIn(kTriedScreens),
                         TriedScreenName);

// A pasted formula wider than the screen allows: its drawing ends before the
// "=" button with a mark that it goes on, and the button and the result stay
// whole inside the window, which stays on the screen.
TEST_P(ResultSeenWholeTest, AFormulaWiderThanTheScreenLeavesItsResultInSight)
{
    for (int f = 0; f < 6; ++f) {
        Type(QString::number(f + 1));
        Return();
    }
    ASSERT_EQ(form->CurrentField, 6);
    QString formula = QStringLiteral("1");
    while (formula.size() < 1999)
        formula += QStringLiteral("+1");
    ASSERT_EQ(formula.size(), 1999);
    QApplication::clipboard()->setText(formula);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->FormulaAEdit->text(), formula);

    EXPECT_EQ(HowResultHidden(6), "");
    const QLabel* base = form->FormulaLabels[6 * form->LabelsPerField];
    ASSERT_FALSE(base->isHidden());
    EXPECT_TRUE(base->text().endsWith(QChar(0x2026))) << "the drawing shows that it goes on";
    EXPECT_EQ(HowHiddenOrCut(base), "");
    EXPECT_LE(base->geometry().right(), form->ResultPanels[6]->x()) << "the drawing stops before the \"=\" button";
    // The earlier fields keep their results in sight.
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(HowResultHidden(f), "");
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ResultSeenWholeTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

// The value of a stored fit curve, put into field B by fitC, stands whole
// right of the curve's long reference.
class FitCurveResultSeenWholeTest : public SheetNoticeTest<ResultSeenWholeTest> {};

// Y = 0.5 X^2 + 2 X + 1.123456789 on X = 1 .. 8, stored fitted in mode 0, order 2.
std::string StoreParabola()
{
    return StoreFitParabola(1.123456789, "%.9f");
}

TEST_P(FitCurveResultSeenWholeTest, TheCurvesValueStandsWholeBesideItsReference)
{
    const std::string id = StoreParabola();
    Type(QStringLiteral("3"));
    Next();
    ASSERT_EQ(form->CurrentField, 1);
    bool looked = false;
    form->ReadFitCurveResponder = [&](TReadFitCurveForm& reader) {
        looked = true;
        QTest::mouseClick(reader.OKBtn, Qt::LeftButton);
    };
    QTest::mouseClick(form->LoadFitCBtn, Qt::LeftButton);
    ASSERT_TRUE(looked);
    ASSERT_EQ(form->FormulaTexts[1].substr(0, id.size()), id);
    EXPECT_EQ(Result(1), "11.62345679");
    EXPECT_EQ(HowResultHidden(1), "");
    EXPECT_EQ(HowResultHidden(0), "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FitCurveResultSeenWholeTest, ::testing::ValuesIn(kTriedScreens),
                         TriedScreenName);

// A field's target cell as its formula changes: the cell it named before is
// emptied, value and all, and the cell it names now takes the value.
class TargetCellChangeTest : public InCalculator<MainWindowTest> {
protected:
    // Column A an input column holding 1; field B current.
    void InputColumnAThenFieldB()
    {
        ASSERT_FALSE(form->TableControlBtn->isHidden());
        QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
        TypeGridCell(0, 2, QStringLiteral("1"));
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
        QTest::mouseClick(form->NextBtn, Qt::LeftButton);
        ASSERT_EQ(form->CurrentField, 1);
    }
    void Key(Qt::Key key)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClick(form->FormulaAEdit, key);
    }
};

TEST_F(TargetCellChangeTest, TheCellNamedBeforeIsEmptied)
{
    struct Row {
        const char* name;
        std::vector<Qt::Key> edit; // keys from the start of "aR3=2*3"
        int newRow;                // grid row of the new target, 0 for none
    };
    const Row rows[] = {
        {"a digit added to the row", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_4}, 35},
        {"the prefix deleted", {Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Delete}, 0},
    };
    InputColumnAThenFieldB();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        form->FormulaAEdit->setFocus();
        form->FormulaAEdit->selectAll();
        Type(QStringLiteral("aR3=2*3"));
        ASSERT_EQ(Cell(0, 4), "6");
        ASSERT_EQ(form->Grid().value(0, 4), 6.0);
        Key(Qt::Key_Home);
        for (Qt::Key k : row.edit)
            Key(k);
        EXPECT_EQ(form->ResultLabels[1]->text().toStdString(), "6");
        EXPECT_EQ(Cell(0, 4), "");
        EXPECT_EQ(form->Grid().value(0, 4), 0.0);
        if (row.newRow > 0) {
            EXPECT_EQ(Cell(0, row.newRow), "6");
            EXPECT_EQ(form->Grid().value(0, row.newRow), 6.0);
        }
        EXPECT_EQ(Cell(0, 2), "1") << "the column's own data stays";
    }
}

// A field that leaves the table while the chart window plots it. The window
// closes at the change of the formula; when it shows again before the change
// is done (its show waits in the queue), the field is taken off it: as a
// curve, its curve and check box go; as the X column, the whole plot goes
// and the window closes.
class ChartAfterFieldChangeTest : public SheetNoticeTest<CalculatorWindowTest> {
protected:
    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }
    void Prior() { QTest::mouseClick(form->PriorBtn, Qt::LeftButton); }
    QCheckBox* Check(int c) { return ChartWindow->ColumnChecks[static_cast<std::size_t>(c)]; }
    ChartSeries* Series(int c) { return ChartWindow->XYChart->series(c); }

    // A typed as 1 to 5 in the table, B = A*2, C = A*A; the chart made from
    // field `x`; then field B current.
    void ChartOfThreeColumns(int x)
    {
        QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
        for (int r = 2; r <= 6; ++r) {
            TypeGridCell(0, r, QString::number(r - 1));
            QTest::keyClick(form->CellEditor ? form->CellEditor : form->TableGrid, Qt::Key_Return);
        }
        Next();
        Type(QStringLiteral("A*2"));
        Next();
        Type(QStringLiteral("A*A"));
        ASSERT_EQ(form->Grid().cell(2, 6), "25");
        while (form->CurrentField > x)
            Prior();
        ASSERT_FALSE(form->ChartBtn->isHidden());
        QTest::mouseClick(form->ChartBtn, Qt::LeftButton);
        ASSERT_NE(ChartWindow, nullptr);
        ASSERT_EQ(ChartWindow->WindowShown, 1);
        ASSERT_EQ(ChartWindow->XColumnIndex, x);
        while (form->CurrentField < 1)
            Next();
        while (form->CurrentField > 1)
            Prior();
    }
    // Field B made a single value, the chart window's show waiting meanwhile.
    void TypeSevenIntoB()
    {
        QMetaObject::invokeMethod(ChartWindow, "show", Qt::QueuedConnection);
        form->FormulaAEdit->setFocus();
        form->FormulaAEdit->selectAll();
        QTest::keyClick(form->FormulaAEdit, Qt::Key_7);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 0);
        ASSERT_EQ(form->ResultLabels[1]->text().toStdString(), "7");
    }
};

TEST_F(ChartAfterFieldChangeTest, ACurveOfAFieldLeavingTheTableIsTakenOff)
{
    ChartOfThreeColumns(0);
    ASSERT_TRUE(Check(1)->isEnabled());
    ASSERT_TRUE(Check(2)->isEnabled());
    TypeSevenIntoB();
    ASSERT_EQ(ChartWindow->WindowShown, 1) << "the window showed again";
    EXPECT_FALSE(Check(1)->isChecked());
    EXPECT_FALSE(Check(1)->isEnabled());
    EXPECT_EQ(Series(1)->count(), 0);
    EXPECT_TRUE(Check(2)->isEnabled()) << "the other curve stays to choose";
    EXPECT_EQ(ChartWindow->XColumnIndex, 0);
}

TEST_F(ChartAfterFieldChangeTest, AnXColumnLeavingTheTableTakesThePlotAway)
{
    ChartOfThreeColumns(1);
    ASSERT_TRUE(Check(2)->isEnabled());
    TypeSevenIntoB();
    EXPECT_EQ(ChartWindow->WindowShown, 0);
    EXPECT_FALSE(ChartWindow->isVisible());
    EXPECT_EQ(ChartWindow->XColumnIndex, -1);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Check(k)->isEnabled());
        EXPECT_EQ(Series(k)->count(), 0);
    }
}

} // namespace
} // namespace numexa::test
