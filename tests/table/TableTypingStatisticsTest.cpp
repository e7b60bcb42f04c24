// Typing, deleting and pasting into a table of 8000 rows with the statistics
// boxes on, through the real window: after each change the value holders, the
// boxes, the buttons and every statistics row must be what a full
// recomputation on a grid that kept nothing gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <random>
#include <string>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "platform/Latin1.h"
#include "sheets/WorkingSheet.h"
#include "support/MainWindowTest.h"
#include "support/SanitizedBuild.h"
#include "table/ColumnStatistics.h"
#include "table/GridModel.h"

namespace {

using numexa::GridModel;

// Fewer changes under the sanitizers, which run the same code many times slower.
constexpr int kChanges = numexa::test::kSanitizedBuild ? 100 : 250;

class TableTypingStatisticsTest : public numexa::test::CalculatorWindowTest {
protected:
    GridModel& Grid() { return form->Grid(); }

    // Column A holds 8000 numbers, B = A*2 and C = B+1 follow; the Sum,
    // Mean and Max boxes of A are checked.
    void FillTable()
    {
        QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
        form->LastFieldIndex = 2;
        form->CurrentField = 0;
        CalcSheetHeader.ColumnKinds[0] = 1;
        CalcSheetHeader.DataKinds[0] = 0;
        if (form->FormulaTexts[0].empty())
            form->FormulaTexts[0] = "Column-A-Control";
        GridModel& grid = Grid();
        for (int row = 2; row < 2 + form->MaxRows; ++row) {
            grid.setCell(0, row, std::to_string(row % 97 + 1) + "." + std::to_string(row % 4));
            double v = 0;
            form->ParseCellValue(0, row, v);
        }
        form->FormulaTexts[1] = "A*2";
        form->FormulaTexts[2] = "B+1";
        form->RecalculateFields(1, 2, -1);
        form->UpdateColumnStatistics(0);
        for (QCheckBox* box : {form->SumCheckBox, form->MeanCheckBox, form->MaxCheckBox})
            QTest::mouseClick(box, Qt::LeftButton);
    }

    void TypeCell(int row, const std::string& text)
    {
        form->SetGridCurrentCell(0, row, true);
        form->TableGridKeyDown(Qt::Key_5, {});
        Grid().setCell(0, row, text);
        form->TableGridKeyUp(Qt::Key_5, {});
    }

    void DeleteBlock(int top, int bottom)
    {
        QTableView* view = form->TableGrid;
        form->SetGridCurrentCell(0, top, true);
        view->selectionModel()->select(QItemSelection(view->model()->index(top, 0), view->model()->index(bottom, 0)),
                                       QItemSelectionModel::ClearAndSelect);
        form->TableGridKeyUp(Qt::Key_Delete, {});
    }

    void Paste(int row, const std::string& lines)
    {
        form->SetGridCurrentCell(0, row, true);
        QApplication::clipboard()->setText(numexa::FromLatin1(lines));
        form->PasteClick();
    }

    // A grid with only the texts and values of the window's: emptied, so
    // nothing it kept is left, and written again.
    GridModel& FreshCopy()
    {
        const GridModel& g = Grid();
        if (!fresh)
            fresh = std::make_unique<GridModel>(g.maxRows());
        fresh->clearAll();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < g.rowCount(); ++r) {
                if (!g.cell(c, r).empty())
                    fresh->setCell(c, r, g.cell(c, r));
                fresh->setValue(c, r, g.value(c, r));
            }
        return *fresh;
    }
    std::unique_ptr<GridModel> fresh;

    void ExpectAsRecomputed()
    {
        GridModel& copy = FreshCopy();
        numexa::TCalcSheetHeaderRec header = CalcSheetHeader;
        numexa::NumberDisplay limits;
        limits.smallLimit = form->SmallLimit;
        limits.largeLimit = form->LargeLimit;
        limits.calcMode = form->CalcMode;
        const int saved = DecimalCommaCount;
        for (int col : {1, 2, 0}) {
            int decimals = 0;
            std::uint8_t exponent = 0;
            const numexa::ColumnStatisticsResult res =
                numexa::ComputeColumnStatistics(copy, header, col, col == 0, limits, decimals, exponent);
            // The full pass rewrites the rows; the window's must be those already.
            for (int r = 0; r < copy.rowCount(); ++r)
                ASSERT_EQ(Grid().cell(col, r), copy.cell(col, r)) << "column " << col << " row " << r;
            if (col != 0)
                continue;
            EXPECT_EQ(CalcSheetHeader.DataKinds[0], header.DataKinds[0]);
            for (int id = 0; id < numexa::StatisticCount; ++id) {
                EXPECT_EQ(numexa::ToLatin1(form->StatisticHolders[id]->text()), res.texts[id]) << id;
                EXPECT_EQ(form->StatisticBoxes[id]->isChecked(), res.labelsMet[id]) << id;
            }
            if (res.panel.setButtons) {
                EXPECT_EQ(form->FormatBtn->isEnabled(), res.panel.formatEnabled);
                EXPECT_EQ(form->IASBtn->isEnabled(), res.panel.seriesEnabled);
                EXPECT_EQ(form->ChartBtn->isEnabled(), res.panel.chartEnabled);
            }
            EXPECT_EQ(form->ColManagePanel->isHidden(), !res.panel.show);
        }
        DecimalCommaCount = saved;
    }
};

TEST_F(TableTypingStatisticsTest, EveryStatisticsTextMatchesAFullRecomputationAfterEachChange)
{
    FillTable();
    ASSERT_EQ(Grid().cell(0, 8004), "Sum " + numexa::ToLatin1(form->ColSumEdit->text()));
    ExpectAsRecomputed();

    std::mt19937 gen(8000);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    const char* const texts[] = {"1.5", "-3", "2,25", "1E+3", "0.125", "7", "abc", "2pi", "e", "45\xB0", "-0"};
    auto text = [&] { return std::string(texts[pick(static_cast<int>(std::size(texts)))]); };
    // Most changes at the data's end and around the statistics rows under it,
    // where the rows move, appear and go; some anywhere.
    auto row = [&] { return pick(4) == 0 ? 2 + pick(8000) : 7985 + pick(35); };
    for (int step = 0; step < kChanges; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        const int what = pick(10);
        if (what < 7) {
            const int r = row();
            TypeCell(r, pick(8) == 0 ? std::string() : text());
        } else if (what < 9) {
            const int top = row();
            DeleteBlock(top, std::min(top + 1 + pick(6), GridModel::FirstDataRow + form->MaxRows - 1));
        } else {
            std::string lines;
            for (int k = 1 + pick(4); k > 0; --k)
                lines += text() + "\r\n";
            Paste(row(), lines);
        }
        ExpectAsRecomputed();
        if (HasFailure())
            return;
    }
}

} // namespace
