#pragma once
// The display labels' font as LayoutFormula measures it: each character's
// advance after the one before it, taken from the font once per pair of
// characters and kept, so that a long formula is measured in a time that
// grows with its length. The sums agree with QFontMetrics::horizontalAdvance
// of the whole text, which adds the same advances and rounds once.

#include <QFont>

#include <array>
#include <cstdint>

namespace numexa {

// The font of a display label drawn at the given font size (points as the
// formula display counts them, 4/3 pixel each).
QFont DisplayLabelFont(const QFont& labelFont, int fontSize);

class AdvanceTable;

// The CharAdvanceFn of LayoutFormula for labels in labelFont: the advance
// in 1/64 pixel of ch after previous (0: at the label's start) in
// DisplayLabelFont(labelFont, fontSize). The measured advances are kept for
// the run of the program, per sized font.
class DisplayCharAdvances {
public:
    explicit DisplayCharAdvances(const QFont& labelFont) : labelFont_(labelFont) {}
    std::int32_t operator()(int fontSize, unsigned char previous, unsigned char ch);

private:
    QFont labelFont_;
    std::array<AdvanceTable*, 64> tables_{}; // by font size, found on first use
};

} // namespace numexa
