/*
 * Computes what a keypad press does to a text and its caret, returning a new pair and leaving the
 * input as it was. The insertion rules share one clamped caret and end in InsertAtCaret; an empty
 * optional means the key has no effect. The power and root keys first try to count up an exponent
 * that ends at the caret, and only otherwise append a new one.
 */
#include "formula/KeypadRules.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace numexa {

namespace {

constexpr char kDegree = static_cast<char>(0xB0);

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSmall(char c)
{
    return c >= 'a' && c <= 'z';
}
bool IsCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

int ClampedCaret(const CaretText& in)
{
    return std::clamp(in.caret, 0, static_cast<int>(in.text.size()));
}

// A character after which an exponent may be written.
bool CanTakeExponent(char c)
{
    return IsDigit(c) || IsSmall(c) || IsCapital(c) || c == ')' || c == ']' || c == '}' || c == kDegree || c == '>';
}

// n + 1 as text, or nothing when the digits do not fit an int.
std::optional<std::string> CountedUp(std::string_view digits)
{
    int n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Refuses digits that overflow, an empty run, and the largest int, which cannot be raised by
    // one.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || n == INT_MAX)
        return std::nullopt;
    return std::to_string(n + 1);
}

} // namespace

CaretText InsertAtCaret(const CaretText& in, std::string_view s)
{
    const int c = ClampedCaret(in);
    CaretText out;
    out.text = in.text.substr(0, c);
    out.text += s;
    out.text += in.text.substr(c);
    out.caret = c + static_cast<int>(s.size());
    return out;
}

std::optional<CaretText> InsertTokenAtCaret(const CaretText& in, std::string_view s)
{
    const int c = ClampedCaret(in);
    // Keeps two names from running together: "sin" is refused right after "p" but accepted after a
    // digit or an operator.
    if (!s.empty() && IsSmall(s.front()) && c > 0 && IsSmall(in.text[c - 1]))
        return std::nullopt;
    return InsertAtCaret(in, s);
}

std::optional<CaretText> InsertAfterDigit(const CaretText& in, std::string_view sign)
{
    const int c = ClampedCaret(in);
    if (c == 0 || !IsDigit(in.text[c - 1]))
        return std::nullopt;
    return InsertTokenAtCaret(in, sign);
}

DecimalPointResult InsertDecimalPoint(const CaretText& in)
{
    DecimalPointResult r;
    r.inserted = InsertAtCaret(in, ".");
    // The text with the point is kept in inserted even when final drops it, so the caller can tell
    // the two stages apart.
    r.final = r.inserted;
    const int p = r.inserted.caret; // the new point is the p-th character
    const std::string& t = r.inserted.text;
    bool takeOut = false;
    // A point may stand at the start, after a digit or after a capital letter. Only after a digit
    // is the number searched for an earlier point: "1.5" with the caret at 3 becomes "1.5." and
    // final returns to "1.5".
    if (p == 1 || IsDigit(t[p - 2]) || IsCapital(t[p - 2])) {
        if (p > 1 && !IsCapital(t[p - 2])) {
            for (int k = p - 2; k >= 0 && (IsDigit(t[k]) || t[k] == '.'); --k)
                if (t[k] == '.') {
                    takeOut = true;
                    break;
                }
        }
    } else {
        takeOut = true;
    }
    if (takeOut) {
        r.takenOut = true;
        r.final.text = t.substr(0, p - 1) + t.substr(p);
        r.final.caret = p - 1;
    }
    return r;
}

std::optional<CaretText> PowerKey(const CaretText& in)
{
    const int c = ClampedCaret(in);
    if (c == 0)
        return std::nullopt;
    const std::string& t = in.text;
    // The shortest text that can be counted up has four characters, such as "A<2>".
    if (c > 3 && t[c - 1] == '>') {
        int k = c - 2;
        while (k >= 0 && IsDigit(t[k]))
            --k;
        // The last test demands at least one digit between the marks. For "A<2>" with the caret at
        // 4, k stops at 1 and the digit "2" is counted up to give "A<3>". "A<1/2>" stops at the
        // slash instead and gets a further "<2>" appended.
        if (k >= 0 && t[k] == '<' && k < c - 2) {
            const auto up = CountedUp(std::string_view(t).substr(k + 1, c - 2 - k));
            if (!up)
                return std::nullopt;
            CaretText out;
            out.text = t.substr(0, k) + "<" + *up + ">";
            // Taken before the rest is appended, so the caret lands behind the new ">" even when 9
            // grows to 10.
            out.caret = static_cast<int>(out.text.size());
            out.text += t.substr(c);
            return out;
        }
    }
    if (!CanTakeExponent(t[c - 1]))
        return std::nullopt;
    return InsertTokenAtCaret(in, "<2>");
}

std::optional<CaretText> RootKey(const CaretText& in)
{
    const int c = ClampedCaret(in);
    if (c == 0)
        return std::nullopt;
    const std::string& t = in.text;
    if (c > 3 && t[c - 1] == '>' && IsDigit(t[c - 2])) {
        int d = c - 2;
        while (d >= 0 && IsDigit(t[d]))
            --d;
        // Positions of the text count from 1: d + 1 is the non-digit's position.
        if (d + 1 > 3 && t[d] == '/' && t[d - 1] == '1' && t[d - 2] == '<') {
            const auto up = CountedUp(std::string_view(t).substr(d + 1, c - 2 - d));
            if (!up)
                return std::nullopt;
            CaretText out;
            out.text = t.substr(0, d + 1) + *up + ">";
            out.caret = static_cast<int>(out.text.size());
            out.text += t.substr(c);
            return out;
        }
    }
    if (!CanTakeExponent(t[c - 1]))
        return std::nullopt;
    return InsertTokenAtCaret(in, "<1/2>");
}

bool LetterButtonInserts(int letterField, int currentField, int calcMode)
{
    // In field 3 the letters of fields 0 to 2 are accepted; in field 0 none is.
    return calcMode <= 7 && currentField > letterField;
}

} // namespace numexa
