#pragma once
// The texts a save had to cut to fit the fixed fields of a sheet's records.
//
// The record layouts stay as stored files have them, so a text longer than
// its field is stored cut (the work on screen keeps it whole). Each record
// writer adds what it cut to a ShortenedTexts list (RecordBytes.h) under a
// name the user knows; the window tells the list once per save, with the
// text ShortenedTextsNotice gives. SheetContentDigest lets the window know a
// save it has told about when the same work is saved again.

#include "sheets/RecordBytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

// Names of the texts, as the notice lists them.
std::string FormulaTextName(std::size_t field);             // "formula A"
std::string HeadingTextName(std::size_t column);            // "the heading of column A"
std::string CellTextName(std::size_t column, int gridRow);  // "cell A13", the row as the table numbers it
std::string StampTextName(int gridRow);                     // "the stamp of row 13"
std::string ResultTextName(std::size_t field);              // "the result of field A"
std::string SecondResultTextName(std::size_t field);        // "the second result of field A"
inline constexpr const char* EntryTextName = "the entry";
inline constexpr const char* OperatorTextName = "the operator";
inline constexpr const char* NoteTextName = "the note";

// The entry, operator and note of a sheet's header, each cut one added to
// `cut` under the names below.
template <typename Header>
void SetSheetTexts(Header& h, std::string_view entry, std::string_view operatorName, std::string_view note,
                   ShortenedTexts& cut)
{
    h.Entry.setText(entry, cut, [] { return EntryTextName; });
    h.Operator.setText(operatorName, cut, [] { return OperatorTextName; });
    h.Note.setText(note, cut, [] { return NoteTextName; });
}

// The notice for a save that cut texts: one line per text with its length
// and the characters kept (the first MaxListed, then how many more), and
// that the screen keeps the whole texts. `afterwards` is added as the last
// line when not empty. An empty list gives an empty text.
inline constexpr std::size_t ShortenedTextsMaxListed = 12;
std::string ShortenedTextsNotice(const ShortenedTexts& cut, std::string_view afterwards = {});

// A digest of what a save stores, leaving out the sheet and row IDs (a save
// under a new ID stores the same work): equal for the same records.
std::uint64_t SheetContentDigest(ConstByteSpan header, const std::vector<std::vector<std::uint8_t>>& rows);

// The same for typed records (every record holds its ID in its first 22 bytes).
template <typename Header, typename Row>
std::uint64_t SheetContentDigest(const Header& header, const std::vector<Row>& rows)
{
    std::vector<std::vector<std::uint8_t>> images;
    images.reserve(rows.size());
    for (const Row& r : rows)
        images.push_back(r.image());
    const std::vector<std::uint8_t> h = header.image();
    return SheetContentDigest(ConstByteSpan(h), images);
}

} // namespace numexa
