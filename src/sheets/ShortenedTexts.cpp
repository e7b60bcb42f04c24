/*
 * Builds the notice that tells the user which texts a save had to cut, and a digest of a save's
 * records. The name functions turn zero-based fields and columns into letters for the entries of a
 * cut list, and ShortenedTextsNotice turns that list into text. SheetContentDigest works apart
 * from them on raw record bytes.
 */
#include "sheets/ShortenedTexts.h"

#include <algorithm>

namespace numexa {

namespace {

// The leading bytes of each record that hold its ID and stay out of the digest.
constexpr std::size_t IdWidth = 22;

std::string Letter(std::size_t i)
{
    // Index 0 gives "A" and 15 gives "P"; from 16 on the name shows "?".
    return i < 16 ? std::string(1, static_cast<char>('A' + i)) : std::string("?");
}

} // namespace

std::string FormulaTextName(std::size_t field) { return "formula " + Letter(field); }
std::string HeadingTextName(std::size_t column) { return "the heading of column " + Letter(column); }
std::string CellTextName(std::size_t column, int gridRow) { return "cell " + Letter(column) + std::to_string(gridRow); }
std::string StampTextName(int gridRow) { return "the stamp of row " + std::to_string(gridRow); }
std::string ResultTextName(std::size_t field) { return "the result of field " + Letter(field); }
std::string SecondResultTextName(std::size_t field) { return "the second result of field " + Letter(field); }

std::string ShortenedTextsNotice(const ShortenedTexts& cut, std::string_view afterwards)
{
    if (cut.empty())
        return {};
    std::string out = cut.size() == 1 ? "A text was too long for its place in the sheet and was stored shortened:\n"
                                      : "Some texts were too long for their places in the sheet and were stored "
                                        "shortened:\n";
    // With 15 cut texts, 12 get a line of their own and the closing line counts the other 3.
    const std::size_t listed = std::min(cut.size(), ShortenedTextsMaxListed);
    for (std::size_t i = 0; i < listed; ++i) {
        const ShortenedText& t = cut[i];
        out += t.what + ": " + std::to_string(t.length) + " characters, shortened to " + std::to_string(t.kept) +
               "\n";
    }
    if (cut.size() > listed)
        out += "and " + std::to_string(cut.size() - listed) + " more texts\n";
    out += cut.size() == 1 ? "The screen keeps the whole text." : "The screen keeps the whole texts.";
    if (!afterwards.empty()) {
        out += '\n';
        out += afterwards;
    }
    return out;
}

std::uint64_t SheetContentDigest(ConstByteSpan header, const std::vector<std::vector<std::uint8_t>>& rows)
{
    // FNV-1a over the bytes behind each record's ID, with the record lengths.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    auto record = [&](ConstByteSpan r) {
        const std::uint64_t n = r.size();
        // The length goes in low byte first, so the digest doesn't depend on the machine's byte
        // order: 300 is mixed as 44, 1 and six zeros.
        for (int i = 0; i < 8; ++i)
            mix(static_cast<std::uint8_t>(n >> (8 * i)));
        // A record shorter than the ID adds only its length.
        for (std::size_t i = std::min(IdWidth, r.size()); i < r.size(); ++i)
            mix(r[i]);
    };
    record(header);
    for (const auto& r : rows)
        record(ConstByteSpan(r));
    return h;
}

} // namespace numexa
