// The Series tool as the user drives it, on a large and on a low screen: the
// dialog counts the items the user asks for, however many rows the table
// has; the texts written show whole in the column, which widens for them;
// and a series longer than the table stops at its end with the message.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <string>

#include "app/MainForm.h"
#include "sheets/WorkingSheet.h"
#include "dialogs/YesNoOkMessForm.h"
#include "support/GridCellSight.h"
#include "support/CalculatorFixture.h"
#include "support/ScreenWindowTest.h"
#include "support/WidgetSight.h"
#include "table/GridModel.h"

namespace {

using numexa::test::HowCellTextCut;
using numexa::test::HowHidden;

struct SeriesInput {
    const char* increment;
    const char* first;
    const char* end;
    const char* prefix;
    const char* endText;
};

class SeriesDialogWindowTest : public numexa::test::InCalculator<numexa::test::ScreenWindowTest> {
protected:
    void TearDown() override
    {
        TYesNoOkMessForm::SetResponder({});
        ScreenWindowTest::TearDown();
    }
    static void TypeInto(QLineEdit* e, const char* text)
    {
        Click(e);
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    // Series, the dialog filled in key by key and answered by a click on Ok;
    // the count the dialog showed and whether it was seen whole.
    void RunSeries(const SeriesInput& in)
    {
        shownCount.clear();
        countSight = "not shown";
        TYesNoOkMessForm::SetResponder([this, in](TYesNoOkMessForm& d) {
            TypeInto(d.FirstItemEdit, in.first);
            TypeInto(d.LastItemEdit, in.end);
            TypeInto(d.EqdEdit, in.increment);
            TypeInto(d.PrefixEdit, in.prefix);
            TypeInto(d.EndStrEdit, in.endText);
            shownCount = d.NumItemsEdit->text().toStdString();
            countSight = HowHidden(d.NumItemsEdit);
            if (countSight.empty() &&
                d.NumItemsEdit->fontMetrics().horizontalAdvance(d.NumItemsEdit->text()) >
                    d.NumItemsEdit->contentsRect().width())
                countSight = "the count is cut by its box";
            Click(d.OkBtn);
        });
        Click(form->IASBtn);
    }

    std::string shownCount;
    std::string countSight;
};

TEST_P(SeriesDialogWindowTest, SeriesTextsShowWholeInTheirColumn)
{
    struct Case {
        const char* name;
        SeriesInput input;
        std::vector<std::string> texts; // rows 2 on
    };
    const Case cases[] = {
        {"a prefix with two-digit items", {"1", "1", "12", "2016/", ""},
         {"2016/1", "2016/2", "2016/3", "2016/4", "2016/5", "2016/6", "2016/7", "2016/8", "2016/9", "2016/10",
          "2016/11", "2016/12"}},
        {"an end text", {"0.5", "1", "2.5", "No.", " kg"}, {"No.1 kg", "No.1.5 kg", "No.2 kg", "No.2.5 kg"}},
        {"long numbers", {"-1111111", "0", "-4444444", "", " m"}, {"0 m", "-1111111 m", "-2222222 m", "-3333333 m", "-4444444 m"}},
    };
    int col = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each series goes into a column of its own, the next field's.
        if (col > 0)
            Click(form->NextBtn);
        ASSERT_EQ(form->CurrentField, col);
        Click(form->TableControlBtn);
        ASSERT_EQ(CalcSheetHeader.ColumnKinds[col], 1);
        RunSeries(c.input);
        ASSERT_FALSE(form->TablePanel->isHidden());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const int row = 2 + static_cast<int>(i);
            ASSERT_EQ(Cell(col, row), c.texts[i]);
            EXPECT_EQ(HowCellTextCut(form->TableGrid, col, row), "");
        }
        ++col;
    }
}

TEST_P(SeriesDialogWindowTest, TheDialogCountsEveryItemAndTheTableStopsAtItsEnd)
{
    Click(form->TableControlBtn);
    ASSERT_EQ(CalcSheetHeader.ColumnKinds[0], 1);
    RunSeries({"1", "1", "100000", "", ""});
    EXPECT_EQ(shownCount, "100000");
    EXPECT_EQ(countSight, "");

    // Rows 2 to MaxRows + 4 take items 1 to 8003; then the table is full.
    const int last = form->MaxRows + 4;
    EXPECT_EQ(Cell(0, 2), "1");
    EXPECT_EQ(Cell(0, last), std::to_string(last - 1));
    EXPECT_EQ(Cell(0, last + 1), "");
    EXPECT_NE(form->ErrorMemo->toPlainText().toStdString().find("Table grid contains maximum 8000 rows"),
              std::string::npos)
        << form->ErrorMemo->toPlainText().toStdString();
    EXPECT_EQ(HowCellTextCut(form->TableGrid, 0, last), "");
}

INSTANTIATE_TEST_SUITE_P(TwoScreens, SeriesDialogWindowTest, ::testing::ValuesIn(numexa::test::kTriedScreens),
                         numexa::test::TriedScreenName);

} // namespace
