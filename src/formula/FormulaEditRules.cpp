/*
 * Judges the text of a formula edit box by scanning its characters, without evaluating it.
 * Completeness rests on the bracket counts and the last character, while a target cell is split
 * off at the first equals sign and read by the evaluator's prefix parser. The caret rules come as
 * a pair: one decides whether the character left of the caret must go, the other removes it.
 */
#include "formula/FormulaEditRules.h"

#include <cctype>
#include <climits>

#include "formula/Expression.h"

namespace numexa {

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr char kDegree = static_cast<char>(0xB0);
} // namespace

BracketBalance CountBrackets(std::string_view text)
{
    BracketBalance b;
    for (char c : text) {
        switch (c) {
        case '(': ++b.round; break;
        case ')': --b.round; break;
        case '[': ++b.square; break;
        case ']': --b.square; break;
        case '{': ++b.curly; break;
        case '}': --b.curly; break;
        case '<': ++b.power; break;
        case '>': --b.power; break;
        default: break;
        }
        // Checked after each character, because ")(" ends with a count of 0 and only the running
        // count shows the wrong order. The exponent marks do not set this flag.
        if (b.round < 0 || b.square < 0 || b.curly < 0)
            b.closedUnopened = true;
    }
    return b;
}

bool IsFormulaComplete(std::string_view e)
{
    if (e.empty())
        return false;
    if (!CountBrackets(e).balanced())
        return false;
    const char last = e.back();
    return (last >= 'A' && last <= 'P') || last == '>' || IsDigit(last) || last == ')' || last == ']' ||
           last == '}' || last == kDegree || last == '%' || last == 'i' || last == 'e' || last == '!' ||
           last == ' ';
}

EditTarget ParseEditTarget(std::string_view text, int maxRows)
{
    EditTarget out;
    const std::size_t q = text.find('=');
    if (q == std::string_view::npos) {
        out.expression = std::string(text);
        return out;
    }
    out.hasEquals = true;
    out.expression = std::string(text.substr(q + 1));
    // The head is read by the evaluator's own rule, so the box and the
    // evaluation agree on what it names.
    int column = -1;
    int gridRow = -1;
    // For "bR12=A*2" the head passed on is "bR12" and the expression is "A*2". A bad row keeps its
    // column but leaves gridRow at -1.
    switch (ParseTargetPrefix(text.substr(0, q), maxRows, column, gridRow)) {
    case TargetPrefix::None:
        break;
    case TargetPrefix::ColumnOnly:
    case TargetPrefix::BadRow:
        out.hasTargetText = true;
        out.column = column;
        break;
    case TargetPrefix::Cell:
        out.hasTargetText = true;
        out.column = column;
        out.gridRow = gridRow;
        break;
    }
    return out;
}

bool MustDeleteBeforeCaret(std::string_view text, int caret, int currentField)
{
    // Keeps the index p - 1 below inside the text; a caret at the start has nothing to its left.
    if (caret < 1 || caret > static_cast<int>(text.size()))
        return false;
    const int p = caret; // 1-based position of the character left of the caret
    const char c = text[p - 1];
    const bool afterDigit = p > 1 && IsDigit(text[p - 2]);
    // A formula may only use fields before its own: in field 2, A and B stay while C to P are
    // taken out.
    if (c >= 'A' && c <= 'P' && c - 'A' >= currentField)
        return true;
    // In "1.2." with the caret at 4, the walk back meets the first point and the new one goes. In
    // "1.5+2." it stops at the plus sign, so the last point stays.
    if (c == '.') {
        if (!afterDigit)
            return true;
        // The run of digits and points just before this point already holds one.
        for (int k = p - 2; k >= 0 && (IsDigit(text[k]) || text[k] == '.'); --k)
            if (text[k] == '.')
                return true;
        return false;
    }
    if (c == kDegree || c == '%')
        return !afterDigit;
    return false;
}

void DeleteBeforeCaret(std::string& text, int& caret)
{
    if (caret < 1 || caret > static_cast<int>(text.size()))
        return;
    // Erases with the old caret value, so this has to come before the decrement.
    text.erase(static_cast<std::size_t>(caret - 1), 1);
    --caret;
}

} // namespace numexa
