#pragma once
// The rules the formula edit box applies to its text: when a formula is
// complete enough to be evaluated, the target cell named at its start, and
// which character typed left of the caret is taken out again.

#include <string>
#include <string_view>

namespace numexa {

// The brackets of a text: the balance of each kind ("(" ")", "[" "]",
// "{" "}" and the exponent marks "<" ">"), and whether a bracket closed more
// than had been opened before it.
struct BracketBalance {
    int round = 0, square = 0, curly = 0, power = 0;
    bool closedUnopened = false;
    bool balanced() const { return round == 0 && square == 0 && curly == 0 && power == 0; }
};
BracketBalance CountBrackets(std::string_view text);

// Brackets of each kind balance, "<" and ">" balance, and the text ends in a
// character that can end an expression (a field letter, ">", a digit, a
// closing bracket, degree or percent sign, "i" of pi, "e", "!" or a blank).
bool IsFormulaComplete(std::string_view text);

// A target cell at the start of a formula: a small column letter, "R", the
// row number and "=" ("bR12=A*2" names column b, data row 12, grid row 13).
struct EditTarget {
    bool hasEquals = false;     // the text holds "="; expression is what follows it
    bool hasTargetText = false; // a column letter stands before the first "R"
    int column = -1;            // 0 for a .. 15 for p, -1 for none
    int gridRow = -1;           // data row + 1, -1 for none or a row outside 1..maxRows
    std::string expression;     // the text after the first "=" (the whole text without one)
};
EditTarget ParseEditTarget(std::string_view text, int maxRows);

// Whether the character left of the caret (caret = characters before it) is
// to be deleted after a key release: a capital letter of the current or a
// later field, a point that follows no digit or stands in a number that holds
// one already, a degree or percent sign that follows no digit.
bool MustDeleteBeforeCaret(std::string_view text, int caret, int currentField);

// The text without the character left of the caret, and the caret one back.
void DeleteBeforeCaret(std::string& text, int& caret);

} // namespace numexa
