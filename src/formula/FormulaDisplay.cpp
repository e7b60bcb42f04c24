#include "formula/FormulaDisplay.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

namespace numexa {

namespace {

bool IsPlainNumberChar(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// Brackets every exponent directly followed by another one ("><") that has
// at least two characters, does not start with "(" or end with ")", and is
// not a plain number, in one pass from the end. The result is that of
// bracketing the last such exponent and searching again from the end until
// none is left: the brackets put into one exponent change no other
// exponent's verdict (they go inside its "<" and ">", and an exponent that
// holds them holds a "<" already), so each is judged on the text as typed.
// The brackets are kept per gap between two characters; in a gap the "("
// come before the ")".
std::string BracketChainedExponents(const std::string& text)
{
    const std::size_t n = text.size();
    // notPlain[k]: characters before k that are no digit or ".".
    std::vector<std::size_t> notPlain(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k)
        notPlain[k + 1] = notPlain[k] + (IsPlainNumberChar(text[k]) ? 0 : 1);
    // Gap g lies before character g.
    std::vector<std::uint32_t> opens(n + 1, 0), closes(n + 1, 0);
    std::size_t added = 0;
    for (std::size_t i = n; i-- > 1;) {
        if (text[i - 1] != '>' || text[i] != '<')
            continue;
        // The exponent that ends at i - 1: find its "<".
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
        if (open == std::string::npos || close - open - 1 < 2)
            continue;
        const bool plain = notPlain[close] == notPlain[open + 1];
        if (text[open + 1] == '(' || text[close - 1] == ')' || plain)
            continue;
        ++opens[open + 1];
        ++closes[close];
        added += 2;
    }

    std::string out;
    out.reserve(n + added);
    for (std::size_t g = 0; g <= n; ++g) {
        out.append(opens[g], '(');
        out.append(closes[g], ')');
        if (g < n)
            out += text[g];
    }
    return out;
}

} // namespace

std::string DisplayFormulaText(std::string text, int calcMode)
{
    if (calcMode <= 7)
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.find("><") == std::string::npos)
        return text;
    return BracketChainedExponents(text);
}

int FormulaDepth(const std::string& text)
{
    int b = 0, c = 0, v = 0, d = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            if (i > 0 && text[i - 1] == '>')
                ++c;
            ++b;
            ++v;
            d = std::max(d, v + c);
        } else if (text[i] == '>') {
            --b;
            --v;
            if (i + 1 < text.size() && text[i + 1] != '<' && b == 0)
                v -= c;
        }
    }
    return d;
}

FormulaLayout LayoutFormula(const std::string& source, int calcMode, const CharAdvanceFn& advance)
{
    FormulaLayout out;
    const std::string text = DisplayFormulaText(source, calcMode);
    out.depth = FormulaDepth(text);
    out.panelHeight = out.depth >= 3 ? 31 : 28;

    // Each label's width is kept as the sum of its characters' advances.
    std::array<std::int64_t, FormulaLabelsPerField> advance64{};
    std::array<unsigned char, FormulaLabelsPerField> lastChar{};
    auto append = [&](int k, char ch) {
        const auto c = static_cast<unsigned char>(ch);
        advance64[k] += advance(out.fontSizes[k], lastChar[k], c);
        lastChar[k] = c;
        out.texts[k] += ch;
    };
    auto labelWidth = [&](int k) { return AdvanceToPixels(advance64[k]); };

    if (out.depth == 0) {
        out.fontSizes[0] = 12;
        out.tops[0] = 3;
        out.shown[0] = true;
        out.texts[0].reserve(text.size());
        for (char ch : text)
            append(0, ch);
        out.widths[0] = labelWidth(0);
        out.widest = out.widths[0];
        return out;
    }

    const int s = std::min(out.depth >= 3 ? 3 : 2, FormulaLabelsPerField - 1);
    for (int i = 0; i <= s; ++i) {
        out.fontSizes[i] = 2 * (s - i) + 8;
        out.tops[i] = (s - i) * (out.fontSizes[i] / 3) - 2;
        out.shown[i] = true;
    }
    // Levels above the prepared labels use the top prepared label's look.
    for (int i = s + 1; i < FormulaLabelsPerField; ++i) {
        out.fontSizes[i] = out.fontSizes[s];
        out.tops[i] = out.tops[s];
    }

    int w = 0;
    // Writes to label k: blanks until it reaches the label written last, then
    // the part.
    auto write = [&](int k, std::string_view part) {
        k = std::clamp(k, 0, FormulaLabelsPerField - 1);
        out.shown[k] = true;
        while (labelWidth(k) < w - 1) {
            const std::int64_t before = advance64[k];
            append(k, ' ');
            if (advance64[k] <= before)
                break; // a font whose blank does not move the pen
        }
        for (char ch : part)
            append(k, ch);
        w = labelWidth(k);
        out.widths[k] = w;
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
                pending.insert(pending.begin(), ' ');
                write(k, pending);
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
                pending.insert(pending.begin(), ' ');
                write(k, pending);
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
            // On the base line; a ">" that closes nothing stays an ordinary character.
            write(0, std::string_view(&ch, 1));
        } else {
            pending += ch;
        }
    }
    return out;
}

} // namespace numexa
