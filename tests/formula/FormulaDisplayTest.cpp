#include <gtest/gtest.h>

#include "formula/FormulaDisplay.h"
#include "support/PrefixFormulaLayout.h"

#include <random>

using namespace numexa;

namespace {

// A monospaced stand-in for the display font: every character is as wide as
// half its font size.
int FakeWidth(int fontSize, const std::string& text)
{
    return static_cast<int>(text.size()) * fontSize / 2;
}

// The same font as LayoutFormula measures it: half the font size per
// character, in 1/64 pixel.
std::int32_t FakeAdvance(int fontSize, unsigned char, unsigned char)
{
    return fontSize * 32;
}

std::string Trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return std::string();
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

TEST(FormulaDisplay, DepthAndPanelHeight)
{
    struct Case {
        const char* text;
        int depth;
        int panelHeight;
    };
    const Case cases[] = {
        {"1+2", 0, 28},      {"x<2>", 1, 28},         {"x<2><3>+1", 2, 28},
        {"2<3<2>>", 2, 28},  {"x<y<z<2>>>", 3, 31},   {"2.7<1.2>+1", 1, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FormulaLayout l = LayoutFormula(c.text, 0, FakeAdvance);
        EXPECT_EQ(l.depth, c.depth);
        EXPECT_EQ(l.panelHeight, c.panelHeight);
    }
}

TEST(FormulaDisplay, PlainTextLiesWholeOnTheBaseLine)
{
    const FormulaLayout l = LayoutFormula("sin(A) + 2", 0, FakeAdvance);
    EXPECT_EQ(l.texts[0], "sin(A)+2"); // blanks are dropped in the calculator
    EXPECT_EQ(l.fontSizes[0], 12);
    EXPECT_EQ(l.tops[0], 3);
    EXPECT_TRUE(l.shown[0]);
    EXPECT_FALSE(l.shown[1]);
    EXPECT_EQ(l.widest, FakeWidth(12, "sin(A)+2"));

    // The special modules keep the blanks.
    EXPECT_EQ(LayoutFormula("sin(A) + 2", 9, FakeAdvance).texts[0], "sin(A) + 2");
}

TEST(FormulaDisplay, ExponentsAreRaisedPastTheirBase)
{
    const FormulaLayout l = LayoutFormula("2.7<1.2>+1", 0, FakeAdvance);
    // Labels 0 to 2 with sizes 12, 10, 8 and tops 6, 1, -2.
    EXPECT_EQ(l.fontSizes[0], 12);
    EXPECT_EQ(l.fontSizes[1], 10);
    EXPECT_EQ(l.fontSizes[2], 8);
    EXPECT_EQ(l.tops[0], 6);
    EXPECT_EQ(l.tops[1], 1);
    EXPECT_EQ(l.tops[2], -2);
    EXPECT_EQ(Trimmed(l.texts[1]), "1.2");
    // The exponent starts past "2.7"; "+1" starts past the exponent.
    EXPECT_GE(FakeWidth(10, l.texts[1].substr(0, l.texts[1].find('1'))), FakeWidth(12, "2.7") - 1);
    const std::string base = l.texts[0];
    EXPECT_EQ(base.substr(0, 3), "2.7");
    EXPECT_EQ(Trimmed(base.substr(3)), "+1");
    EXPECT_GE(FakeWidth(12, base.substr(0, base.find('+'))), FakeWidth(10, l.texts[1]) - 1);
}

TEST(FormulaDisplay, ChainedExponentsClimbAndReturn)
{
    const FormulaLayout l = LayoutFormula("x<2><3>+1", 0, FakeAdvance);
    EXPECT_EQ(Trimmed(l.texts[1]), "2");
    EXPECT_EQ(Trimmed(l.texts[2]), "3");
    EXPECT_EQ(l.texts[0].substr(0, 1), "x");
    EXPECT_EQ(Trimmed(l.texts[0].substr(1)), "+1");

    EXPECT_EQ(DisplayFormulaText("x<a+1><2>", 0), "x<(a+1)><2>");
    EXPECT_EQ(DisplayFormulaText("x<12><2>", 0), "x<12><2>");
    EXPECT_EQ(DisplayFormulaText("x<(a+1)><2>", 0), "x<(a+1)><2>");
}

TEST(FormulaDisplay, DeepExponentsStayOnTheFourthLabel)
{
    const FormulaLayout l = LayoutFormula("2<3<4<5<6>>>>", 0, FakeAdvance);
    EXPECT_EQ(l.depth, 4);
    EXPECT_EQ(l.fontSizes[0], 14);
    EXPECT_EQ(l.fontSizes[3], 8);
    EXPECT_EQ(Trimmed(l.texts[3]), "5 <6>"); // written inline, each part after a blank
    EXPECT_FALSE(l.shown[4]);
}

TEST(FormulaDisplay, StrayClosingBracketStaysOnTheBaseLine)
{
    // A ">" that closes nothing cancels the "<" after it, so the text has no
    // depth and is drawn whole; inside an exponent it never leaves the labels.
    FormulaLayout l = LayoutFormula("2>3<2>", 0, FakeAdvance);
    EXPECT_EQ(l.depth, 0);
    EXPECT_EQ(l.texts[0], "2>3<2>");
    l = LayoutFormula("2<3>>4<5>", 0, FakeAdvance);
    EXPECT_EQ(Trimmed(l.texts[1]).front(), '3');
    EXPECT_EQ(Trimmed(l.texts[1]).back(), '5');
    EXPECT_NE(l.texts[0].find(">4"), std::string::npos);
}

namespace {

// A font with kerning: each character's advance depends on the one before,
// in sixty-fourths of a pixel that do not add up to whole pixels.
std::int32_t KernedAdvance(int fontSize, unsigned char previous, unsigned char ch)
{
    const std::int32_t base = fontSize * 29 + (ch * 37) % 83;
    const std::int32_t kern = previous == 0 ? 0 : static_cast<std::int32_t>((previous * 131 + ch * 17) % 41) - 20;
    return base + kern;
}

// The whole text's width in the same font, the way a font's metrics measure
// a string: the advances added, then rounded once.
int KernedWidth(int fontSize, const std::string& text)
{
    std::int64_t sum = 0;
    unsigned char previous = 0;
    for (char c : text) {
        const auto ch = static_cast<unsigned char>(c);
        sum += KernedAdvance(fontSize, previous, ch);
        previous = ch;
    }
    return AdvanceToPixels(sum);
}

void ExpectSameLayout(const FormulaLayout& a, const FormulaLayout& b)
{
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.panelHeight, b.panelHeight);
    EXPECT_EQ(a.widest, b.widest);
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.widths, b.widths);
    EXPECT_EQ(a.fontSizes, b.fontSizes);
    EXPECT_EQ(a.tops, b.tops);
    EXPECT_EQ(a.shown, b.shown);
}

} // namespace

TEST(FormulaDisplay, CharacterByCharacterLayoutEqualsPrefixMeasuring)
{
    std::mt19937 rng(20261227);
    for (int n = 0; n < 3000; ++n) {
        const std::string text = test::RandomFormulaText(rng, n < 2900 ? 40 : 400);
        const int mode = n % 3 == 0 ? 9 : 0;
        SCOPED_TRACE(text);
        ExpectSameLayout(LayoutFormula(text, mode, KernedAdvance), test::LayoutFormulaByPrefixes(text, mode, KernedWidth));
        if (HasFailure())
            return;
    }
}

TEST(FormulaDisplay, OnePassBracketingEqualsSearchingAgainAfterEachBracket)
{
    // Chains and stray brackets of every kind, among them exponents that share
    // their "<" or end right after another one's "<".
    const char* const pieces[] = {"x", "a", "1", "2.5", "+", "(", ")", "<", ">", "><", "<>", "<a+1>", "<12>",
                                  "<(b)>", "<<", ">>", ".", "y<2><3>"};
    std::mt19937 rng(4711);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int parts = static_cast<int>(rng() % 14);
        for (int p = 0; p < parts; ++p)
            text += pieces[rng() % std::size(pieces)];
        SCOPED_TRACE(text);
        ASSERT_EQ(DisplayFormulaText(text, 9), test::DisplayFormulaTextByRescans(text, 9));
    }
}
