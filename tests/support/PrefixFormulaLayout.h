#pragma once
// The formula layout the literal way: every time a label grows, its whole
// text is measured again, and the chained exponents are bracketed by searching
// the text from its end again after each bracket pair. Slow (the square of
// the length), but plainly right; the layout the window uses is checked
// against it.

#include "formula/FormulaDisplay.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace numexa::test {

// Brackets the last chained exponent ("><") that needs it, searching from the
// end; true when something changed.
inline bool BracketOneChainedExponentByRescan(std::string& text)
{
    for (std::size_t i = text.size(); i-- > 1;) {
        if (text[i - 1] != '>' || text[i] != '<')
            continue;
        const std::size_t close = i - 1;
        int depth = 0;
        std::size_t open = std::string::npos;
        for (std::size_t k = close + 1; k-- > 0;) {
            if (text[k] == '>')
                ++depth;
            else if (text[k] == '<' && --depth == 0) {
                open = k;
                break;
            }
        }
        if (open == std::string::npos)
            continue;
        const std::string content = text.substr(open + 1, close - open - 1);
        const bool plain = std::all_of(content.begin(), content.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
        });
        if (content.size() >= 2 && content.front() != '(' && content.back() != ')' && !plain) {
            text.insert(close, ")");
            text.insert(open + 1, "(");
            return true;
        }
    }
    return false;
}

// The display text the literal way: blanks dropped in modes up to 7, then the
// search from the end started again after each bracket pair put in.
inline std::string DisplayFormulaTextByRescans(std::string text, int calcMode)
{
    if (calcMode <= 7)
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    while (BracketOneChainedExponentByRescan(text)) {
    }
    return text;
}

// Width in pixels of a whole text in the display font of the given size.
using TextWidthFn = std::function<int(int fontSize, const std::string& text)>;

inline FormulaLayout LayoutFormulaByPrefixes(const std::string& source, int calcMode, const TextWidthFn& width)
{
    FormulaLayout out;
    const std::string text = DisplayFormulaTextByRescans(source, calcMode);
    out.depth = FormulaDepth(text);
    out.panelHeight = out.depth >= 3 ? 31 : 28;
    auto finish = [&] {
        for (int i = 0; i < FormulaLabelsPerField; ++i)
            out.widths[i] = width(out.fontSizes[i], out.texts[i]);
        return out;
    };

    if (out.depth == 0) {
        out.texts[0] = text;
        out.fontSizes[0] = 12;
        out.tops[0] = 3;
        out.shown[0] = true;
        out.widest = width(12, text);
        return finish();
    }

    const int s = std::min(out.depth >= 3 ? 3 : 2, FormulaLabelsPerField - 1);
    for (int i = 0; i <= s; ++i) {
        out.fontSizes[i] = 2 * (s - i) + 8;
        out.tops[i] = (s - i) * (out.fontSizes[i] / 3) - 2;
        out.shown[i] = true;
    }
    for (int i = s + 1; i < FormulaLabelsPerField; ++i) {
        out.fontSizes[i] = out.fontSizes[s];
        out.tops[i] = out.tops[s];
    }

    int w = 0;
    auto labelWidth = [&](int k) { return width(out.fontSizes[k], out.texts[k]); };
    auto write = [&](int k, const std::string& part) {
        k = std::clamp(k, 0, FormulaLabelsPerField - 1);
        out.shown[k] = true;
        while (labelWidth(k) < w - 1)
            out.texts[k] += ' ';
        out.texts[k] += part;
        w = labelWidth(k);
        out.widest = std::max(out.widest, w);
    };

    int k = 0, j = 0;
    bool chain = false;
    std::string pending;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const bool last = i + 1 == text.size();
        if (ch == '<') {
            if (k >= 1 && k <= 3) {
                write(k, " " + pending);
                pending.clear();
            }
            if (i > 0 && text[i - 1] == '>') {
                chain = true;
                if (++k >= FormulaLabelsPerField)
                    break;
            }
            if (++k >= FormulaLabelsPerField)
                break;
            ++j;
            if (k > 3)
                pending += '<';
        } else if (ch == '>' && k > 0) {
            if (k > 3) {
                pending += '>';
            } else {
                write(k, " " + pending);
                pending.clear();
            }
            const int jBefore = j;
            --k;
            --j;
            if (chain) {
                chain = false;
                if (!last && text[i + 1] != '<' && jBefore == 1)
                    k = 0;
            }
        } else if (k == 0) {
            write(0, std::string(1, ch));
        } else {
            pending += ch;
        }
    }
    return finish();
}

// Random formula texts for comparing layouts: letters, digits, operators,
// blanks and exponent brackets (balanced or not), of lengths up to maxLength.
template <typename Rng>
std::string RandomFormulaText(Rng& rng, std::size_t maxLength)
{
    static const std::string pieces[] = {"x", "A", "V", "T", "y", "W", "f", "1", "2.5", "+", "-", "*", "/",
                                         "(", ")", " ", "<", ">", "<2>", "<a+1>", "><", "sin(", "\xB0", "%",
                                         "Ty", "AV", "LT", "r."};
    std::string t;
    const std::size_t length = static_cast<std::size_t>(rng() % (maxLength + 1));
    while (t.size() < length)
        t += pieces[rng() % std::size(pieces)];
    return t;
}

} // namespace numexa::test
