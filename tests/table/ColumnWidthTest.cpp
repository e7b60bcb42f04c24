// A column fitted to its widest text on the real window gets the width the
// font's own measure of each whole text gives, whether the text is a number
// (summed from the characters' advances where that is exact) or not.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <QTableView>

#include <string>
#include <vector>

#include "app/MainForm.h"
#include "platform/Latin1.h"
#include "support/MainWindowTest.h"
#include "table/GridModel.h"

namespace {

class ColumnWidthTest : public numexa::test::CalculatorWindowTest {};

TEST_F(ColumnWidthTest, FittedWidthIsTheWidestTextAsTheFontMeasuresIt)
{
    QTest::mouseClick(form->TableControlBtn, Qt::LeftButton);
    ASSERT_NE(form->TableGrid->model(), nullptr);
    struct Case {
        const char* name;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"numbers", {"1", "12.25", "-0.000123456789", "99999999999.9", "7"}},
        // Long enough for the characters' fractions of a pixel to add up.
        {"long numbers", {"1234567890123456789012345678901234567890.5", "-8888888888888888888888888888888888888888888888"}},
        {"each length", {"1", "11", "111", "1111", "11111", "111111", "1111111", "11111111", "111111111"}},
        {"exponents and commas", {"1.0E+15", "-2,5", "3.14159265359E-11", "1 000"}},
        {"letters and signs", {"AVAVAV", "Total", "WAWA.To", "45\xB0", "12.5%", "fi fl"}},
        {"mixed", {"2024/01/15-120000", "x1", "1.25", "Sum 12"}},
    };
    const QFontMetrics metrics(form->TableGrid->font());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        numexa::GridModel& grid = form->Grid();
        for (int r = 1; r < 40; ++r)
            grid.clearCell(3, r);
        int widest = 0;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            grid.setCell(3, 2 + static_cast<int>(i), c.texts[i]);
            widest = std::max(widest, metrics.horizontalAdvance(numexa::FromLatin1(c.texts[i])));
        }
        form->TableGrid->setColumnWidth(3, 1);
        form->FitColumnWidth(3, -1, 0);
        EXPECT_EQ(form->TableGrid->columnWidth(3), widest + 10);
        // One cell alone, as a typed cell is fitted.
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            form->TableGrid->setColumnWidth(3, 1);
            form->FitColumnWidth(3, 2 + static_cast<int>(i), 0);
            EXPECT_EQ(form->TableGrid->columnWidth(3),
                      metrics.horizontalAdvance(numexa::FromLatin1(c.texts[i])) + 10)
                << c.texts[i];
        }
    }
}

} // namespace
