/*
 * Runs three text rules of the formula edit box on plain strings, with no window: whether a
 * formula is complete, which data cell a prefix such as "bR12=" names, and which character left of
 * the caret has to go. Each rule has a table of cases, and the trace names the failing row while
 * the remaining rows still run. The deletion is split in two calls, one that only decides and one
 * that changes text and caret. No state passes from one test to another.
 */
#include <gtest/gtest.h>

#include "formula/FormulaEditRules.h"

using namespace numexa;

TEST(FormulaEditRules, CompletenessNeedsBalancedBracketsAndAValidEnd)
{
    struct Case {
        const char* text;
        bool complete;
    };
    // Equal numbers of opening and closing brackets are not enough, as "1)(" shows. A trailing
    // blank does no harm, and of the letters at the end "A", "pi" and "e" pass while "Q" and "x"
    // do not.
    const Case cases[] = {
        {"2*(3+4)", true},  {"2*(3+4", false}, {"2*", false},     {"2<3", false},      {"2<3>", true},
        {"[1+2]", true},    {"{1+2", false},   {"A", true},       {"Q", false},        {"2pi", true},
        {"3e", true},       {"5!", true},      {"30\xB0", true},  {"50%", true},       {"2 ", true},
        {"(2.5", false},    {"sin(", false},   {"1)(", false},    {"", false},         {"x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsFormulaComplete(c.text), c.complete);
    }
}

TEST(FormulaEditRules, TargetPrefixNamesADataRow)
{
    struct Case {
        const char* text;
        bool hasEquals;
        bool hasTarget;
        int column;
        int gridRow;
        const char* expression;
    };
    // The grid row is the data row plus one, so "bR12" gives column 1 and grid row 13. A head of
    // the right shape counts as a target even if its row is unusable; gridRow is then -1, also for
    // a number too large for an int. The expression is what follows "=", whether or not the head
    // was recognised.
    const Case cases[] = {
        {"bR12=A*2", true, true, 1, 13, "A*2"},
        {"aR3=5", true, true, 0, 4, "5"},
        {"pR3=5", true, true, 15, 4, "5"},
        {"aR0=5", true, true, 0, -1, "5"},       // no data row 0 (that is the notes row)
        {"aR8001=5", true, true, 0, -1, "5"},    // past the last data row
        {"aR8000=5", true, true, 0, 8001, "5"},
        {"aR99999999999999=1", true, true, 0, -1, "1"},
        {"qR3=5", true, false, -1, -1, "5"},     // no such column
        {"R3=5", true, false, -1, -1, "5"},      // head too short
        {"A*2", false, false, -1, -1, "A*2"},
        {"aRx=1", true, true, 0, -1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EditTarget t = ParseEditTarget(c.text, 8000);
        EXPECT_EQ(t.hasEquals, c.hasEquals);
        EXPECT_EQ(t.hasTargetText, c.hasTarget);
        EXPECT_EQ(t.column, c.column);
        EXPECT_EQ(t.gridRow, c.gridRow);
        EXPECT_EQ(t.expression, c.expression);
    }
}

TEST(FormulaEditRules, KeyUpTakesOutWhatMayNotStandThere)
{
    struct Case {
        const char* text;
        int caret;
        int field;
        bool remove;
    };
    // The caret is the number of characters to its left, so caret 4 in "3.5." judges the last
    // point. A percent or degree sign stays after a digit but not after a closing bracket.
    const Case cases[] = {
        {"B", 1, 1, true},      // a field's own letter
        {"C", 1, 1, true},      // a later field
        {"A", 1, 1, false},     // an earlier field
        {"A", 1, 0, true},
        {"3..", 3, 0, true},    // a second point in one number
        {"3.5.", 4, 0, true},
        {".", 1, 0, true},      // a point at the start
        {"+.", 2, 0, true},
        {"12.", 3, 0, false},
        {"1.5+2.", 6, 0, false},
        {"50%", 3, 0, false},
        {"(2)%", 4, 0, true},
        {"90\xB0", 3, 0, false},
        {"\xB0", 1, 0, true},
        {"2+3", 0, 0, false},   // caret at the start
        {"A*2B", 2, 1, false},  // only the character left of the caret counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MustDeleteBeforeCaret(c.text, c.caret, c.field), c.remove);
    }
    // Both arguments are changed in place: the second point at index 2 goes, and the caret steps
    // from 3 to 2 so that it still stands before the "5".
    std::string text = "3..5";
    int caret = 3;
    DeleteBeforeCaret(text, caret);
    EXPECT_EQ(text, "3.5");
    EXPECT_EQ(caret, 2);
}
