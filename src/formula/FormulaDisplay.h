#pragma once
// How a formula is drawn on paper: the base line on the lowest of a field's six
// display labels, every exponent (the text between "<" and ">") raised onto a
// higher label with a smaller font. The labels all start at the same left
// edge, so a text is moved past the text beside it by leading blanks.

#include <array>
#include <functional>
#include <string>

namespace numexa {

inline constexpr int FormulaLabelsPerField = 6;

struct FormulaLayout {
    int depth = 0;        // how many levels the exponents climb
    int panelHeight = 28; // height the field's panel needs (28, or 31 from depth 3)
    int widest = 0;       // width of the widest label written
    std::array<std::string, FormulaLabelsPerField> texts{};
    std::array<int, FormulaLabelsPerField> fontSizes{};
    std::array<int, FormulaLabelsPerField> tops{};
    std::array<bool, FormulaLabelsPerField> shown{};
};

// Width in pixels of a text drawn in the display font of the given size.
using TextWidthFn = std::function<int(int fontSize, const std::string& text)>;

// The text as the display shows it: blanks dropped in modes up to 7, and an
// exponent chained directly before another one put in brackets when it is
// not a plain number.
std::string DisplayFormulaText(std::string text, int calcMode);

// The exponent depth of a display text.
int FormulaDepth(const std::string& text);

// Lays a formula out over the six labels.
FormulaLayout LayoutFormula(const std::string& text, int calcMode, const TextWidthFn& width);

} // namespace numexa
