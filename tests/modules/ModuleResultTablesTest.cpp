// The result tables of the bank loan and the spectrum analysis as the user
// sees them on the tried screens, each reached through the main menu with
// clicks and keys: every text of the table's result columns is drawn whole
// in the font its cell is drawn with, inside its column, inside the grid's
// visible cells, and the grid inside every parent up to the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "formula/NumberText.h"
#include "support/ModuleRoadTest.h"
#include "support/WidgetSight.h"
#include "table/GridCellDelegate.h"
#include "table/GridModel.h"

namespace numexa::test {
namespace {

class ModuleResultTablesTest : public ModuleRoadTest {
public:
    using ModuleRoadTest::Enter;
    using ModuleRoadTest::form;
    using ModuleRoadTest::Click;

    void TypeAndReturn(const char* text)
    {
        Type(QString::fromLatin1(text));
        QTest::keyClick(form->FormulaAEdit, Qt::Key_Return);
        QApplication::processEvents();
    }

    // What hides the text of cell (col, row) from the user: its width in the
    // font the cell is drawn with against its column, the column against the
    // grid's visible cells, and the grid up to the window.
    std::string HowCellHidden(int col, int row) const
    {
        QTableView* grid = form->TableGrid;
        const std::string text = form->Grid().cell(col, row);
        const QModelIndex index = grid->model()->index(row, col);
        GridDrawState state;
        state.calcMode = form->CalcMode;
        state.applicationMode = form->ApplicationMode;
        state.bold = form->GboldCheck && form->GboldCheck->isChecked();
        const CellLook look = DecideCellLook(col, row, text, state, nullptr, grid->currentIndex().column(), false, false);
        QFont font = grid->font();
        if (look.redraw)
            font.setBold(look.bold);
        const std::string where = "cell (" + std::to_string(col) + ", " + std::to_string(row) + ") \"" + text + "\"";
        // The text stands 2 pixels right of the cell's corner.
        const int need = QFontMetrics(font).horizontalAdvance(QString::fromLatin1(text.c_str())) + 2;
        const QRect cell = grid->visualRect(index);
        if (need > cell.width())
            return where + " needs " + std::to_string(need) + " px in a column of " + std::to_string(cell.width());
        // Across: inside the visible cells as they stand. Down, a row below
        // them comes up as the user scrolls the table.
        if (cell.left() < 0 || cell.left() + need > grid->viewport()->width())
            return where + " lies outside the grid's visible cells at x " + std::to_string(cell.left()) + " (cells " +
                   std::to_string(grid->viewport()->width()) + " wide)";
        return HowHidden(grid->viewport());
    }
};

using Road = void (*)(ModuleResultTablesTest&);

void LoanSingleTermRoad(ModuleResultTablesTest& t)
{
    t.Enter(&TMainForm::BankLoanBtn);
    t.TypeAndReturn("10000");
    t.TypeAndReturn("12");
    t.TypeAndReturn("0.12");
    ASSERT_EQ(t.form->CurrentField, 4);
    ASSERT_EQ(t.form->Grid().cell(6, 1), "Capital rest");
}

void LoanTwoTermsRoad(ModuleResultTablesTest& t)
{
    LoanSingleTermRoad(t);
    if (::testing::Test::HasFatalFailure())
        return;
    t.Click(t.form->TwiDebitBtn);
    ASSERT_EQ(t.form->TwoTermLoan, 1);
    t.TypeAndReturn("500");
    t.TypeAndReturn("6");
    ASSERT_EQ(t.form->CurrentField, 8);
    ASSERT_EQ(t.form->Grid().cell(6, 1), "Month");
}

void SpectrumAnalysedRoad(ModuleResultTablesTest& t)
{
    t.Enter(&TMainForm::SpectrumBtn);
    RestartRandomBelow();
    t.Click(t.form->ClickMe);
    ASSERT_EQ(t.form->SpectrumPointCount, 512);
    t.Click(t.form->AnalysisBtn);
    ASSERT_EQ(t.form->Grid().cell(6, 2), "P1");
}

// The rows from the headings down to the last text of the columns (the
// month table, or the peaks with their area summary).
std::vector<int> RowsInUse(const GridModel& grid, const std::vector<int>& columns)
{
    int last = 1;
    for (int col : columns)
        last = std::max(last, grid.lastNonEmptyRow(col, 1));
    std::vector<int> rows;
    for (int row = 1; row <= last; ++row)
        rows.push_back(row);
    return rows;
}

TEST_P(ModuleResultTablesTest, EveryResultTextIsSeenWhole)
{
    struct Case {
        const char* name;
        Road road;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {"the single term's month table", LoanSingleTermRoad, {1, 3, 4, 5, 6}},
        {"the two terms' month table", LoanTwoTermsRoad, {6, 7, 8, 9, 10}},
        {"the spectrum's peaks and areas", SpectrumAnalysedRoad, {6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.road(*this);
        if (HasFatalFailure())
            return;
        QTest::qWait(5);
        if (const char* dir = std::getenv("NUMEXA_SCREENS_DIR"))
            form->grab().save(QStringLiteral("%1/%2-%3.png").arg(QString::fromLocal8Bit(dir),
                                                                 QString::number(&c - cases), QLatin1String(GetParam().name)));
        EXPECT_TRUE(Inside());
        for (int row : RowsInUse(form->Grid(), c.columns))
            for (int col : c.columns)
                if (!form->Grid().cell(col, row).empty())
                    EXPECT_EQ(HowCellHidden(col, row), "");
    }
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, ModuleResultTablesTest, ::testing::ValuesIn(kTriedScreens), TriedScreenName);

} // namespace
} // namespace numexa::test
