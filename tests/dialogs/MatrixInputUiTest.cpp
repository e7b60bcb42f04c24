// The matrix input on the real window: MTX, the size chooser, typing the
// cells, F7, OK with the determinant, the kept cells and the back key.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/MainForm.h"
#include "fitting/Determinant.h"
#include "formula/MatrixInput.h"
#include "formula/NumberText.h"
#include "platform/Widgets.h"
#include "sheets/WorkingSheet.h"
#include "table/GridModel.h"

namespace {

class MatrixInputUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DecimalCommaCount = 0;
        numexa::RestartRandomBelow();
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        ASSERT_EQ(form->CalcMode, 0);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { form.reset(); }

    void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void TypeFormula(const QString& text)
    {
        form->FormulaAEdit->setFocus();
        QTest::keyClicks(form->FormulaAEdit, text);
    }

    // Chooses a size in DimensionCombo as the user does (an item activated).
    void ChooseSize(int n)
    {
        QComboBox* combo = form->DimensionCombo;
        combo->setCurrentIndex(n - numexa::MinMatrixSize);
        emit combo->activated(combo->currentIndex());
    }

    // Types the cells of the grid row by row, each ended with Enter; the
    // cell editor opens on the current cell and takes the keys.
    void TypeCells(int n, const std::vector<std::string>& cells)
    {
        QTableWidget* grid = form->MtxGrid;
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= n; ++c) {
                grid->setFocus();
                grid->setCurrentCell(r, c);
                QWidget* target = QApplication::focusWidget();
                ASSERT_NE(target, nullptr);
                ASSERT_TRUE(target == grid || grid->isAncestorOf(target));
                QTest::keyClicks(target, QString::fromStdString(cells[static_cast<std::size_t>((r - 1) * n + c - 1)]));
                // The editor hands its text over in the event loop between
                // the press and the release of Enter.
                QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
            }
    }

    std::string GridCell(int r, int c) const
    {
        const QTableWidgetItem* item = form->MtxGrid->item(r, c);
        return item ? item->text().toStdString() : std::string();
    }
    std::string Result(int f) const { return form->ResultLabels[f]->text().toStdString(); }
    std::string Edit() const { return form->FormulaAEdit->text().toStdString(); }

    std::unique_ptr<TMainForm> form;
};

TEST_F(MatrixInputUiTest, DeterminantsOfTypedMatrices)
{
    Click(form->MatrixBtn);
    ASSERT_FALSE(form->MatrixPanel->isHidden());
    EXPECT_EQ(form->DimensionCombo->currentText(), QStringLiteral("3"));
    EXPECT_EQ(form->MtxGrid->rowCount(), 4);
    EXPECT_EQ(form->MtxGrid->columnCount(), 4);
    EXPECT_EQ(form->MtxGrid->item(0, 0)->text(), QString::fromLatin1("N\xB0"));
    EXPECT_EQ(GridCell(0, 3), "3");
    EXPECT_EQ(GridCell(2, 0), "2");

    const std::vector<std::string> cells = {"2", "-1", "0", "1", "3", "2", "0", "1", "4"};
    TypeCells(3, cells);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(GridCell(1 + k / 3, 1 + k % 3), cells[k]);
    Click(form->MtxOkBtn);

    EXPECT_TRUE(form->MatrixPanel->isHidden());
    EXPECT_EQ(form->FieldValues[0], 24.0);
    EXPECT_EQ(Result(0), "24");
    EXPECT_EQ(Edit(), "3X3 Matrix");
    EXPECT_EQ(form->FormulaTexts[0], "3X3 Matrix");
    EXPECT_TRUE(form->FormulaAEdit->isReadOnly());
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 13);
    EXPECT_EQ(CalcSheetHeader.ColumnKinds[0], 0);
    // The cells are kept with the field, row by row from grid row 2.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(form->MtxDataKeepGrid->cell(0, 2 + k), cells[k]);
    EXPECT_TRUE(form->MtxDataKeepGrid->cell(0, 11).empty());

    // A later field uses the value by its letter.
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 1);
    TypeFormula(QStringLiteral("A*2"));
    EXPECT_EQ(Result(1), "48");

    // Field C: a 2-by-2 matrix; B follows nothing, A keeps its value.
    Click(form->NextBtn);
    ASSERT_EQ(form->CurrentField, 2);
    Click(form->MatrixBtn);
    ChooseSize(2);
    EXPECT_EQ(form->MtxGrid->rowCount(), 3);
    TypeCells(2, {"1", "2", "3", "4"});
    Click(form->MtxOkBtn);
    EXPECT_EQ(form->FieldValues[2], -2.0);
    EXPECT_EQ(Result(2), "-2");
    EXPECT_EQ(Edit(), "2X2 Matrix");
    EXPECT_EQ(CalcSheetHeader.DataKinds[2], 12);
    EXPECT_EQ(form->FieldValues[0], 24.0);
}

TEST_F(MatrixInputUiTest, AKeptMatrixComesBackAndTheSizeChooserLaysTheGridOut)
{
    Click(form->MatrixBtn);
    TypeCells(3, {"1", "0", "0", "0", "2", "0", "0", "0", "3"});
    Click(form->MtxOkBtn);
    ASSERT_EQ(form->FieldValues[0], 6.0);

    // MTX on the matrix field shows the kept cells at the kept size.
    Click(form->MatrixBtn);
    ASSERT_FALSE(form->MatrixPanel->isHidden());
    EXPECT_EQ(form->DimensionCombo->currentText(), QStringLiteral("3"));
    EXPECT_EQ(GridCell(2, 2), "2");
    // Its own size again keeps the cells.
    ChooseSize(3);
    EXPECT_EQ(GridCell(3, 3), "3");
    // Another size empties them.
    ChooseSize(4);
    EXPECT_EQ(form->MtxGrid->rowCount(), 5);
    EXPECT_TRUE(GridCell(1, 1).empty());
    // Back to the field's own size: the grid is laid out at that size again
    // with the kept cells, so OK reads exactly the matrix the chooser shows.
    ChooseSize(3);
    EXPECT_EQ(form->MtxGrid->rowCount(), 4);
    EXPECT_EQ(GridCell(1, 1), "1");
    EXPECT_EQ(GridCell(3, 3), "3");
    Click(form->MtxOkBtn);
    EXPECT_EQ(form->FieldValues[0], 6.0);
    EXPECT_EQ(Edit(), "3X3 Matrix");

    // Cancel leaves the field alone.
    Click(form->MatrixBtn);
    ChooseSize(2);
    Click(form->MtxCancelBtn);
    EXPECT_TRUE(form->MatrixPanel->isHidden());
    EXPECT_EQ(form->FieldValues[0], 6.0);
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 13);
    EXPECT_TRUE(form->FormulaAEdit->isReadOnly());
}

TEST_F(MatrixInputUiTest, ACellThatIsNoNumberOnlyDisablesOk)
{
    Click(form->MatrixBtn);
    ChooseSize(2);
    TypeCells(2, {"1", "x", "3", "4"});
    Click(form->MtxOkBtn);
    EXPECT_FALSE(form->MtxOkBtn->isEnabled());
    EXPECT_FALSE(form->MatrixPanel->isHidden());
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 255);
    EXPECT_TRUE(form->FormulaTexts[0].empty());
    EXPECT_EQ(Result(0), "?");

    // Entering the grid again enables it; an empty cell refuses as well.
    form->MtxGrid->setFocus();
    EXPECT_TRUE(form->MtxOkBtn->isEnabled());
    form->MtxGrid->item(1, 2)->setText(QString());
    Click(form->MtxOkBtn);
    EXPECT_FALSE(form->MtxOkBtn->isEnabled());
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 255);
}

TEST_F(MatrixInputUiTest, MtxDoesNothingOnAFieldWithAnExpression)
{
    TypeFormula(QStringLiteral("2+3"));
    Click(form->MatrixBtn);
    EXPECT_TRUE(form->MatrixPanel->isHidden());
    EXPECT_EQ(form->FieldValues[0], 5.0);
}

TEST_F(MatrixInputUiTest, F7FillsAndNineByNineMovesTheProgressBar)
{
    Click(form->MatrixBtn);
    ChooseSize(9);
    form->MtxGrid->setFocus();
    QTest::keyClick(form->MtxGrid, Qt::Key_F7);
    std::vector<double> m;
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const std::string text = GridCell(r, c);
            ASSERT_TRUE(numexa::IsNumberText(text)) << r << "," << c << ": " << text;
            m.push_back(numexa::TextToNumber(text));
        }
    Click(form->MtxOkBtn);

    EXPECT_EQ(form->ProgressBar1->maximum(), 3665 * 50); // (9! / 99) * 50
    EXPECT_EQ(form->ProgressBar1->minimum(), 0);
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    EXPECT_EQ(form->DeterminantSteps, 1 + 181440); // 9! / 2 two-by-two determinants
    EXPECT_EQ(form->FieldValues[0], numexa::Determinant(9, m.data()));
    EXPECT_NEAR(form->FieldValues[0], numexa::DeterminantLU(9, m.data()), 1e-9 * std::pow(3.0, 9));
    EXPECT_EQ(Edit(), "9X9 Matrix");
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 19);
    EXPECT_EQ(form->MtxDataKeepGrid->cell(0, 2 + 80), GridCell(9, 9));
}

TEST_F(MatrixInputUiTest, TheWindowKeepsProcessingMessagesWhileALargeDeterminantRuns)
{
    Click(form->MatrixBtn);
    ChooseSize(11);
    form->MtxGrid->setFocus();
    QTest::keyClick(form->MtxGrid, Qt::Key_F7);

    // A timer fires only when messages are processed: while the expansion of
    // 11! / 2 two-by-two determinants runs, it sees the bar shown and moving.
    int firedWhileShown = 0;
    int highestSeen = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (form->ProgressBar1->isHidden())
            return;
        ++firedWhileShown;
        highestSeen = std::max(highestSeen, form->ProgressBar1->value());
    });
    timer.start();
    Click(form->MtxOkBtn);
    timer.stop();

    EXPECT_GT(firedWhileShown, 0);
    EXPECT_GT(highestSeen, 2);
    EXPECT_LE(highestSeen, form->ProgressBar1->maximum());
    EXPECT_EQ(form->DeterminantSteps, 1 + 19958400); // 11! / 2
    EXPECT_TRUE(form->ProgressBar1->isHidden());
    EXPECT_EQ(Edit(), "11X11 Matrix");
}

TEST_F(MatrixInputUiTest, BackKeyClearsAMatrixField)
{
    Click(form->MatrixBtn);
    ChooseSize(2);
    TypeCells(2, {"1", "2", "3", "4"});
    Click(form->MtxOkBtn);
    ASSERT_EQ(CalcSheetHeader.DataKinds[0], 12);

    // In a demonstration mode the back key leaves the matrix alone.
    form->CalcMode = 3;
    Click(form->BackBtn);
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 12);
    EXPECT_EQ(Edit(), "2X2 Matrix");
    EXPECT_EQ(form->FieldValues[0], -2.0);
    EXPECT_TRUE(form->ColManagePanel->isHidden());

    form->CalcMode = 0;
    Click(form->BackBtn);
    EXPECT_EQ(Edit(), "");
    EXPECT_FALSE(form->FormulaAEdit->isReadOnly());
    EXPECT_EQ(CalcSheetHeader.DataKinds[0], 255);
    EXPECT_TRUE(form->FormulaTexts[0].empty());
    EXPECT_EQ(form->FieldValues[0], 0.0);
    EXPECT_EQ(Result(0), "?");
    EXPECT_EQ(form->MtxDataKeepGrid->lastNonEmptyRow(0, 2), -1);

    // The field takes an expression again, and MTX starts a new matrix.
    TypeFormula(QStringLiteral("7"));
    EXPECT_EQ(Result(0), "7");
    Click(form->BackBtn);
    EXPECT_EQ(Edit(), "");
    Click(form->MatrixBtn);
    EXPECT_EQ(form->DimensionCombo->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(GridCell(1, 1).empty());
}

} // namespace
