#pragma once
// What the keypad inserts at the caret of the formula edit box. Each rule
// takes the text and the caret (the number of characters before it) and
// gives the new text and caret, or nothing when the key inserts nothing.

#include <optional>
#include <string>
#include <string_view>

namespace numexa {

struct CaretText {
    std::string text;
    int caret = 0;
    bool operator==(const CaretText&) const = default;
};

// s at the caret; the caret behind it.
CaretText InsertAtCaret(const CaretText& in, std::string_view s);

// The same, but a text that begins with a small letter is refused right after
// a small letter ("sin" cannot follow "cos").
std::optional<CaretText> InsertTokenAtCaret(const CaretText& in, std::string_view s);

// The degree and percent signs go in only right after a digit.
std::optional<CaretText> InsertAfterDigit(const CaretText& in, std::string_view sign);

// The decimal point. inserted is the text with the point; when the point may
// not stand there, final is the text without it again (the edit box is set
// twice), else final equals inserted.
struct DecimalPointResult {
    CaretText inserted;
    CaretText final;
    bool takenOut = false;
};
DecimalPointResult InsertDecimalPoint(const CaretText& in);

// Power: counts an exponent "<n>" just before the caret up, or inserts "<2>"
// after a digit, a letter, a closing bracket, the degree sign or ">".
// An exponent too large for an int is left as it is.
std::optional<CaretText> PowerKey(const CaretText& in);

// Root: counts a root "<1/n>" just before the caret up, or inserts "<1/2>"
// after the same characters as Power.
std::optional<CaretText> RootKey(const CaretText& in);

// Whether the letter button of field `letterField` inserts its letter: only
// for an earlier field, and only in the calculator and the demonstrations.
bool LetterButtonInserts(int letterField, int currentField, int calcMode);

} // namespace numexa
