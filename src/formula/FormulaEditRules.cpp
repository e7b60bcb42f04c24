#include "formula/FormulaEditRules.h"

#include <cctype>
#include <climits>

namespace numexa {

namespace {
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr char kDegree = static_cast<char>(0xB0);
} // namespace

bool IsFormulaComplete(std::string_view e)
{
    if (e.empty())
        return false;
    int round = 0, square = 0, curly = 0, power = 0;
    for (char c : e) {
        switch (c) {
        case '(': ++round; break;
        case ')': --round; break;
        case '[': ++square; break;
        case ']': --square; break;
        case '{': ++curly; break;
        case '}': --curly; break;
        case '<': ++power; break;
        case '>': --power; break;
        default: break;
        }
    }
    if (round != 0 || square != 0 || curly != 0 || power != 0)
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
    const std::string_view head = text.substr(0, q);
    out.expression = std::string(text.substr(q + 1));
    if (head.size() <= 2)
        return out;
    const std::size_t r = head.find('R');
    if (r == std::string_view::npos || r < 1)
        return out;
    const char letter = head[r - 1];
    if (letter < 'a' || letter > 'p')
        return out;
    out.hasTargetText = true;
    out.column = letter - 'a';
    // The row number, read up to the first non-digit; a row outside the data
    // rows names no cell, so nothing is written outside the table.
    long long row = 0;
    std::size_t i = r + 1;
    bool digits = false;
    for (; i < head.size() && IsDigit(head[i]); ++i) {
        digits = true;
        if (row <= INT_MAX)
            row = row * 10 + (head[i] - '0');
    }
    if (digits && row >= 1 && row <= maxRows)
        out.gridRow = static_cast<int>(row) + 1;
    return out;
}

bool MustDeleteBeforeCaret(std::string_view text, int caret, int currentField)
{
    if (caret < 1 || caret > static_cast<int>(text.size()))
        return false;
    const int p = caret; // 1-based position of the character left of the caret
    const char c = text[p - 1];
    const bool afterDigit = p > 1 && IsDigit(text[p - 2]);
    if (c >= 'A' && c <= 'P' && c - 'A' >= currentField)
        return true;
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
    text.erase(static_cast<std::size_t>(caret - 1), 1);
    --caret;
}

} // namespace numexa
