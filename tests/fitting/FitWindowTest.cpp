// The fitting mode on the real main window: entering it, pasting and typing
// X, Y rows, the Fitting button, the F-ratio table and its cells, deleting a
// block, and a stored fit curve applied in a calculator field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "app/MainForm.h"
#include "fitting/FRatioTableModel.h"
#include "platform/Chart.h"
#include "platform/MessageBox.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

// Drives the real form with mouse, keyboard and clipboard, and records message boxes instead of
// showing them, so a test can count notices and read their text and caption. Cell helpers take
// column before row, the reverse of Qt's model index.
class FitWindowTest : public numexa::test::MainWindowTest {
protected:
    void SetUp() override
    {
        // The responder goes in before the base SetUp so that messages raised while the window is
        // built are recorded too, and no box waits for an answer.
        previous = numexa::SetMessageResponder([this](const numexa::MessageRequest& r) {
            notices.push_back(r.text.toStdString());
            captions.push_back(r.caption.toStdString());
            return numexa::MessageAnswer::Ok;
        });
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // Restored after the base TearDown, so messages sent during closing still reach the
        // recorder. It must be put back before the fixture dies, because the lambda holds this.
        numexa::SetMessageResponder(previous);
    }

    void EnterFitting()
    {
        form->FitRoutineBtnClick();
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        ASSERT_EQ(form->CalcMode, 8);
    }

    numexa::GridModel& Grid() { return form->Grid(); }
    std::string Cell(int col, int row) { return Grid().cell(col, row); }
    std::string Label(int field) { return form->ResultLabels[field]->text().toStdString(); }
    std::string FCell(int col, int row) { return form->FratioModel->text(col, row); }

    void ClickCell(int col, int row)
    {
        QTableView* grid = form->TableGrid;
        const QModelIndex index = grid->model()->index(row, col);
        // The cell has to be scrolled into view first, since a click at the visualRect of a cell
        // outside the viewport would miss it.
        grid->scrollTo(index);
        // An editor lying over the cell receives the mouse itself, so the click is sent to that
        // widget; a click on the viewport would bypass it.
        if (QWidget* editor = grid->indexWidget(index); editor && editor->isVisible()) {
            QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
            return;
        }
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // CellEditor can be null, and keys then go to the table itself.
    QWidget* KeyTarget() const { return form->CellEditor ? form->CellEditor : form->TableGrid; }
    void TypeCell(int col, int row, const QString& text)
    {
        ClickCell(col, row);
        // Checks that the click really moved the current cell; otherwise the keys would land in
        // another cell and the failure would show up far from its cause.
        ASSERT_EQ(form->GridCurrentRow(), row);
        ASSERT_EQ(form->GridCurrentColumn(), col);
        // Selecting the old text makes the first key replace it, so typing 8 over 7 gives 8 and
        // not 78.
        if (auto* line = qobject_cast<QLineEdit*>(form->CellEditor))
            line->selectAll();
        // KeyTarget is asked again for each character, so the typing follows an editor that is
        // opened or replaced between two keys.
        for (QChar ch : text)
            QTest::keyClick(KeyTarget(), ch.toLatin1());
    }
    void ClickFCell(int col, int row)
    {
        QTableView* f = form->FratioGrid;
        QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f->visualRect(f->model()->index(row, col)).center());
    }
    void Paste(const QString& text, int col, int row)
    {
        QApplication::clipboard()->setText(text);
        // The paste starts at the current cell, so col and row name the top left corner of the
        // pasted block.
        form->SetGridCurrentCell(col, row, true);
        form->PasteClick();
    }

    static bool IsStamp(const std::string& s)
    {
        // Checks the shape yyyy/mm/dd-hhmmss, 17 characters with anchors at both ends. It looks at
        // digits only and would accept a month of 99.
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d-\\d{6}$"));
        return stamp.match(QString::fromStdString(s)).hasMatch();
    }

    numexa::MessageResponder previous;
    std::vector<std::string> notices, captions;
};

} // namespace

TEST_F(FitWindowTest, SetUpShowsTheFittingLayout)
{
    EnterFitting();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Advanced polynomial curve fitting"));
    const char* headings[] = {"  i", "Xi", "Yi", "Y", "Yi-Y (residue)", "(Yi-Y)/Y (%)", "time"};
    // Grid row 1 holds the headings, so data starts at row 2 and the row number shown in column 0
    // is one less than the grid row.
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Cell(c, 1), headings[c]) << c;
    EXPECT_EQ(Cell(0, 2), "001");
    EXPECT_FALSE(form->FitBtn->isEnabled());
    EXPECT_FALSE(form->FratioGrid->isHidden());
    // The F-ratio table has its own heading row and column: column n stands for order n, and row m
    // + 1 for fitting mode m. Cell (1, 1) is therefore mode 0 with order 1, and row 8 is mode 7.
    EXPECT_EQ(FCell(0, 0), "Fitting-mode");
    EXPECT_EQ(FCell(5, 0), "Order-5");
    EXPECT_EQ(FCell(0, 1), "Y = f(X)");
    EXPECT_EQ(FCell(0, 8), "logX = f(logY)");
    // Field 0 holds the formula and fields 1 to 6 the coefficients C0 to C5, so a coefficient's
    // label index is its order plus one. Fields 7 and 8 take the two RMS values.
    EXPECT_EQ(form->FormulaTexts[1], "C0");
    EXPECT_EQ(form->FormulaTexts[8], "RMS of (Yi-Y)/Y (%)");
    EXPECT_EQ(Label(3), "?");
    EXPECT_EQ(form->LastFieldIndex, 8);
}

TEST_F(FitWindowTest, PasteFitAndPickAnotherCell)
{
    EnterFitting();
    // Tabs part the columns and line breaks the rows, so this fills X and Y of rows 2 to 6 with
    // the exact line Y = 2X.
    Paste(QStringLiteral("1\t2\n2\t4\n3\t6\n4\t8\n5\t10\n"), 1, 2);
    for (int r = 2; r <= 6; ++r) {
        SCOPED_TRACE(r);
        char number[8];
        std::snprintf(number, sizeof number, "%03d", r - 1);
        EXPECT_EQ(Cell(0, r), number);
        EXPECT_TRUE(IsStamp(Cell(6, r))) << Cell(6, r);
    }
    ASSERT_TRUE(form->FitBtn->isEnabled());

    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    // The points lie exactly on a line, which leaves practically no residue to divide by; the cell
    // then shows 999999.
    EXPECT_EQ(FCell(1, 1), "999999");
    EXPECT_FALSE(FCell(2, 1).empty());
    EXPECT_TRUE(FCell(3, 1).empty()); // order 3 needs 8 points
    // The fit chosen by the button is marked in the same column and row numbers that a click on
    // the F-ratio table uses, and its cell is drawn in red.
    EXPECT_EQ(form->Fit.SelectedColumn, 1);
    EXPECT_EQ(form->Fit.SelectedRow, 1);
    EXPECT_EQ(form->FratioModel->data(form->FratioModel->index(1, 1), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_EQ(form->FormulaTexts[0], "Y = C1*X+C0");
    // Field 2 is C1, the slope of Y = 2X; field 7 below is the RMS residue, which is zero to three
    // decimals.
    EXPECT_EQ(Label(2), "2");
    EXPECT_EQ(Label(7), "0.000");
    EXPECT_EQ(Cell(3, 4), "6.0000");
    EXPECT_EQ(Cell(4, 4), "0.000");
    EXPECT_TRUE(form->FileIDEdit->text().startsWith(QStringLiteral("FT")));
    // Series 0 is the drawn curve with its 102 points, and series 1 the five measured pairs.
    EXPECT_EQ(form->FitChart->series(0)->count(), 102);
    EXPECT_EQ(form->FitChart->series(1)->count(), 5);
    EXPECT_EQ(form->ResidueChart->series(1)->count(), 5);

    // Another cell shows that fit; an empty one cannot be chosen.
    ClickFCell(2, 1);
    EXPECT_EQ(form->FitHeader.FitOrder, 2);
    EXPECT_EQ(form->FormulaTexts[0], "Y = C2*X<2>+C1*X+C0");
    EXPECT_EQ(form->Fit.SelectedColumn, 2);
    // Order 4 has no F-ratio with five points, so the click must leave selection and formula at
    // order 2.
    ClickFCell(4, 1);
    EXPECT_EQ(form->Fit.SelectedColumn, 2);
    EXPECT_EQ(form->FormulaTexts[0], "Y = C2*X<2>+C1*X+C0");

    // A second paste discards the fit.
    Paste(QStringLiteral("6\t12\n"), 1, 7);
    EXPECT_TRUE(FCell(1, 1).empty());
    EXPECT_EQ(form->FormulaTexts[0], "");
    EXPECT_EQ(Label(2), "?");
    EXPECT_EQ(Cell(3, 4), "");
    EXPECT_EQ(Cell(0, 7), "006");
}

TEST_F(FitWindowTest, PasteOfTwoRowsLeavesFittingOff)
{
    EnterFitting();
    Paste(QStringLiteral("1\t2\n2\t4\n"), 1, 2);
    EXPECT_EQ(Cell(0, 3), "002");
    // Two rows are numbered like others but are too few; the button needs three pairs.
    EXPECT_FALSE(form->FitBtn->isEnabled());
}

TEST_F(FitWindowTest, TypedRowsAreFilteredNumberedAndStamped)
{
    EnterFitting();
    TypeCell(1, 2, QStringLiteral("1a"));
    EXPECT_EQ(Cell(1, 2), "1"); // the letter is taken out
    EXPECT_EQ(Cell(6, 2), ""); // no Y yet: no stamp
    // The second decimal point is dropped while the first stays. With both X and Y present, the
    // row now gets its time stamp.
    TypeCell(2, 2, QStringLiteral("2.5.")); 
    EXPECT_EQ(Cell(2, 2), "2.5");
    EXPECT_EQ(Cell(0, 2), "001");
    EXPECT_TRUE(IsStamp(Cell(6, 2)));
    TypeCell(1, 3, QStringLiteral("2"));
    // A leading minus sign must pass the same filter that removes letters.
    TypeCell(2, 3, QStringLiteral("-4"));
    EXPECT_EQ(Cell(2, 3), "-4");
    EXPECT_EQ(Cell(0, 3), "002");
    EXPECT_FALSE(form->FitBtn->isEnabled());
    TypeCell(1, 4, QStringLiteral("3"));
    TypeCell(2, 4, QStringLiteral("7"));
    EXPECT_TRUE(form->FitBtn->isEnabled()); // three pairs

    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    ASSERT_FALSE(FCell(1, 1).empty());
    ASSERT_FALSE(Cell(3, 2).empty());

    // Changing a Y cell discards the fit.
    TypeCell(2, 4, QStringLiteral("8"));
    EXPECT_TRUE(FCell(1, 1).empty());
    EXPECT_EQ(Cell(3, 2), "");
    EXPECT_EQ(Label(1), "?");
    EXPECT_EQ(form->FormulaTexts[0], "");

    // Deleting a block of X and Y empties it with its stamps.
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    ASSERT_FALSE(FCell(1, 1).empty());
    ClickCell(1, 3);
    QTest::keyClick(KeyTarget(), Qt::Key_F4);
    QAbstractItemModel* model = form->TableGrid->model();
    // The model index takes row before column, so this selects rows 3 and 4 in columns 1 and 2.
    // ClearAndSelect drops what was selected before.
    form->TableGrid->selectionModel()->select(QItemSelection(model->index(3, 1), model->index(4, 2)),
                                              QItemSelectionModel::ClearAndSelect);
    // Delete is sent to the table and not through KeyTarget, because a key that reached a cell
    // editor would edit one cell's text instead of emptying the block.
    form->TableGrid->setFocus();
    QTest::keyClick(form->TableGrid, Qt::Key_Delete);
    for (int r = 3; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(1, r), "");
        EXPECT_EQ(Cell(2, r), "");
        EXPECT_EQ(Cell(6, r), "");
    }
    // Row 2 lies outside the selection and keeps its data, while the fit is discarded because two
    // of its three pairs are gone.
    EXPECT_EQ(Cell(1, 2), "1");
    EXPECT_TRUE(FCell(1, 1).empty());
}

TEST_F(FitWindowTest, TooManyPairsAreRefused)
{
    EnterFitting();
    QString text;
    // 2511 rows is one more than the limit. The paste itself is accepted; the refusal comes with
    // the button, as a line in the error memo, and the F-ratio table stays empty.
    for (int i = 1; i <= 2511; ++i) text += QStringLiteral("%1\t%2\n").arg(i).arg(2 * i + 1);
    Paste(text, 1, 2);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->ErrorMemo->toPlainText().contains(QStringLiteral("At most 2510 data points for fitting")));
    EXPECT_TRUE(FCell(1, 1).empty());
}

TEST_F(FitWindowTest, StoredCurveInACalculatorField)
{
    QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
    ASSERT_EQ(form->CalcMode, 0);
    // Y = 3X + 1 fitted on X 2 .. 12.
    form->FitHeader.FitMode = 0;
    // Coefficients are stored from C0 upwards, so {1, 3} means 3X + 1.
    form->FitHeader.CurveCoefficients = {1, 3, 0, 0, 0, 0};
    form->FitHeader.FitXMin = 2;
    form->FitHeader.FitXMax = 12;
    form->FieldValues[0] = 4;
    // A field text beginning with FT stands for the stored curve. Its X comes from the field
    // before it, so field 1 becomes 3 * 4 + 1 = 13.
    form->FormulaTexts[1] = "FT2026/12/26-164500 line";
    form->EvaluateField(1);
    EXPECT_DOUBLE_EQ(form->FieldValues[1], 13.0);
    EXPECT_EQ(Label(1), "13.00000000");
    EXPECT_TRUE(notices.empty());

    // The accepted range reaches beyond the fitted X of 2 to 12, by 1.5 below and 2 above. Outside
    // it the user gets one notice, the label returns to a question mark and the old 13 is replaced
    // by 0, so no stale result remains.
    form->FieldValues[0] = 100; // outside 0.5 .. 14
    form->EvaluateField(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "X value is outside range of the polynomial fitting curve\r\nNo calculation!");
    EXPECT_EQ(captions[0], "");
    EXPECT_EQ(Label(1), "?");
    EXPECT_EQ(form->FieldValues[1], 0.0);

    // A falling inverse curve X = 20 - Y over Y 1 .. 10 is applied, not refused.
    form->FitHeader.FitMode = 4;
    form->FitHeader.CurveCoefficients = {20, -1, 0, 0, 0, 0};
    form->FitHeader.FitXMin = 10;
    form->FitHeader.FitXMax = 19;
    form->FitHeader.FitYMin = 1;
    form->FitHeader.FitYMax = 10;
    form->FieldValues[0] = 15;
    form->EvaluateField(1);
    // Still the one notice from the step before, so this evaluation raised none.
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_NEAR(form->FieldValues[1], 5.0, 1e-9);
}

TEST_F(FitWindowTest, LogBoxesFollowTheSmallestValue)
{
    EnterFitting();
    Paste(QStringLiteral("1\t2\n2\t4\n3\t6\n4\t8\n5\t10\n"), 1, 2);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    ASSERT_FALSE(form->XLogCheckBox->isHidden());
    QTest::mouseClick(form->XLogCheckBox, Qt::LeftButton);
    EXPECT_TRUE(form->XLogCheckBox->isChecked());
    EXPECT_TRUE(form->FitChart->bottomAxis().logarithmic());
    QTest::mouseClick(form->XLogCheckBox, Qt::LeftButton);
    EXPECT_FALSE(form->FitChart->bottomAxis().logarithmic());

    // Y with a 0: the box is hidden by the fit; a click on it anyway stays linear
    // when the smallest offset value is not above 0.
    Paste(QStringLiteral("1\t0\n2\t4\n3\t6\n4\t8\n5\t10\n"), 1, 2);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->YLogCheckBox->isHidden());
    // The pairs are stored as x, y in turn, which makes index 1 the y of the first point.
    form->Fit.FitPairs[1] = 0; // as if the offset had left the smallest y at 0
    // The box is hidden and cannot be clicked with the mouse. setChecked does not emit clicked, so
    // the handler is called directly afterwards, as a real click would do.
    form->YLogCheckBox->setChecked(true);
    form->YLogCheckBoxClick();
    EXPECT_FALSE(form->YLogCheckBox->isChecked());
    EXPECT_FALSE(form->FitChart->leftAxis().logarithmic());
}

TEST_F(FitWindowTest, ApplicationInputComputesYmFromTheShownFit)
{
    EnterFitting();
    Paste(QStringLiteral("10\t20\n20\t40\n30\t60\n40\t80\n50\t100\n"), 1, 2);
    QTest::mouseClick(form->FitBtn, Qt::LeftButton);
    ASSERT_EQ(form->FormulaTexts[0], "Y = C1*X+C0");
    form->ApplicationMode = 1; // the application view (its switch is its own step)

    // In the application view columns 9 to 12 are row number, Xm, Ym and time stamp. The shown fit
    // is Y = 2X, so 25 gives 50.
    TypeCell(10, 2, QStringLiteral("25"));
    EXPECT_EQ(Cell(11, 2), "50.00000000");
    EXPECT_EQ(Cell(9, 2), "001");
    EXPECT_TRUE(IsStamp(Cell(12, 2)));

    // X' from 0.85 times the first x' to 1.2 times the last: 8.5 .. 60.
    TypeCell(10, 3, QStringLiteral("60"));
    EXPECT_EQ(Cell(11, 3), "120.00000000");
    TypeCell(10, 4, QStringLiteral("8.4"));
    EXPECT_EQ(Cell(11, 4), "");
    EXPECT_EQ(Cell(12, 4), "");

    // A text gives message 12 and no Ym.
    TypeCell(10, 5, QStringLiteral("x"));
    EXPECT_EQ(Cell(11, 5), "");
    EXPECT_TRUE(form->ErrorMemo->toPlainText().contains(QStringLiteral("Data of text can not be used here !")));
}
