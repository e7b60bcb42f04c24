// The grid's mouse selection on the real main window: drags along the
// heading select whole columns, a heading click makes a table column's field
// current, clicks and drags over the cells switch the editing on and off, a
// press at a heading border sizes a column, and the cell selection shows its
// notices in the error panel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridCellDelegate.h"
#include "table/GridModel.h"

namespace {

const char* const kF4Hint = "If you want to start selecting the table data, type F4 key to stop the editing";
const char* const kNoteHint = "Write in the first row a note for the column data.";

class TableMouseTest : public numexa::test::CalculatorWindowTest {
protected:
    QTableView* Table() const { return form->TableGrid; }
    QHeaderView* Heading() const { return form->TableGrid->horizontalHeader(); }
    QWidget* HeadingArea() const { return Heading()->viewport(); }
    QWidget* Cells() const { return form->TableGrid->viewport(); }
    std::string Memo() const { return form->ErrorMemo->toPlainText().toStdString(); }
    bool ErrorPanelShown() const { return !form->MessControlPanel->isHidden(); }
    QRect Selection() const { return numexa::GridSelectionRect(form->TableGrid); }

    void Next() { QTest::mouseClick(form->NextBtn, Qt::LeftButton); }
    void Prior() { QTest::mouseClick(form->PriorBtn, Qt::LeftButton); }
    void Activate() { QTest::mouseClick(form->TableControlBtn, Qt::LeftButton); }

    // The fields A (formula 1), B (input column), C (formula 2) and D (input
    // column), with field A current again; column B holds 3 cells, D 5, and
    // column K one cell in row 25, below a gap of 18 empty rows.
    void BuildFourFields()
    {
        Type(QStringLiteral("1"));
        Next();
        Activate();
        Next();
        Type(QStringLiteral("2"));
        Next();
        Activate();
        ASSERT_EQ(form->CurrentField, 3);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 1);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[3], 1);
        for (int i = 0; i < 3; ++i)
            Prior();
        ASSERT_EQ(form->CurrentField, 0);
        for (int r = 2; r <= 4; ++r)
            form->Grid().setCell(1, r, std::to_string(r));
        for (int r = 2; r <= 6; ++r)
            form->Grid().setCell(3, r, std::to_string(10 * r));
        form->Grid().setCell(10, 25, "far");
        // Room for all the columns beside the calculator.
        form->resize(1800, form->height());
        PaintGrid();
    }

    // The grid paints its cells (which records the column borders).
    void PaintGrid()
    {
        QApplication::processEvents();
        Cells()->repaint();
        HeadingArea()->repaint();
    }

    QPoint HeadingPoint(int col, int dx = 0) const
    {
        const int x = Heading()->sectionViewportPosition(col) + Heading()->sectionSize(col) / 2;
        return QPoint(x + dx, HeadingArea()->height() / 2);
    }
    QPoint CellPoint(int col, int row) const
    {
        const QModelIndex index = Table()->model()->index(row, col);
        Table()->scrollTo(index);
        return Table()->visualRect(index).center();
    }

    // The pointer comes to rest at pos without a button: two moves (QTest
    // only moves the system cursor for it). After a scroll the first move
    // over the grid only repaints it.
    static void Hover(QWidget* w, QPoint pos)
    {
        for (int i = 0; i < 2; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &move);
        }
    }

    // Press at `from`, `moves` moves with the left button held spread evenly
    // towards `to` (the last one at `to`), release at the last point.
    static void Drag(QWidget* w, QPoint from, QPoint to, int moves)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QPoint at = from;
        for (int i = 1; i <= moves; ++i) {
            at = from + (to - from) * i / moves;
            QTest::mouseMove(w, at);
        }
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    }

    // A click on a cell as the user makes it (on its editor when one is open there).
    void ClickCell(int col, int row)
    {
        const QPoint p = CellPoint(col, row);
        if (QWidget* editor = Table()->indexWidget(Table()->model()->index(row, col)); editor && editor->isVisible())
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
        else
            QTest::mouseClick(Cells(), Qt::LeftButton, {}, p);
    }
};

TEST_F(TableMouseTest, ADragAlongTheHeadingSelectsWholeColumns)
{
    BuildFourFields();
    // Press on heading B, moves over C to D, release on D: while dragging the
    // selection reaches the last row of column D's data, at the release the
    // last row of the whole table, and D's field becomes current.
    Hover(HeadingArea(), HeadingPoint(1));
    QTest::mousePress(HeadingArea(), Qt::LeftButton, {}, HeadingPoint(1));
    const QPoint path[] = {HeadingPoint(1, 3), HeadingPoint(1, 6), HeadingPoint(2, -3), HeadingPoint(2),
                           HeadingPoint(2, 3), HeadingPoint(3, -6), HeadingPoint(3, -3), HeadingPoint(3)};
    for (const QPoint& p : path)
        QTest::mouseMove(HeadingArea(), p);
    EXPECT_EQ(Selection(), QRect(QPoint(1, 1), QPoint(3, 6)));
    EXPECT_EQ(form->CurrentField, 0); // no field follows the drag itself
    QTest::mouseRelease(HeadingArea(), Qt::LeftButton, {}, HeadingPoint(3));
    EXPECT_EQ(Selection(), QRect(QPoint(1, 1), QPoint(3, 25)));
    EXPECT_EQ(form->CurrentField, 3);
    EXPECT_EQ(form->GridCurrentColumn(), 3);
    EXPECT_EQ(form->GridCurrentRow(), 2);
    EXPECT_FALSE(form->CellEditingOn);

    // Leftwards from D to C, a field that is no table column: the columns are
    // selected, the current field stays, and the grid has the focus (for a copy).
    form->FormulaAEdit->setFocus();
    Hover(HeadingArea(), HeadingPoint(3));
    Drag(HeadingArea(), HeadingPoint(3), HeadingPoint(2), 8);
    EXPECT_EQ(Selection(), QRect(QPoint(2, 1), QPoint(3, 25)));
    EXPECT_EQ(form->CurrentField, 3);
    EXPECT_TRUE(Table()->hasFocus());

    // Fewer than 7 moves select nothing while dragging.
    Hover(HeadingArea(), HeadingPoint(1));
    QTest::mousePress(HeadingArea(), Qt::LeftButton, {}, HeadingPoint(1));
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(HeadingArea(), HeadingPoint(1, i % 2));
    EXPECT_EQ(Selection(), QRect(QPoint(2, 1), QPoint(3, 25)));
    QTest::mouseRelease(HeadingArea(), Qt::LeftButton, {}, HeadingPoint(1));
}

TEST_F(TableMouseTest, AHeadingClickMakesTheColumnsFieldCurrentOnItsNotesCell)
{
    BuildFourFields();
    struct Case {
        int column;
        int field;      // the current field afterwards
        int currentCol; // the grid's current cell afterwards (row 1)
        bool linked;    // the click made the notes cell current
    };
    // From A: Next three times to D; back to B by Prior; C is no table column.
    const Case cases[] = {{3, 3, 3, true}, {1, 1, 1, true}, {2, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Hover(HeadingArea(), HeadingPoint(c.column));
        QTest::mouseClick(HeadingArea(), Qt::LeftButton, {}, HeadingPoint(c.column));
        EXPECT_EQ(form->CurrentField, c.field);
        EXPECT_EQ(form->GridCurrentColumn(), c.currentCol);
        EXPECT_EQ(form->GridCurrentRow(), 1);
        // The notes cell takes the editor, and the note hints are shown; a
        // press on the heading alone leaves the editing off.
        EXPECT_EQ(form->CellEditingOn, c.linked);
        if (c.linked) {
            EXPECT_NE(form->CellEditor, nullptr);
            EXPECT_TRUE(ErrorPanelShown());
            EXPECT_EQ(Memo(), std::string(kNoteHint) + "\nThe first row is not used for the calculations.");
        }
    }
}

TEST_F(TableMouseTest, AClickPreparesTheCellAndALongDragSwitchesEditingOff)
{
    BuildFourFields();
    struct Case {
        int moves;
        bool editing;   // the editing afterwards
        bool range;     // a block of cells is selected
    };
    // The release after fewer than 4 moves is a click (the cell under it is
    // prepared); from 7 moves on the drag itself switches editing off.
    const Case cases[] = {{0, true, false}, {3, true, true}, {4, false, true}, {6, false, true}, {7, false, true},
                          {12, false, true}};
    int row = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        const QPoint from = CellPoint(1, row);
        const QPoint to = c.moves == 0 ? from : CellPoint(3, row + 2);
        QTest::mousePress(Cells(), Qt::LeftButton, {}, from);
        // The press links B's field and closes the editor for the drag.
        EXPECT_EQ(form->CurrentField, 1);
        EXPECT_FALSE(form->CellEditingOn);
        QPoint at = from;
        for (int i = 1; i <= c.moves; ++i) {
            at = from + (to - from) * i / c.moves;
            QTest::mouseMove(Cells(), at);
            if (i == 7) {
                EXPECT_FALSE(form->CellEditingOn);
            }
        }
        QTest::mouseRelease(Cells(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form->CellEditingOn, c.editing);
        if (c.editing) {
            EXPECT_NE(form->CellEditor, nullptr);
        }
        // The cells passed over link no field.
        EXPECT_EQ(form->CurrentField, 1);
        const QRect expected = c.range ? QRect(QPoint(1, row), QPoint(3, row + 2)) : QRect(1, row, 1, 1);
        EXPECT_EQ(Selection(), expected);
        row += 4;
    }
}

TEST_F(TableMouseTest, APressAtAHeadingBorderSizesTheColumnOnly)
{
    BuildFourFields();
    ClickCell(3, 4);
    ASSERT_EQ(form->CurrentField, 3);
    const QRect before = Selection();
    const int width = Table()->columnWidth(1);
    const QPoint border(Heading()->sectionViewportPosition(1) + Heading()->sectionSize(1) - 2,
                        HeadingArea()->height() / 2);
    Hover(HeadingArea(), border);
    Drag(HeadingArea(), border, border + QPoint(24, 0), 8);
    EXPECT_GT(Table()->columnWidth(1), width);
    EXPECT_EQ(Selection(), before);
    EXPECT_EQ(form->CurrentField, 3);
    EXPECT_EQ(form->GridCurrentColumn(), 3);

    // The pointer leaves the heading at a border straight into the cells: a
    // click there is still a click and opens the editor.
    PaintGrid();
    Hover(HeadingArea(), QPoint(Heading()->sectionViewportPosition(1) + Heading()->sectionSize(1) - 1, 2));
    ClickCell(1, 3);
    EXPECT_EQ(form->CurrentField, 1);
    EXPECT_TRUE(form->CellEditingOn);
    EXPECT_NE(form->CellEditor, nullptr);
}

TEST_F(TableMouseTest, TheSecondSelectionWithTheEditorOnInAFilledTableShowsTheF4Hint)
{
    BuildFourFields();
    // 15 non-empty cells in rows 2 to 29 (B 9, D 5, K 1): no selection counts.
    for (int r = 5; r <= 10; ++r)
        form->Grid().setCell(1, r, "x");
    ClickCell(3, 10);
    ClickCell(3, 11);
    EXPECT_EQ(form->DragSelectCount, 0);
    EXPECT_FALSE(ErrorPanelShown());

    // The 16th cell: the second counted selection shows the hint, once.
    form->Grid().setCell(1, 11, "x");
    ClickCell(3, 12);
    EXPECT_FALSE(ErrorPanelShown());
    ClickCell(3, 13);
    EXPECT_EQ(form->DragSelectCount, 2);
    EXPECT_TRUE(ErrorPanelShown());
    EXPECT_EQ(Memo(), std::string(kF4Hint) + "\nDrag cursor on the top label row to select all column data");
    // The next selection closes the notice, the later ones do not bring it back.
    for (int r = 14; r <= 17; ++r) {
        SCOPED_TRACE(r);
        ClickCell(3, r);
        EXPECT_FALSE(ErrorPanelShown());
    }
    EXPECT_EQ(form->DragSelectCount, 5);

    // The notes row shows its own hints.
    ClickCell(1, 1);
    EXPECT_TRUE(ErrorPanelShown());
    EXPECT_EQ(Memo().rfind(kNoteHint, 0), 0u) << Memo();
}

TEST_F(TableMouseTest, TheFieldLinkStopsAtAFieldThatCannotBeLeft)
{
    BuildFourFields();
    // Field C gets a result of "?": Next cannot leave it.
    Next();
    Next();
    ASSERT_EQ(form->CurrentField, 2);
    form->FormulaAEdit->setFocus();
    form->FormulaAEdit->selectAll();
    QTest::keyClicks(form->FormulaAEdit, QStringLiteral("1/0"));
    ASSERT_EQ(form->ResultLabels[2]->text(), QStringLiteral("?"));
    Prior();
    Prior();
    ASSERT_EQ(form->CurrentField, 0);

    // A click into column D steps Next from A: past B, then stuck at C.
    ClickCell(3, 4);
    EXPECT_EQ(form->CurrentField, 2);
    EXPECT_EQ(form->GridCurrentColumn(), 3);
    EXPECT_EQ(form->GridCurrentRow(), 4);
    // The heading click stops there too.
    Prior();
    Prior();
    ASSERT_EQ(form->CurrentField, 0);
    Hover(HeadingArea(), HeadingPoint(3));
    QTest::mouseClick(HeadingArea(), Qt::LeftButton, {}, HeadingPoint(3));
    EXPECT_EQ(form->CurrentField, 2);
}

} // namespace

namespace {

TEST_F(TableMouseTest, SelectingATargetCellKeepsItsNotice)
{
    Activate(); // A is an input column
    form->NextBtnClick();
    Type(QStringLiteral("aR3=5"));
    ASSERT_EQ(form->Grid().cell(0, 4), "5");
    form->MessControlPanelClick();

    // The selection event of a move onto the target cell (by the keyboard, say).
    form->TableGridSelectCell(0, 4);
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "This cell cantains the calculated data!");
    EXPECT_FALSE(form->CellEditingOn);

    // Another cell closes it again.
    form->TableGridSelectCell(0, 6);
    EXPECT_TRUE(form->MessControlPanel->isHidden());
}

} // namespace
