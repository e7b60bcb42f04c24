/*
 * Reads the typed sizes and weights into numbers for the loading calculation, or gives a reason
 * for refusing them. ReadLoadingInputs checks required texts, picks one scale for all sizes,
 * converts them, derives the inner space and then applies the cylinder limits. The first failing
 * check returns at once, leaving later fields unset, so the inputs are complete only when accepted
 * is true.
 */
#include "loading/LoadingInputs.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "formula/NumberText.h"

namespace numexa {

namespace {

bool IsSeparator(char c) { return c == '.' || c == ','; }

bool HasSeparator(std::string_view text) { return std::any_of(text.begin(), text.end(), IsSeparator); }

// The whole part, plus 1 when the rest is 0.5 or more.
double RoundHalfUp(double v)
{
    // Truncation is toward zero, so 2.5 gives 3 but -2.7 gives -2. NaN and infinity pass through
    // unchanged, which lets the later finite check catch them.
    const double whole = std::trunc(v);
    return v - whole >= 0.5 ? whole + 1 : whole;
}

} // namespace

double DimensionTextToMm(std::string_view text) { return ParseLooseNumber(text); }

std::string FilterDimensionText(std::string_view text)
{
    std::string out = KeepDigitsAndSeparator(text);
    // Keeps one digit after the point: 12.345 is cut to 12.3.
    const std::size_t p = out.find('.');
    if (p != std::string::npos && out.size() > p + 2)
        out.resize(p + 2);
    return out;
}

// Multiplies by ten by moving the first separator one digit right, without floating-point
// arithmetic: 12 and 12. become 120, 12.5 becomes 125, and 12.34 becomes 123.4. Returns false,
// leaving out untouched, only for a separator standing alone.
bool TenthsText(std::string_view text, std::string& out)
{
    std::size_t p = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i])) {
            p = i;
            break;
        }
    }
    const std::size_t n = text.size();
    if (p == std::string_view::npos) {
        out = std::string(text) + "0";
        return true;
    }
    if (n == 1)
        return false;
    const std::string before(text.substr(0, p));
    if (p + 1 == n) { // trailing separator
        out = before + "0";
        return true;
    }
    if (n - p - 1 == 1) { // one digit after the separator
        out = before + text[p + 1];
        return true;
    }
    out = before + text[p + 1] + "." + std::string(text.substr(p + 2));
    return true;
}

// Whole units that fit under the weight limit, rounded down: 1000 over 300 gives 3. Returns -1
// when a text is empty, the unit weight is zero or the quotient does not fit an int.
int ChargeLimitCount(std::string_view chargeLimitText, std::string_view unitWeightText)
{
    if (chargeLimitText.empty() || unitWeightText.empty())
        return -1;
    const double weight = ParseLooseNumber(unitWeightText);
    if (weight == 0)
        return -1;
    const double q = std::trunc(ParseLooseNumber(chargeLimitText) / weight);
    // This must come before the cast, since converting an out-of-range double to int is undefined.
    if (!std::isfinite(q) || q > INT_MAX || q < INT_MIN)
        return -1;
    return static_cast<int>(q);
}

LoadingInputReading ReadLoadingInputs(const LoadingTexts& texts, int unitKind)
{
    LoadingInputReading r;
    LoadingInputs& in = r.inputs;
    const bool drum = unitKind == DrumUnitKind;

    // Required texts.
    if (texts.container[0].empty() || texts.container[1].empty() || texts.container[2].empty() ||
        texts.unit[0].empty() || texts.unit[1].empty() || (!drum && texts.unit[2].empty())) {
        r.refusal = InputRefusal::MissingText;
        r.clearsResults = true;
        return r;
    }

    // The set read: container, unit (no height for a cylinder), sides.
    std::array<const std::string*, 12> set{};
    std::size_t count = 0;
    for (const std::string& t : texts.container)
        set[count++] = &t;
    set[count++] = &texts.unit[0];
    set[count++] = &texts.unit[1];
    if (!drum)
        set[count++] = &texts.unit[2];
    for (const std::string& t : texts.sides)
        set[count++] = &t;

    bool tenths = false;
    // One separator anywhere switches the whole set to tenths, so that all sizes share a scale:
    // 12.5 and 30 become 125 and 300.
    for (std::size_t i = 0; i < count; ++i)
        tenths = tenths || HasSeparator(*set[i]);

    std::array<double, 12> value{};
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& t = *set[i];
        // Only side texts and an unused unit height can be empty by now; an empty side keeps
        // thickness 0.
        if (t.empty())
            continue;
        if (!tenths) {
            value[i] = DimensionTextToMm(t);
            continue;
        }
        std::string rewritten;
        if (!TenthsText(t, rewritten)) {
            r.refusal = InputRefusal::LoneSeparator;
            return r;
        }
        value[i] = RoundHalfUp(DimensionTextToMm(rewritten));
    }
    in.InputScale = tenths ? 10 : 1;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(value[i])) {
            r.refusal = InputRefusal::NotANumber;
            return r;
        }
    }

    // The values are read back in the order the set was filled, so the two sequences must change
    // together.
    std::size_t k = 0;
    in.ContainerWidth = value[k++];
    in.ContainerLength = value[k++];
    in.ContainerHeight = value[k++];
    if (drum) {
        in.DrumDiameter = value[k++];
        in.DrumLength = value[k++];
    } else {
        in.UnitWidth = value[k++];
        in.UnitLength = value[k++];
        in.UnitHeight = value[k++];
    }
    for (int s = 0; s < 6; ++s)
        in.SideThickness[s] = value[k++];

    const auto& t = in.SideThickness;
    in.InnerWidth = in.ContainerWidth - t[SideLeft] - t[SideRight];
    in.InnerLength = in.ContainerLength - t[SideBack] - t[SideFront];
    in.InnerHeight = in.ContainerHeight - t[SideBottom] - t[SideTop];
    // An inner size of exactly zero is accepted here.
    if (in.InnerWidth < 0 || in.InnerLength < 0 || in.InnerHeight < 0) {
        r.refusal = InputRefusal::NegativeInner;
        return r;
    }

    if (drum) {
        // Compared in the chosen scale, after rounding: in tenths, 0.04 has become 0 and is
        // refused. Testing this first also keeps the ratio below from dividing by zero.
        if (in.DrumDiameter < 0.1 || in.DrumLength < 0.1) {
            r.refusal = InputRefusal::DrumTooSmall;
            return r;
        }
        const double largest = std::max({in.InnerWidth, in.InnerLength, in.InnerHeight});
        if (largest / MinOf(in.DrumDiameter, in.DrumLength) > 5000) {
            r.refusal = InputRefusal::DrumRatio;
            r.clearsResults = true;
            return r;
        }
    }

    // A thickness of 0.02 or less gets no slab, though it was still subtracted from the inner
    // size.
    for (int s = 0; s < 6; ++s)
        in.SideSlabs[s] = t[s] > 0.02 ? 1 : 0;

    // The weights stay outside the tenths scaling, and an unusable weight gives -1 here instead of
    // a refusal.
    in.WeightLimitCount = ChargeLimitCount(texts.chargeLimit, texts.unitWeight);
    r.accepted = true;
    return r;
}

} // namespace numexa
