// Search and replace in the table, and the shapes over the grid, on the real
// window.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/MessageBox.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"
#include "table/GridShapes.h"

namespace {

// Collects the texts of message boxes in `notices` and replies with `answer`, which is read at
// each call, so a test can change the reply midway. The responder is set before the base SetUp and
// put back after the base TearDown, so messages raised during either are caught too. It captures
// this and therefore must not stay installed once the fixture is gone.
class ShapesSearchTest : public numexa::test::CalculatorWindowTest {
protected:
    void SetUp() override
    {
        previous = numexa::SetMessageResponder([this](const numexa::MessageRequest& r) {
            notices.push_back(r.text.toStdString());
            return answer;
        });
        CalculatorWindowTest::SetUp();
        // SetCurrent dereferences the model; a fatal failure in SetUp keeps the test body from
        // running without one.
        ASSERT_NE(form->TableGrid->model(), nullptr);
    }
    void TearDown() override
    {
        CalculatorWindowTest::TearDown();
        numexa::SetMessageResponder(previous);
    }
    void SetCurrent(int col, int row)
    {
        // The model's index takes the row first, the reverse of this helper and of grid.cell.
        form->TableGrid->setCurrentIndex(form->TableGrid->model()->index(row, col));
    }
    std::pair<int, int> Current() const
    {
        // Gives {-1, -1} when the table has no current cell.
        const QModelIndex i = form->TableGrid->currentIndex();
        return {i.column(), i.row()};
    }

    numexa::MessageResponder previous;
    std::vector<std::string> notices;
    numexa::MessageAnswer answer = numexa::MessageAnswer::Ok;
};

TEST_F(ShapesSearchTest, SearchFindsTheNextCellAndReportsWhatItCannotFind)
{
    numexa::GridModel& grid = form->Grid();
    grid.setCell(3, 3, "xabcx");
    grid.setCell(5, 3, "abc");
    grid.setCell(0, 4, "ABC");

    form->FindBtnClick();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Search string box is empty !");

    form->SearchEdit->setText(QStringLiteral("abc"));
    // The current cell contains "abc" itself, yet the search goes on from the cell after it and
    // stops at column 5.
    SetCurrent(3, 3);
    form->FindBtnClick();
    EXPECT_EQ(Current(), std::make_pair(5, 3));

    form->FindBtnClick(); // "ABC" does not match: case counts
    EXPECT_EQ(Current(), std::make_pair(5, 3));
    // A failed search writes to the error panel and leaves the current cell where it was; it does
    // not return to the match in column 3 either.
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "Search string:\n   \nabc\n   \nnot found");
}

TEST_F(ShapesSearchTest, ReplaceGoesTheWayOfATypedCell)
{
    // Column A is set up as an input column (kind 1) and B as a calculated one (kind 2) with A*2,
    // so that a replacement in A has something to recalculate.
    CalcSheetHeader.ColumnKinds[0] = 1;
    CalcSheetHeader.DataKinds[0] = 0;
    form->FormulaTexts[0] = "Column-A-Control";
    numexa::GridModel& grid = form->Grid();
    grid.setCell(0, 2, "1X");
    grid.setCell(0, 3, "2X");
    form->CurrentField = 1;
    form->LastFieldIndex = 1;
    form->FormulaTexts[1] = "A*2";
    CalcSheetHeader.ColumnKinds[1] = 2;

    form->SearchEdit->setText(QStringLiteral("X"));
    form->ReplaceEdit->setText(QStringLiteral("5"));
    SetCurrent(0, 2);
    // Unlike the search, a replacement begins with the current cell itself. The left button
    // changes that one cell: "1X" becomes "15", and B follows with 15 * 2 = 30.
    form->ReplaceBtnMouseUp(false);
    EXPECT_EQ(grid.cell(0, 2), "15");
    EXPECT_EQ(grid.value(0, 2), 15.0);
    EXPECT_EQ(grid.cell(1, 2), "30");   // the later calculated column follows
    EXPECT_FALSE(grid.cell(16, 2).empty());
    EXPECT_EQ(grid.cell(0, 3), "2X");

    // The right button replaces every later cell, but never a calculated one.
    form->ReplaceBtnMouseUp(true);
    EXPECT_EQ(grid.cell(0, 3), "25");
    EXPECT_EQ(grid.cell(1, 3), "50");
    form->SearchEdit->setText(QStringLiteral("0"));
    form->ReplaceEdit->setText(QStringLiteral("9"));
    SetCurrent(0, 2);
    // "30" and "50" in column B both contain the "0" searched for and lie in reach of the start
    // cell, but calculated cells are passed over.
    form->ReplaceBtnMouseUp(true);
    EXPECT_EQ(grid.cell(1, 2), "30");
    EXPECT_EQ(grid.cell(1, 3), "50");

    // An empty replacement asks first; Cancel changes nothing.
    grid.setCell(0, 5, "7Y");
    form->SearchEdit->setText(QStringLiteral("Y"));
    form->ReplaceEdit->clear();
    answer = numexa::MessageAnswer::Cancel;
    SetCurrent(0, 5);
    form->ReplaceBtnMouseUp(false);
    EXPECT_EQ(notices.back(), "Replace with box is empty. The string found will be deleted!");
    EXPECT_EQ(grid.cell(0, 5), "7Y");
}

TEST_F(ShapesSearchTest, AtMostSevenShapes)
{
    for (int i = 0; i < 7; ++i)
        form->DrawBtnClick();
    EXPECT_EQ(CalcSheetHeader.ShapeCount, 7);
    EXPECT_EQ(form->CurrentShape, 6);
    EXPECT_TRUE(form->GpriorBtn->isEnabled());
    EXPECT_FALSE(form->GnextBtn->isEnabled());
    EXPECT_FALSE(form->ClearGBtn->isHidden());
    // This is a mark and not a count: it is still 1 after seven shapes.
    EXPECT_EQ(form->ShapesChanged, 1);
    form->DrawBtnClick();
    EXPECT_EQ(CalcSheetHeader.ShapeCount, 7);
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "At most 7 objects can be drawn.");

    // Clear drops the last shape drawn; the one before becomes current.
    form->CurrentShape = 0;
    form->ClearGBtnClick();
    EXPECT_EQ(CalcSheetHeader.ShapeCount, 6);
    EXPECT_EQ(form->CurrentShape, 5);
    for (int i = 0; i < 6; ++i)
        form->ClearGBtnClick();
    EXPECT_EQ(CalcSheetHeader.ShapeCount, 0);
    EXPECT_TRUE(form->ClearGBtn->isHidden());
}

TEST_F(ShapesSearchTest, EdgeRulesStopWhereThePartSays)
{
    // A local record is enough, because the edge functions work on the header passed to them and
    // not on the global CalcSheetHeader.
    numexa::TCalcSheetHeaderRec h;
    h.ShapeCount = 1;
    h.ShapeKinds[0] = 0;
    h.ShapeLeft[0] = 10;
    h.ShapeRight[0] = 13;
    h.ShapeTop[0] = 40;
    h.ShapeBottom[0] = 44;
    EXPECT_FALSE(numexa::EdgeMoveAllowed(h, 0, 0, 500, 30)); // right edge left: left + 3 >= right
    h.ShapeRight[0] = 14;
    // Both sides now measure 4 (10 to 14 and 40 to 44), which leaves edge 3 room for one step;
    // after MoveEdge the same step is refused.
    EXPECT_TRUE(numexa::EdgeMoveAllowed(h, 0, 3, 500, 30));
    numexa::MoveEdge(h, 0, 3);
    EXPECT_FALSE(numexa::EdgeMoveAllowed(h, 0, 3, 500, 30));
    EXPECT_TRUE(numexa::EdgeMoveAllowed(h, 0, 5, 500, 30)); // bottom down: never stops
    h.ShapeKinds[0] = 2;                                    // a line
    // A line may be turned over: its right end can pass its left one at 10 and is stopped only at
    // 0.
    h.ShapeRight[0] = 1;
    EXPECT_TRUE(numexa::EdgeMoveAllowed(h, 0, 0, 500, 30));
    h.ShapeRight[0] = 0;
    EXPECT_FALSE(numexa::EdgeMoveAllowed(h, 0, 0, 500, 30));
    // The first step is followed by a long pause, the next by a short one, and by step 200 the
    // pause is down to 3 ms.
    EXPECT_EQ(numexa::EdgeStepPauseMs(1), 550);
    EXPECT_EQ(numexa::EdgeStepPauseMs(2), 49);
    EXPECT_EQ(numexa::EdgeStepPauseMs(200), 3);

    // Scrolling by k rows draws the shape k rows higher, its top held below the heading.
    h.ShapeKinds[0] = 0;
    h.ShapeAnchorRows[0] = 20;
    h.ShapeTop[0] = 100;
    h.ShapeBottom[0] = 200;
    // Top row 22 is 2 rows past the anchor row 20, so the shape moves up by 2 * 18 = 36: 100
    // becomes 64 and 200 becomes 164.
    auto g = numexa::ShapeOnScreen(h, 0, 22, 18, 30);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->y1, 64);
    EXPECT_EQ(g->y2, 164);
    // Seven rows make 126, which would put the top at -26; it is held at heading + 2 = 32 instead.
    g = numexa::ShapeOnScreen(h, 0, 27, 18, 30);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->y1, 32);
    EXPECT_TRUE(numexa::ShapeOnScreen(h, 0, 29, 18, 30));  // its bottom at 38, below heading + 4
    EXPECT_FALSE(numexa::ShapeOnScreen(h, 0, 30, 18, 30)); // its bottom at 20: not drawn
}

} // namespace
