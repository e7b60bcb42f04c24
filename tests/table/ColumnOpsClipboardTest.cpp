// Arithmetical series, number formats and the clipboard on the real window,
// with the system clipboard of the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "app/MainForm.h"
#include "dialogs/YesNoOkMessForm.h"
#include "formula/NumberText.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

// Drives the calculator window as a user would, through button clicks, field edits and cell
// selection, then checks the grid's cells, the clipboard text and the message memo. Dialogs are
// answered by a responder callback, which has to be installed before the click that opens the
// dialog. Column kinds are read from the global CalcSheetHeader: 1 after the button makes an input
// column, 2 once a formula is entered. A column must have its kind before a series or a paste is
// tried on it.
class ColumnOpsClipboardTest : public numexa::test::CalculatorWindowTest {
protected:
    void TearDown() override
    {
        // The responder is set through the class, not through the window, so it is emptied here to
        // keep one test's answers from reaching the next.
        TYesNoOkMessForm::SetResponder({});
        CalculatorWindowTest::TearDown();
    }
    // Activates the current field's column as an input column, as the button does.
    void ActivateCurrentColumn() { QTest::mouseClick(form->TableControlBtn, Qt::LeftButton); }
    void SetCurrentCell(int col, int row)
    {
        // The model takes row before column, the reverse of this helper and of Cell().
        form->TableGrid->setCurrentIndex(form->TableGrid->model()->index(row, col));
    }
    std::string Cell(int col, int row) { return form->Grid().cell(col, row); }
};

TEST_F(ColumnOpsClipboardTest, SeriesFillsAnEmptyInputColumn)
{
    ActivateCurrentColumn();
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    SetCurrentCell(0, 2);
    TYesNoOkMessForm::SetResponder([](TYesNoOkMessForm& d) {
        EXPECT_EQ(d.DialogMode, 2);
        EXPECT_EQ(d.SeriesMaxItems, 8000);
        d.EqdEdit->setText(QStringLiteral("0.5"));
        d.FirstItemEdit->setText(QStringLiteral("1"));
        d.LastItemEdit->setText(QStringLiteral("2.5"));
        // Setting text from code raises no key event, so the key handler is called by hand, with
        // the last character of the entry as its key.
        d.EqdEditKeyUp(d.LastItemEdit, Qt::Key_5);
        d.PrefixEdit->setText(QStringLiteral("No."));
        d.EndStrEdit->setText(QStringLiteral(" kg"));
        d.OkBtnClick();
    });
    form->IASBtnClick();
    // From 1 to 2.5 in steps of 0.5 gives four items, in rows 2 to 5. The end value is included,
    // and row 6 must stay empty.
    const char* texts[] = {"No.1 kg", "No.1.5 kg", "No.2 kg", "No.2.5 kg"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Cell(0, 2 + i), texts[i]);
        EXPECT_FALSE(Cell(16, 2 + i).empty());
    }
    EXPECT_EQ(Cell(0, 6), "");

    // Texts around the numbers make a text column, whose cells read as 0 at
    // the classification; a plain series keeps its values.
    TYesNoOkMessForm::SetResponder([](TYesNoOkMessForm& d) {
        d.EqdEdit->setText(QStringLiteral("0.5"));
        d.FirstItemEdit->setText(QStringLiteral("1"));
        d.LastItemEdit->setText(QStringLiteral("2"));
        d.EqdEditKeyUp(d.LastItemEdit, Qt::Key_2);
        d.OkBtnClick();
    });
    // The activating button works on the current field, so the move to the second column has to
    // come first.
    form->NextBtnClick();
    ActivateCurrentColumn();
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 1);
    SetCurrentCell(1, 2);
    form->IASBtnClick();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cell(1, 2 + i), numexa::FormatNumber(1 + 0.5 * i, numexa::NumberDisplay{}));
        // Exact comparison is sound here, as 1, 1.5 and 2 have exact binary forms.
        EXPECT_EQ(form->Grid().value(1, 2 + i), 1 + 0.5 * i);
    }

    // Cancel writes nothing.
    TYesNoOkMessForm::SetResponder([](TYesNoOkMessForm& d) { d.CancelBtnClick(); });
    form->IASBtnClick();
    EXPECT_EQ(Cell(0, 6), "");
}

TEST_F(ColumnOpsClipboardTest, FormatRewritesTheColumnsNumbers)
{
    ActivateCurrentColumn();
    numexa::GridModel& grid = form->Grid();
    grid.setCell(0, 2, "1.23456");
    grid.setCell(0, 3, "word");
    form->RecalculateFields(0, 15, 2);
    TYesNoOkMessForm::SetResponder([](TYesNoOkMessForm& d) {
        EXPECT_EQ(d.DialogMode, 1);
        d.FixedDecimalsRadio->setChecked(true);
        // The entry is looked up by its text, so the test doesn't depend on the order of the list.
        d.NumDigitsCombo->setCurrentIndex(d.NumDigitsCombo->findText(QStringLiteral("3")));
        d.OkBtnClick();
    });
    form->FormatBtnClick();
    // Rounded, not cut off: 1.23456 to three places is 1.235.
    EXPECT_EQ(Cell(0, 2), "1.235");
    EXPECT_EQ(Cell(0, 3), "word");
}

TEST_F(ColumnOpsClipboardTest, CopySkipsUnusedColumnsAndATrailingStar)
{
    numexa::GridModel& grid = form->Grid();
    grid.setCell(3, 2, "d");
    grid.setCell(5, 2, "12.5*");
    grid.setCell(3, 3, "d2");
    // Rows 2 to 3 of columns 3 to 5, with column 4 wholly empty.
    const QItemSelection selection(form->TableGrid->model()->index(2, 3), form->TableGrid->model()->index(3, 5));
    form->TableGrid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    form->CopySelectionToClipboard();
    // Column 4 leaves no tab behind, while the blank cell of column 5 in the second row still
    // yields an empty field. The last row ends in a line break too.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "d\t12.5\r\nd2\t\r\n");
}

TEST_F(ColumnOpsClipboardTest, PasteGoesIntoInputColumnsOnly)
{
    ActivateCurrentColumn();         // A is an input column
    form->NextBtnClick();            // B
    form->FormulaAEdit->setText(QStringLiteral("A*10"));
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);

    QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
    SetCurrentCell(0, 5);
    form->PasteClick();
    EXPECT_EQ(Cell(0, 5), "1");
    EXPECT_EQ(Cell(0, 6), "3");
    // The 10 comes from A*10 with the pasted 1; the clipboard's own second field was 2.
    EXPECT_EQ(Cell(1, 5), "10"); // B is calculated, not pasted over
    EXPECT_EQ(Cell(1, 6), "30");
    EXPECT_FALSE(Cell(16, 5).empty());
    EXPECT_FALSE(Cell(16, 6).empty());

    // The stamp column takes nothing: message 18.
    SetCurrentCell(16, 8);
    // The clipboard still holds the earlier text, so the refusal comes from the target column and
    // not from a lack of data.
    form->PasteClick();
    EXPECT_EQ(form->ErrorMemo->toPlainText().toStdString(), "Only the inputted data columns can accept the paste data");
    EXPECT_EQ(Cell(16, 8), "");
}

} // namespace
