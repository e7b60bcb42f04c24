#pragma once
// A formula drawn into the six display labels of one field: the base line on
// the lowest label, every exponent raised onto a higher one in a smaller font
// (the layout of FormulaDisplay.h, measured in the labels' own font). The
// main window's fields and the fit-curve reader's formula field both draw
// through these functions; the labels stay owned by their window.

#include <string>

#include "formula/FormulaDisplay.h"

class QLabel;

namespace numexa {

// Empties and hides the six labels.
void ClearFormulaLabels(QLabel* const* labels);

// The layout of `text` in the font family of `reference` (sizes as the
// display uses them).
FormulaLayout LayoutFormulaFor(const QLabel* reference, const std::string& text, int calcMode);

// Writes a layout into the six labels (cleared first): each label that the
// layout uses is shown at `left` and its top, as wide and high as its text.
void ShowFormulaLayout(QLabel* const* labels, int left, const FormulaLayout& layout);

} // namespace numexa
