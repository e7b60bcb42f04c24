// A cell found by the search is shown, not opened for typing: a key typed
// after the search changes no cell, whether the cell found is calculated or
// an input cell, on a large and on a low screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "support/GridCellSight.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace {

using numexa::test::HowCellTextCut;
using numexa::test::HowHidden;

class FoundCellTypingTest : public numexa::test::InCalculator<numexa::test::ScreenWindowTest> {};

TEST_P(FoundCellTypingTest, AKeyTypedAfterTheSearchLeavesTheFoundCell)
{
    // Column A holds 3 and 4, column B computes A*2.
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    TypeGridCell(0, 2, QStringLiteral("3"));
    TypeGridCell(0, 3, QStringLiteral("4"));
    Click(form->NextBtn);
    Type(QStringLiteral("A*2"));
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[1], 2);
    ASSERT_EQ(Cell(1, 2), "6");
    ASSERT_EQ(Cell(1, 3), "8");
    // The window widened for the table: its search tools show.
    ASSERT_FALSE(form->TablePanel->isHidden());
    for (const QWidget* w : {static_cast<const QWidget*>(form->SearchEdit), static_cast<const QWidget*>(form->FindBtn)})
        ASSERT_EQ(HowHidden(w), "");

    struct Case {
        const char* name;
        const char* search;
        int col, row;     // the cell found
        const char* text; // its text, which the typed key leaves
    };
    const Case cases[] = {
        {"a calculated cell", "8", 1, 3, "8"},
        {"an input cell", "4", 0, 3, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cell of A is chosen: it opens for typing.
        ClickGridCell(0, 2);
        ASSERT_EQ(form->GridCurrentColumn(), 0);
        ASSERT_NE(form->CellEditor, nullptr);

        form->SearchEdit->clear();
        Click(form->SearchEdit);
        QTest::keyClicks(form->SearchEdit, QString::fromLatin1(c.search));
        Click(form->FindBtn);
        ASSERT_EQ(form->GridCurrentColumn(), c.col);
        ASSERT_EQ(form->GridCurrentRow(), c.row);
        const QModelIndex found = form->TableGrid->model()->index(c.row, c.col);
        EXPECT_EQ(form->TableGrid->indexWidget(found), nullptr) << "the cell found opened for typing";

        // The user types on: the key goes where the keyboard is.
        QWidget* keys = QApplication::focusWidget();
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, '9');
        EXPECT_EQ(Cell(c.col, c.row), c.text);
        EXPECT_EQ(form->TableGrid->model()->index(c.row, c.col).data().toString().toStdString(), c.text);
        EXPECT_EQ(HowCellTextCut(form->TableGrid, c.col, c.row), "");
    }
    // The column still computes what it shows.
    EXPECT_EQ(form->Grid().value(1, 3), 8.0);
    EXPECT_EQ(form->Grid().value(0, 3), 4.0);
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, FoundCellTypingTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
