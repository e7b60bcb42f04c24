#pragma once
// How a formula is drawn on paper: the base line on the lowest of a field's six
// display labels, every exponent (the text between "<" and ">") raised onto a
// higher label with a smaller font. The labels all start at the same left
// edge, so a text is moved past the text beside it by leading blanks.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace numexa {

inline constexpr int FormulaLabelsPerField = 6;

struct FormulaLayout {
    int depth = 0;        // how many levels the exponents climb
    int panelHeight = 28; // height the field's panel needs (28, or 31 from depth 3)
    int widest = 0;       // width of the widest label written
    std::array<std::string, FormulaLabelsPerField> texts{};
    std::array<int, FormulaLabelsPerField> widths{}; // width in pixels of each label's text
    std::array<int, FormulaLabelsPerField> fontSizes{};
    std::array<int, FormulaLabelsPerField> tops{};
    std::array<bool, FormulaLabelsPerField> shown{};
};

// How far a character moves the pen when drawn in the display font of the
// given size right after `previous` (0 at the start of a label): its advance
// and the kerning between the two, in 1/64 pixel. A label's text is as wide
// as the sum over its characters, rounded to whole pixels (half up).
using CharAdvanceFn = std::function<std::int32_t(int fontSize, unsigned char previous, unsigned char ch)>;

// The width in pixels of a sum of advances in 1/64 pixel.
inline int AdvanceToPixels(std::int64_t advance64) { return static_cast<int>((advance64 + 32) >> 6); }

// The text as the display shows it: blanks dropped in modes up to 7, and an
// exponent chained directly before another one put in brackets when it is
// not a plain number.
std::string DisplayFormulaText(std::string text, int calcMode);

// The exponent depth of a display text.
int FormulaDepth(const std::string& text);

// Lays a formula out over the six labels. Each character is measured once, as
// it is appended to its label.
FormulaLayout LayoutFormula(const std::string& text, int calcMode, const CharAdvanceFn& advance);

} // namespace numexa
