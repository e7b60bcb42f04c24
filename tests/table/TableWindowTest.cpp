// The data table on the real main window, driven as a user drives it: a
// field's column is activated, numbers are typed into its cells, a later
// field calculates from it, the statistics follow, and the check boxes write
// and remove their rows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QClipboard>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/RunClock.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"
#include "table/UpDownButton.h"

namespace {

class TableWindowTest : public numexa::test::CalculatorWindowTest {
protected:

    numexa::GridModel& Grid() { return form->Grid(); }
    std::string Cell(int col, int row) { return Grid().cell(col, row); }
    std::string Memo() const { return form->ErrorMemo->toPlainText().toStdString(); }
    std::string Holder(QLineEdit* e) const { return e->text().toStdString(); }

    void Activate() { QTest::mouseClick(form->TableControlBtn, Qt::LeftButton); }

    // A click on a cell of the grid, as the user makes it (on the cell's
    // editor when it is open there).
    void ClickCell(int col, int row)
    {
        QTableView* grid = form->TableGrid;
        const QModelIndex index = grid->model()->index(row, col);
        grid->scrollTo(index);
        if (QWidget* editor = grid->indexWidget(index); editor && editor->isVisible()) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
            return;
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // Where the keyboard goes: the open cell editor, else the grid.
    QWidget* KeyTarget() const
    {
        if (form->CellEditor)
            return form->CellEditor;
        return form->TableGrid;
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(KeyTarget(), key, modifiers); }

    void TypeKeys(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(KeyTarget(), ch.toLatin1());
    }

    // Clicks the cell and types its new text over the old one, key by key.
    void TypeCell(int col, int row, const QString& text)
    {
        ClickCell(col, row);
        ASSERT_EQ(form->GridCurrentRow(), row);
        ASSERT_EQ(form->GridCurrentColumn(), col);
        // Over the old text, as when the cell was entered.
        if (auto* line = qobject_cast<QLineEdit*>(form->CellEditor))
            line->selectAll();
        TypeKeys(text);
    }

    // Types the cells of a column from row 2 down, Enter after each.
    void TypeColumn(int col, const std::vector<QString>& texts)
    {
        ClickCell(col, 2);
        for (const QString& t : texts) {
            TypeKeys(t);
            Key(Qt::Key_Return);
        }
    }

    void TypeFormula(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }

    static bool IsStamp(const std::string& s)
    {
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d-\\d{6}$"));
        return stamp.match(QString::fromStdString(s)).hasMatch();
    }

    void SendMouseMove(QWidget* w, QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
};

TEST_F(TableWindowTest, AFreshLayoutShowsTheHeadings)
{
    const char* const letters = "ABCDEFGHIJKLMNOPQ";
    for (int c = 0; c < 17; ++c)
        EXPECT_EQ(Cell(c, 0), std::string(1, letters[c]));
    EXPECT_EQ(form->HeadingRowHeight(), 30);
    EXPECT_EQ(form->DefaultRowHeight(), 18);
    EXPECT_EQ(form->TableGrid->model()->rowCount(), 8020);
    EXPECT_EQ(form->TableGrid->model()->columnCount(), 17);
    // The heading row is the strip above the cells; the point under it is
    // row 0. The table gets its room when a column is activated.
    Activate();
    const QHeaderView* heading = form->TableGrid->horizontalHeader();
    EXPECT_FALSE(heading->isHidden());
    const QPoint inHeading(form->TableGrid->columnWidth(0) / 2, heading->geometry().center().y());
    EXPECT_EQ(form->GridCellAt(inHeading.x(), inHeading.y())[0], 0);
    EXPECT_EQ(form->GridCellAt(inHeading.x(), inHeading.y())[1], 0);
    const QRect notes = form->TableGrid->visualRect(form->TableGrid->model()->index(1, 0));
    const QPoint inNotes = form->TableGrid->viewport()->mapTo(form->TableGrid, notes.center());
    EXPECT_EQ(form->GridCellAt(inNotes.x(), inNotes.y())[1], 1);
    EXPECT_GT(form->BottomVisibleRow(), 2);
}

TEST_F(TableWindowTest, ActivatingAndTypingFeedsTheCalculatedColumnRowByRow)
{
    Activate();
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    EXPECT_EQ(form->FormulaTexts[0], "Column-A-Control");
    EXPECT_TRUE(form->FormulaAEdit->isReadOnly());
    EXPECT_FALSE(form->InputColumnLabels[0]->isHidden());
    EXPECT_EQ(Memo(), "Input column A data by the PC keyboard, copying from another Application (ctrl-c, ctrl-v), "
                      "or loading 1-8000 series as row number");
    EXPECT_EQ(Cell(16, 1), "Last modification time");

    // A second press is refused.
    form->MessControlPanelClick();
    Activate();
    EXPECT_NE(Memo().find("already been activated"), std::string::npos);

    TypeColumn(0, {"1", "2", "3"});
    for (int r = 2; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(0, r), std::to_string(r - 1));
        EXPECT_EQ(Grid().value(0, r), r - 1);
        EXPECT_TRUE(IsStamp(Cell(16, r))) << Cell(16, r);
    }
    EXPECT_EQ(Cell(16, 5), "");
    EXPECT_EQ(form->GridCurrentRow(), 5); // Enter moved down after each cell

    QTest::mouseClick(form->NextBtn, Qt::LeftButton);
    ASSERT_EQ(form->CurrentField, 1);
    TypeFormula(QStringLiteral("A*2"));
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    EXPECT_EQ(Cell(1, 2), "2");
    EXPECT_EQ(Cell(1, 3), "4");
    EXPECT_EQ(Cell(1, 4), "6");

    // Typing into A again: B follows in that row, and the field A is current again.
    TypeCell(0, 6, QStringLiteral("4"));
    EXPECT_EQ(form->CurrentField, 0);
    EXPECT_EQ(Cell(1, 6), "8");
    EXPECT_TRUE(IsStamp(Cell(16, 6)));
    // Changing a cell recalculates only its row.
    Grid().setCell(1, 3, "stale");
    TypeCell(0, 2, QStringLiteral("5"));
    EXPECT_EQ(Cell(1, 2), "10");
    EXPECT_EQ(Cell(1, 3), "stale");
    Grid().setCell(1, 3, "4");

    // Emptying a cell empties its row's calculated cell and its stamp.
    ClickCell(0, 6);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Cell(0, 6), "");
    EXPECT_EQ(Cell(1, 6), "");
    EXPECT_EQ(Cell(16, 6), "");

    // A calculated column cannot be typed in: a key gives message 21.
    ClickCell(1, 3);
    EXPECT_FALSE(form->CellEditingOn);
    EXPECT_EQ(form->CurrentField, 1);
    form->TableGrid->setFocus();
    QTest::keyClick(form->TableGrid, Qt::Key_X);
    EXPECT_EQ(Cell(1, 3), "4");
    EXPECT_NE(Memo().find("Calculated data can not be modified"), std::string::npos);
}

TEST_F(TableWindowTest, StatisticsOfTwoFourSixAndTheirRows)
{
    Activate();
    TypeColumn(0, {"2", "4", "6"});
    EXPECT_EQ(Holder(form->ColSumEdit), "12");
    EXPECT_EQ(Holder(form->ColMeanEdit), "4.00 (100%)");
    EXPECT_EQ(Holder(form->ColStdEdit), "2.00 (50.00%)");
    EXPECT_EQ(Holder(form->ColRmsEdit), "4.32");
    EXPECT_EQ(Holder(form->ColMinEdit), "2 (50.00%)");
    EXPECT_EQ(Holder(form->ColMaxEdit), "6 (150.00%)");
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 0);
    EXPECT_FALSE(form->ColManagePanel->isHidden());
    EXPECT_EQ(form->ColManagePanel->parentWidget(), static_cast<QWidget*>(form->FieldPanels[0]));
    for (QCheckBox* box : form->StatisticBoxes)
        EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(form->FormatBtn->isEnabled());
    EXPECT_FALSE(form->IASBtn->isEnabled());
    for (QLineEdit* holder : form->StatisticHolders)
        EXPECT_TRUE(holder->isHidden());

    // Checking a box writes its row from the third row under the data.
    QTest::mouseClick(form->SumCheckBox, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 7), "Sum 12");
    QTest::mouseClick(form->MeanCheckBox, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 8), "Mean 4.00 (100%)");
    // Unchecking removes only that row.
    QTest::mouseClick(form->SumCheckBox, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 7), "");
    EXPECT_EQ(Cell(0, 8), "Mean 4.00 (100%)");

    // New data refreshes the row; data right above the rows pushes them down.
    TypeCell(0, 5, QStringLiteral("8"));
    EXPECT_EQ(Cell(0, 8), "Mean 5.00 (100%)");
    TypeCell(0, 7, QStringLiteral("10"));
    EXPECT_EQ(Cell(0, 8), "");
    EXPECT_EQ(Cell(0, 10), "Mean 6.00 (100%)");
    EXPECT_TRUE(form->MeanCheckBox->isChecked());
    EXPECT_FALSE(form->SumCheckBox->isChecked());

    // A paste's own two key-ups are counted away; the next key is typing
    // again. The clipboard is emptied first, so what other tests left on it
    // pastes nothing.
    QApplication::clipboard()->clear();
    ClickCell(0, 6);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->ClipboardKey, 0);
    TypeKeys(QStringLiteral("2"));
    EXPECT_EQ(Holder(form->ColSumEdit), "32");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Holder(form->ColSumEdit), "30");

    // A statistics row cannot be typed in.
    ClickCell(0, 10);
    EXPECT_FALSE(form->CellEditingOn);

    // Resting on a box shows its figure after 0.2 s; leaving the zone hides it.
    form->HoverClock = numexa::RunClockMs() - 500;
    SendMouseMove(form->SumCheckBox, form->SumCheckBox->rect().center());
    EXPECT_FALSE(form->MessControlPanel->isHidden());
    EXPECT_EQ(Memo(), "Sum of column A data: \n30\n   \nCheck me to save it into the table");
    SendMouseMove(form->SumCheckBox, QPoint(0, 0));
    EXPECT_TRUE(form->MessControlPanel->isHidden());
    // Right after leaving the zone the hint waits.
    SendMouseMove(form->StdCheckBox, form->StdCheckBox->rect().center());
    EXPECT_TRUE(form->MessControlPanel->isHidden());
    form->HoverClock = numexa::RunClockMs() - 500;
    SendMouseMove(form->StdCheckBox, form->StdCheckBox->rect().center());
    EXPECT_EQ(Memo(), "Standard deviation of column A data: \n" + Holder(form->ColStdEdit) +
                          "\nCheck me to save it into the table");
}

TEST_F(TableWindowTest, MoreThanTwoCellsThatAreNoNumberMakeATextColumn)
{
    Activate();
    std::vector<QString> cells;
    for (int i = 1; i <= 8; ++i)
        cells.push_back(QString::number(i));
    cells.push_back(QStringLiteral("x"));
    cells.push_back(QStringLiteral("y"));
    TypeColumn(0, cells);
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 0); // 8 >= 10 - 2
    EXPECT_EQ(Holder(form->ColSumEdit), "36");
    QTest::mouseClick(form->SumCheckBox, Qt::LeftButton);
    EXPECT_EQ(Cell(0, 14), "Sum 36");

    TypeCell(0, 9, QStringLiteral("z")); // seven numbers in ten cells
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 1);
    EXPECT_EQ(Cell(0, 14), "");
    EXPECT_EQ(Holder(form->ColSumEdit), "");
    for (QCheckBox* box : form->StatisticBoxes)
        EXPECT_TRUE(box->isHidden());

    // P < 2: one number beside one text.
    ClickCell(0, 2);
    form->TableGrid->selectionModel()->select(
        QItemSelection(form->TableGrid->model()->index(4, 0), form->TableGrid->model()->index(11, 0)),
        QItemSelectionModel::ClearAndSelect);
    Key(Qt::Key_F4);
    form->TableGrid->setFocus();
    QTest::keyClick(form->TableGrid, Qt::Key_Delete);
    EXPECT_EQ(Cell(0, 2), "1");
    EXPECT_EQ(Cell(0, 3), "2");
    EXPECT_EQ(Cell(0, 11), "");
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 0);
    TypeCell(0, 3, QStringLiteral("w"));
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 1);
}

TEST_F(TableWindowTest, DeleteOverABlockEmptiesItAndTheStampsOfEmptiedRows)
{
    Activate();
    TypeColumn(0, {"1", "2", "3"});
    QTest::mouseClick(form->NextBtn, Qt::LeftButton);
    ASSERT_EQ(form->CurrentField, 1);
    Activate();
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 1);
    TypeColumn(1, {"10", "20", "30"});
    QTest::mouseClick(form->NextBtn, Qt::LeftButton);
    ASSERT_EQ(form->CurrentField, 2);
    TypeFormula(QStringLiteral("A+B"));
    EXPECT_EQ(Cell(2, 4), "33");

    // F4 ends the editing so that a block can be selected.
    ClickCell(0, 2);
    Key(Qt::Key_F4);
    EXPECT_FALSE(form->CellEditingOn);
    QAbstractItemModel* model = form->TableGrid->model();
    form->TableGrid->selectionModel()->select(QItemSelection(model->index(2, 0), model->index(3, 1)),
                                              QItemSelectionModel::ClearAndSelect);
    form->TableGrid->setFocus();
    QTest::keyClick(form->TableGrid, Qt::Key_Delete);
    for (int r = 2; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(0, r), "");
        EXPECT_EQ(Cell(1, r), "");
        EXPECT_EQ(Cell(2, r), "");
        EXPECT_EQ(Cell(16, r), "");
    }
    EXPECT_EQ(Cell(0, 4), "3");
    EXPECT_EQ(Cell(2, 4), "33");
    EXPECT_TRUE(IsStamp(Cell(16, 4)));
    EXPECT_EQ(Cell(16, 1), "Last modification time");
    EXPECT_EQ(form->GridCurrentRow(), 2);
    EXPECT_EQ(form->GridCurrentColumn(), 0);
    EXPECT_LE(form->TableGrid->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(TableWindowTest, CellsThatCannotBeTypedIn)
{
    Activate();
    // A note holding TIME makes a date-time column: its cells are not typed in.
    TypeCell(0, 1, QStringLiteral("TIME"));
    EXPECT_EQ(Cell(0, 1), "TIME");
    EXPECT_TRUE(IsStamp(Cell(16, 1)));
    ClickCell(0, 3);
    EXPECT_FALSE(form->CellEditingOn);
    ClickCell(0, 1);
    EXPECT_FALSE(form->CellEditingOn);

    // Emptying the note gives the stamp column its heading back.
    form->TableGrid->setFocus();
    Grid().clearCell(0, 1);
    form->KeyCell = {1, 0};
    form->EditTextBefore = "TIME";
    form->TableGridKeyUp(Qt::Key_Backspace, {});
    EXPECT_EQ(Cell(16, 1), "Last modification time");

    // The target cell of a field's formula.
    form->TargetColumns[3] = 0;
    form->TargetRows[3] = 4;
    form->MessControlPanelClick();
    ClickCell(0, 4);
    EXPECT_FALSE(form->CellEditingOn);
    EXPECT_EQ(Memo(), "This cell cantains the calculated data!");
    ClickCell(0, 5);
    EXPECT_TRUE(form->CellEditingOn);
    // The heading row cannot be edited; the stamp column keeps the editing as it was.
    form->PrepareCellEditing(0, 0);
    EXPECT_FALSE(form->CellEditingOn);
}

TEST_F(TableWindowTest, ClearColumnKeepsTheInputColumnAndTheStampHeading)
{
    Activate();
    TypeColumn(0, {"1", "2"});
    Grid().setCell(0, 40, "far below a gap");
    form->ClearColumn(0);
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 255);
    EXPECT_EQ(Cell(0, 2), "");
    EXPECT_EQ(Cell(0, 40), "");
    EXPECT_EQ(Cell(16, 2), "");
    EXPECT_EQ(Cell(16, 1), "Last modification time");
    EXPECT_EQ(form->FormulaAEdit->text().toStdString(), "A");
    EXPECT_TRUE(form->FormulaAEdit->isReadOnly());
    EXPECT_EQ(form->CountColumnData(0), 0);
}

TEST_F(TableWindowTest, RowHeightFontSizeAndBold)
{
    auto* rowHeight = static_cast<numexa::UpDownButton*>(form->Growheight);
    for (int i = 0; i < 30; ++i)
        QTest::mouseClick(rowHeight->downHalf(), Qt::LeftButton);
    EXPECT_EQ(form->DefaultRowHeight(), 3);
    EXPECT_EQ(form->TableGrid->horizontalHeader()->height(), 30);
    QTest::mouseClick(rowHeight->upHalf(), Qt::LeftButton);
    EXPECT_EQ(form->DefaultRowHeight(), 4);

    form->GboldCheck->setChecked(true);
    EXPECT_EQ(form->DefaultRowHeight(), 5);
    form->GboldCheck->setChecked(false);
    EXPECT_EQ(form->DefaultRowHeight(), 4);

    // The font steps fit each column to its longest text within the scan.
    Grid().setCell(3, 40, "12345678901");
    Grid().setCell(4, 53, "12345678901");
    const int before = form->TableGrid->columnWidth(4);
    auto* fontSize = static_cast<numexa::UpDownButton*>(form->Gfontsize);
    QTest::mouseClick(fontSize->downHalf(), Qt::LeftButton); // at its lowest: no step
    const int fontBefore = QFontInfo(form->TableGrid->font()).pointSize();
    QTest::mouseClick(fontSize->upHalf(), Qt::LeftButton);
    EXPECT_EQ(form->TableGrid->font().pointSize(), fontBefore + 2);
    EXPECT_EQ(form->TableGrid->columnWidth(3), form->GridTextWidth("12345678901") + 16);
    EXPECT_EQ(form->TableGrid->columnWidth(4), before);
}

TEST(UpDownButtonTest, StepsOnlyWithinItsRange)
{
    numexa::UpDownButton button;
    button.setRange(0, 2);
    std::vector<bool> steps;
    button.setStepHandler([&](bool up) { steps.push_back(up); });
    button.step(false);
    button.step(true);
    button.step(true);
    button.step(true);
    button.step(false);
    EXPECT_EQ(steps, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(button.position(), 1);
}

} // namespace
