#pragma once
// Loading records: every result of the loading window kept as the texts its
// boxes showed, one fixed-size record per calculation, in the month file of
// its kind and of the month its ID was made:
//   ~/Numexa/MinSurface2016/mins201605.nmx   minimum-surface designs ("MA", 833 bytes)
//   ~/Numexa/MaxLoading2016/maxl201605.nmx   maximum-loading counts  ("ML", 816 bytes)
// A month file is whole records one after another, with no header; records
// are found by scanning for their IDs. The window's mode picks the kind: 1
// the minimum-surface records, 0 the maximum-loading ones. Every operation
// reads the month file whole and, when it changes it, writes it whole
// through a temporary file and rename under the month file's lock, so a
// failure leaves the file as it was. Nothing here shows a message: a failed
// save says why to its caller.

#include "sheets/MonthFile.h"
#include "sheets/RecordBytes.h"
#include "sheets/SheetId.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

inline constexpr std::string_view MinSurfaceIDPrefix = "MA";
inline constexpr std::string_view MaxLoadingIDPrefix = "ML";

// The kind prefix of a window mode: "MA" for mode 1, "ML" otherwise.
std::string_view LoadingIDPrefix(int loadingMode);

// True when text is a 19-character loading record ID of the mode's kind:
// "M", then 'A' (mode 1) or 'L' (mode 0), '/' at 6 and 9, '-' at 12 and
// decimal digits elsewhere; the date and time are not range-checked.
bool IsValidLoadingID(int loadingMode, std::string_view text);

// The unit kinds of ChargeNameCombo ("Drum", "Box", "Bag", "Carton", "Bucket").
inline constexpr int LoadingUnitKindCount = 5;

// A unit kind byte of a record as an item of ChargeNameCombo: -1 (none) for
// a value outside 0 to 4.
int CheckedUnitKind(int stored);

// An orientation choice byte as an item of OrientComboBox for a unit kind
// (five items for a cylinder, four for a box): -1 for a value outside them.
int CheckedOrientChoice(int unitKind, int stored);

// A minimum-surface design as the window showed it.
struct TMinSurfaceRec {
    static constexpr std::size_t Size = 833;
    static constexpr std::size_t OffID = 0, OffEntry = 22, OffDesigner = 122, OffNote = 172, OffUnitKind = 272,
                                 OffUnitSizes = 273, OffSides = 333, OffRequired = 453, OffLayers = 463,
                                 OffAlignment = 473, OffExterior = 523, OffSurface = 583, OffCartonThickness = 603;

    TextField<22> ID;
    TextField<100> Entry;
    TextField<50> Designer;
    TextField<100> Note;
    std::int8_t UnitKind = 0;                 // as stored; read it through CheckedUnitKind
    std::array<TextField<20>, 3> UnitSizes;   // diameter, height / width, length, height
    std::array<TextField<20>, 6> Sides;       // bottom, top, back, front, left, right
    TextField<10> RequiredNumber;
    TextField<10> Layers;                     // AreaGrid column 0 of the chosen row
    TextField<50> Alignment;                  // column 1
    std::array<TextField<20>, 3> Exterior;    // exterior width, length, height
    TextField<20> SurfaceArea;                // column 2
    TextField<230> CartonThickness;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
    bool operator==(const TMinSurfaceRec&) const = default;
};

// A maximum-loading count as the window showed it.
struct TMaxLoadingRec {
    static constexpr std::size_t Size = 816;
    static constexpr std::size_t OffID = 0, OffEntry = 22, OffDesigner = 122, OffNote = 172, OffUnitKind = 272,
                                 OffOrientChoice = 273, OffOrientText = 274, OffUnitSizes = 304,
                                 OffContainer = 364, OffSides = 424, OffUnitWeight = 544, OffChargeLimit = 564,
                                 OffUnitsLoaded = 584, OffOccupancy = 596;

    TextField<22> ID;
    TextField<100> Entry;
    TextField<50> Designer;
    TextField<100> Note;
    std::int8_t UnitKind = 0;      // as stored; read it through CheckedUnitKind
    std::int8_t OrientChoice = 0;  // as stored; read it through CheckedOrientChoice
    TextField<30> OrientText;      // "No limit", "Standing", "Lying" or empty
    std::array<TextField<20>, 3> UnitSizes;
    std::array<TextField<20>, 3> Container; // width, length, height
    std::array<TextField<20>, 6> Sides;
    TextField<20> UnitWeight;
    TextField<20> ChargeLimit;
    TextField<12> UnitsLoaded;
    TextField<220> Occupancy;

    void encode(ByteSpan buffer) const;
    bool decode(ConstByteSpan buffer);
    std::vector<std::uint8_t> image() const;
    bool operator==(const TMaxLoadingRec&) const = default;
};

// The record size of a mode's kind.
std::size_t LoadingRecordSize(int loadingMode);

// True when both hold the same designer, entry, note, unit kind, unit sizes,
// sides, carton thickness, required number, layers and alignment (the ID,
// exterior sizes and surface area are not compared).
bool SameMinSurfaceRecs(const TMinSurfaceRec& a, const TMinSurfaceRec& b);

// True when both hold the same unit kind and orientation choice bytes, unit
// sizes, container sizes, sides, unit weight and charge limit (the ID, the
// three free texts, orientation text, units loaded and occupancy are not).
bool SameMaxLoadingRecs(const TMaxLoadingRec& a, const TMaxLoadingRec& b);

// The minimum-surface inputs of the window as its boxes show them.
struct MinSurfaceInputTexts {
    bool boxChecked = true;       // TypeBoxRadio
    bool cylinderChecked = false; // TypeCylinderRadio
    std::array<std::string, 3> unitSizes;
    std::array<std::string, 6> sides;
    std::string cartonThickness;
    std::string requiredNumber;
};

// True when rec was made from these inputs: a box kind (above 0) with the
// box radio or kind 0 with the cylinder radio, and equal unit sizes, sides,
// carton thickness and required number.
bool MinSurfaceInputsUnchanged(const TMinSurfaceRec& rec, const MinSurfaceInputTexts& inputs);

// Whether a save keeps the ID shown: true when the saved record holds a
// valid ID of the kind and the compared fields are the same; false when a
// new ID is to be made.
bool KeepsMinSurfaceID(const TMinSurfaceRec& current, const TMinSurfaceRec& saved);
bool KeepsMaxLoadingID(const TMaxLoadingRec& current, const TMaxLoadingRec& saved);

// ---------------------------------------------------------------------------
// Paths

// "C:\Numexa\" with the kind's folder word ("MinSurface", "MaxLoading") and
// file word ("\mins", "\maxl") of the mode.
inline constexpr std::string_view LoadingRootPath = "C:\\Numexa\\";
std::string_view LoadingFolderWord(int loadingMode);
std::string_view LoadingFileWord(int loadingMode);

struct LoadingPaths {
    std::string monthFile;  // root + folder word + year + file word + year + month + ".nmx"
    std::string yearFolder; // root + folder word + year + "/"
};

// The month file and year folder of a year and month text, as paths of this
// system (the root is ~/Numexa/).
LoadingPaths LoadingFilePath(int loadingMode, std::string_view yearText, std::string_view monthText);

// The paths of the month file an ID lives in (year from its characters 2-5,
// month from 7-8); empty for an invalid ID.
LoadingPaths LoadingFilePathOfID(int loadingMode, std::string_view id);

// ---------------------------------------------------------------------------
// The scan and the month files

// The offsets of the records of the mode's kind in a month-file image, file
// order. An ID is tested only where its 19 characters and the NUL after them
// lie inside the image, and a record is taken only where it fits whole (a cut
// last record is ignored); after a record the scan goes on 3 bytes before its
// end. Whole records of the other kind are passed over the same way, so a
// text inside any record is never taken for a record.
std::vector<std::size_t> ScanLoadingRecords(ConstByteSpan image, int loadingMode);

// The records of the mode's kind in a month-file image, file order.
std::vector<std::vector<std::uint8_t>> LoadingRecordsOf(ConstByteSpan image, int loadingMode);

// The records of a month file (none for a missing or unreadable file).
std::vector<std::vector<std::uint8_t>> ReadLoadingMonthFile(int loadingMode, std::string_view yearText,
                                                            std::string_view monthText);

// Saves a record image (of the kind's size, carrying a valid ID of the kind)
// into the month file of its ID: the first stored record with the ID is
// replaced in place, else the record is appended; a missing month file is
// made with its folders. A failure carries the month file and its cause.
StoreResult SaveLoadingRecord(int loadingMode, const std::vector<std::uint8_t>& record);

// Saves a record as a new one: under the month file's lock its ID is kept
// when no stored record has it, else the next free second is taken (and
// written into the record), so two copies of the program that save at the
// same moment never share an ID. The record is appended; its ID comes back
// as stored.
StoreResult SaveNewLoadingRecord(int loadingMode, std::vector<std::uint8_t>& record);

// Removes the first record with the ID; the month file is deleted when none
// remains (its year folder stays). True when the record is gone.
bool DeleteLoadingRecord(int loadingMode, std::string_view id);

// Writes entry, designer and note (cut to their fields) into the first
// stored record with the ID; the file keeps its length and every other byte.
// Gives the record as patched, nothing when it is not stored or the file
// could not be rewritten.
std::optional<std::vector<std::uint8_t>> PatchLoadingTexts(int loadingMode, std::string_view id,
                                                           std::string_view entry, std::string_view designer,
                                                           std::string_view note);

// The stored record with the ID, nothing when there is none.
std::optional<std::vector<std::uint8_t>> ReadLoadingRecord(int loadingMode, std::string_view id);

// A new ID of the mode's kind for the moment now, never one handed out
// before in this run nor one stored in the month file it would go to: the
// next free second is taken instead.
std::string NewLoadingID(int loadingMode, const SheetDateTime& now);

// The first year to offer in the year list: the first of presentYear - 20
// to presentYear whose year folder of the kind holds a ".nmx" file, and when
// that is presentYear - 20 the earliest year of the unbroken run of such
// folders back from it; presentYear when there is none.
int FindFirstLoadingYear(int loadingMode, int presentYear);

// ---------------------------------------------------------------------------
// The record list

struct LoadingListColumn {
    const char* heading;
    std::string widthSample; // the column is as wide as this text + " "
};

// The columns of the record list of a mode (10 for mode 1, 12 for mode 0).
const std::vector<LoadingListColumn>& LoadingListColumns(int loadingMode);

// "Cylinder" for unit kind 0, "Box" for a kind above 0, empty for none.
std::string UnitKindText(int unitKind);

// "D-" + s1 + " H-" + s2 for a cylinder, "W-" + s1 + " L-" + s2 + " H-" + s3
// for a box, empty for none.
std::string UnitDimensionText(int unitKind, const std::string& s1, const std::string& s2, const std::string& s3);

// The cells of a record's row, in column order.
std::vector<std::string> MinSurfaceListRow(const TMinSurfaceRec& rec);
std::vector<std::string> MaxLoadingListRow(const TMaxLoadingRec& rec);

// The list's column of each free text of a mode.
int LoadingListEntryColumn(int loadingMode);
int LoadingListNoteColumn(int loadingMode);
int LoadingListDesignerColumn(int loadingMode);

// True when the filter is empty or text contains it (case matters).
bool PassesLoadingFilter(const std::string& text, const std::string& filter);

struct LoadingListing {
    std::vector<std::vector<std::string>> rows; // one per record listed, file order, months ascending
    std::vector<std::string> designers;         // distinct non-empty designers in order of first appearance
    std::vector<std::string> entries;           // the same for the entries
    // The month files of the period that could not be read (other than
    // missing ones) or hold records that could not be listed: a piece that
    // is no whole record of the kind (cut short, or with a damaged ID).
    std::vector<ListedFileProblem> problems;
};

// The records of a year for the months chosen by MonCombo's item (0 "1 - 12"
// all twelve, else that month), those that pass both filters when filtered.
LoadingListing ListLoadingRecords(int loadingMode, std::string_view yearText, int monthItem, bool filtered = false,
                                  const std::string& entryFilter = {}, const std::string& designerFilter = {});

} // namespace numexa
