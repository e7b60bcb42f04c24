#include <gtest/gtest.h>

#include "formula/KeypadRules.h"

using namespace numexa;

namespace {
CaretText At(const char* text)
{
    return CaretText{text, static_cast<int>(std::string(text).size())};
}
std::string TextOr(const std::optional<CaretText>& r, const char* none = "<none>")
{
    return r ? r->text : std::string(none);
}
} // namespace

TEST(KeypadRules, TokensAndSigns)
{
    EXPECT_EQ(TextOr(InsertTokenAtCaret(At("cos"), "sin")), "<none>");
    EXPECT_EQ(TextOr(InsertTokenAtCaret(At("2"), "sin")), "2sin");
    EXPECT_EQ(InsertAtCaret(At("cos"), "pi").text, "cospi");
    EXPECT_EQ(TextOr(InsertAfterDigit(At("30"), "\xB0")), "30\xB0");
    EXPECT_EQ(TextOr(InsertAfterDigit(At("30"), "%")), "30%");
    EXPECT_EQ(TextOr(InsertAfterDigit(At(""), "%")), "<none>");
    EXPECT_EQ(TextOr(InsertAfterDigit(At("(2)"), "\xB0")), "<none>");

    // In the middle of a text: "s" then caret then "n".
    const auto mid = InsertAtCaret(CaretText{"2+5", 1}, "*3");
    EXPECT_EQ(mid.text, "2*3+5");
    EXPECT_EQ(mid.caret, 3);
}

TEST(KeypadRules, DecimalPoint)
{
    struct Case {
        CaretText in;
        const char* finalText;
        int finalCaret;
        bool takenOut;
    };
    const Case cases[] = {
        {At("1.5"), "1.5", 3, true},   // a second point in one number
        {At("2+"), "2+", 2, true},     // after an operator
        {At(""), ".", 1, false},       // at the very start
        {At("A"), "A.", 2, false},     // after a field letter
        {At("12"), "12.", 3, false},
        {CaretText{"1.5", 1}, "1..5", 2, false}, // only the left side is looked at
        {At("1.5+2"), "1.5+2.", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.text);
        const DecimalPointResult r = InsertDecimalPoint(c.in);
        EXPECT_EQ(r.final.text, c.finalText);
        EXPECT_EQ(r.final.caret, c.finalCaret);
        EXPECT_EQ(r.takenOut, c.takenOut);
    }
}

TEST(KeypadRules, PowerAndRootCountUp)
{
    struct Case {
        const char* text;
        const char* power;
        const char* root;
    };
    const Case cases[] = {
        {"2", "2<2>", "2<1/2>"},
        {"2<2>", "2<3>", "2<2><1/2>"},
        {"x<9>", "x<10>", "x<9><1/2>"},
        {"x<12>", "x<13>", "x<12><1/2>"},
        {"9<1/2>", "9<1/2><2>", "9<1/3>"},
        {"(A+1)", "(A+1)<2>", "(A+1)<1/2>"},
        {"2+", "<none>", "<none>"},
        {"", "<none>", "<none>"},
        {"<1/2>", "<1/2><2>", "<1/2><1/2>"}, // its "/" stands at position 3: not counted up
        {"x<2147483647>", "<none>", "x<2147483647><1/2>"},
        {"x<99999999999>", "<none>", "x<99999999999><1/2>"},
        {"x<1/2147483647>", "x<1/2147483647><2>", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextOr(PowerKey(At(c.text))), c.power);
        EXPECT_EQ(TextOr(RootKey(At(c.text))), c.root);
    }
    // The caret goes behind the counted exponent; what followed it stays.
    const auto r = PowerKey(CaretText{"x<2>+1", 4});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "x<3>+1");
    EXPECT_EQ(r->caret, 4);
}

TEST(KeypadRules, LetterButtonsNameOnlyEarlierFields)
{
    EXPECT_TRUE(LetterButtonInserts(0, 3, 0));  // A in field D
    EXPECT_TRUE(LetterButtonInserts(2, 3, 0));  // C in field D
    EXPECT_FALSE(LetterButtonInserts(3, 3, 0)); // D in field D
    EXPECT_FALSE(LetterButtonInserts(0, 0, 0)); // nothing in field A
    EXPECT_FALSE(LetterButtonInserts(0, 3, 8)); // the fitting module
}
