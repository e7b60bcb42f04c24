// The display labels' real font: the layout that measures each character once
// gives the same labels as measuring every grown text whole, in the standard
// and in the bold formula font.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <random>

#include "app/MainForm.h"
#include "formula/FormulaDisplay.h"
#include "formula/FormulaFontAdvances.h"
#include "support/MainWindowTest.h"
#include "support/PrefixFormulaLayout.h"

namespace numexa::test {
namespace {

class FormulaFontAdvancesTest : public CalculatorWindowTest {};

TEST_F(FormulaFontAdvancesTest, CharacterByCharacterLayoutEqualsPrefixMeasuringInTheDisplayFont)
{
    // The starting style is not assumed. The check in the loop expects this style in the first
    // pass and its opposite after the click.
    const bool boldAtStart = form->FormulaLabels[0]->font().bold();
    for (bool switched : {false, true}) {
        if (switched)
            QTest::mouseClick(form->FontBtn, Qt::LeftButton);
        const QFont labelFont = form->FormulaLabels[0]->font();
        SCOPED_TRACE(labelFont.key().toStdString());
        ASSERT_EQ(labelFont.bold(), switched != boldAtStart);
        // The reference measurement: the whole text at once, in the label font at the given size.
        // fromLatin1 turns each byte into one character, so both ways of measuring see the same
        // characters.
        const TextWidthFn whole = [&](int size, const std::string& t) {
            return QFontMetrics(DisplayLabelFont(labelFont, size))
                .horizontalAdvance(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
        };
        // Built anew in each pass from the font just read, so no advance of the standard font can
        // serve the bold one. The lambda below holds it by reference and must not outlive it.
        DisplayCharAdvances advances(labelFont);
        const CharAdvanceFn each = [&](int size, unsigned char previous, unsigned char ch) {
            return advances(size, previous, ch);
        };
        // Fixed seeds make a failing text come up again in the next run; the two fonts get
        // different sequences.
        std::mt19937 rng(switched ? 7 : 11);
        // The first 580 texts use the size argument 60, the last 20 use 300. Even passes take the
        // calculator mode 0, which drops blanks, and odd ones mode 9, which keeps them.
        for (int n = 0; n < 600; ++n) {
            const std::string text = RandomFormulaText(rng, n < 580 ? 60 : 300);
            const int mode = n % 2 == 0 ? 0 : 9;
            SCOPED_TRACE(text);
            const FormulaLayout a = LayoutFormula(text, mode, each);
            const FormulaLayout b = LayoutFormulaByPrefixes(text, mode, whole);
            EXPECT_EQ(a.texts, b.texts);
            EXPECT_EQ(a.widths, b.widths);
            EXPECT_EQ(a.widest, b.widest);
            EXPECT_EQ(a.fontSizes, b.fontSizes);
            EXPECT_EQ(a.tops, b.tops);
            EXPECT_EQ(a.shown, b.shown);
            EXPECT_EQ(a.depth, b.depth);
            // The expectations above do not stop the test, so one bad text shows all its
            // differences; the return then spares the output of the remaining texts.
            if (HasFailure())
                return;
        }
    }
}

} // namespace
} // namespace numexa::test
