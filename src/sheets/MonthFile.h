#pragma once
// Month files: every sheet of one kind whose ID was made in one month.
//
//   offset 0  u32  number of header records written
//   offset 4  u32  number of row records written
//   offset 8       the header records, in the order the sheets were first saved
//   then           the row records; the rows of one sheet stand together
//
// The counts are written but never trusted: records are found by scanning
// the bytes for sheet IDs. Every procedure reads the file whole and, when it
// changes it, writes it whole through a temporary file and rename, so a
// failure leaves the file as it was. Every read-modify-write holds the month
// file's lock (a lock file beside it) from the read to the rename, so two
// running copies of the program never lose each other's sheets; a lock that
// stays taken past its wait (SetMonthFileLockWait) fails the operation.

#include "platform/FileSystem.h"
#include "sheets/RecordBytes.h"
#include "sheets/SheetPaths.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

// Where the records of a kind lie in a month-file image.
struct MonthFileScan {
    std::vector<std::size_t> headers; // offsets of the header records, file order
    std::vector<std::size_t> rows;    // offsets of the row records, file order
};

// Scans a month-file image for the records of a kind. A record is taken at
// a position where its NUL-terminated 19-character ID is a valid header ID
// (or row ID) of the kind and the whole record fits in the image; after a
// record the scan goes on at the record's start + its length - 2. Records
// of the other kinds are passed over the same way without being taken, so a
// text inside any record (an entry, a cell) is never taken for a record.
MonthFileScan ScanMonthFile(ConstByteSpan image, const SheetKindInfo& kind);

// The header records of a kind in a month file, as ScanMonthFile of the
// whole file finds them, for listing: where the counts at the file's start,
// its length (the counted headers, then the counted rows) and the row IDs
// probed across the rows agree, only the headers (and the probes) are read
// and the rows are passed over; otherwise the whole file is read and
// scanned. `read` is false when the file cannot be read (ReadWholeFile's
// failure); image holds the bytes read from the file's start (every offset
// lies inside it with its whole header), bytesRead every byte read.
struct MonthFileHeaders {
    bool read = false;
    FileStatus status;           // why the file could not be read
    std::uint64_t fileSize = 0;  // the file's length, when read
    std::vector<std::uint8_t> image;
    std::vector<std::size_t> headers;
    std::size_t bytesRead = 0;
    bool rowsPassedOver = false; // the rows were not read
};
MonthFileHeaders ReadMonthFileHeaders(const std::string& path, const SheetKindInfo& kind);

// The 19-character ID at the start of a record image.
std::string RecordID(ConstByteSpan record);

// A month-file image: the counts, then the headers and rows as given.
std::vector<std::uint8_t> BuildMonthFile(const std::vector<ConstByteSpan>& headers,
                                         const std::vector<ConstByteSpan>& rows);

enum class StoreError {
    None,
    InvalidID,  // not a valid header ID of the kind
    BadRecord,  // a record image of the wrong length or without the sheet's ID
    NoFile,     // the month file does not exist
    NotFound,   // no header with the ID in the month file
    Damaged,    // the sheet's header holds counts or indexes out of bounds
    ReadFailed,
    WriteFailed,
};

struct StoreResult {
    StoreError error = StoreError::None;
    std::string reason; // what failed, with its cause
    std::string path;   // the month file, when one was concerned
    std::string cause;  // the cause alone ("No space left on device")
    // Where the failure lies when that is not the month file itself: the
    // path and what it is to the month file ("its lock file").
    std::string faultPath;
    std::string faultRole;

    bool ok() const { return error == StoreError::None; }
    explicit operator bool() const { return ok(); }
    static StoreResult Success() { return {}; }
    static StoreResult Failure(StoreError e, std::string why, std::string path = {}, std::string cause = {})
    {
        if (cause.empty())
            cause = why;
        return {e, std::move(why), std::move(path), std::move(cause), {}, {}};
    }
};

// The failure of a file operation on behalf of the month file monthFile:
// the path the failure names is kept as the fault when it is another one
// (role says what it is to the month file).
StoreResult FileFailure(StoreError e, const FileStatus& s, const std::string& monthFile, const char* role);

// A month file that a list could not use whole: it could not be read (cause
// says why), or it was read and holds records that could not be listed.
struct ListedFileProblem {
    std::string path;
    std::string cause; // empty when the file was read
    long leftOut = 0;  // records that could not be listed
};

// How many records of a month file of the counted layout (two counts, then
// the headers) were left out of a list: the counted headers that the scan
// did not find (cut short, or with a damaged ID), unless the header count
// is more than a month could hold. A file too short to hold the counts, and
// not empty, leaves out an unknown number (-1).
long CountedHeadersLeftOut(ConstByteSpan image, std::uint64_t fileSize, std::size_t headerLength,
                           std::size_t headersFound);

// The one notice of a list whose month files were not all usable: each file
// with what was wrong and how many records (recordWord: "sheet", "record")
// were left out. The files are not changed by a list.
std::string ListedFileProblemsNotice(const std::vector<ListedFileProblem>& problems, const char* recordWord);

// How long a month-file operation waits for another copy of the program to
// release the month file's lock: 5 s. Tests shorten it; returns the wait
// set before.
int SetMonthFileLockWait(int ms);

// The lock file of a month file: "." + its name + ".lock" beside it.
std::string MonthFileLockPath(const std::string& monthFilePath);

// Takes the lock of a month file (of any store that keeps month files),
// waiting as long as SetMonthFileLockWait says.
FileStatus LockMonthFile(FileLock& lock, const std::string& monthFilePath);

// Why a header record of the kind cannot be used (a count or index out of
// its bounds, or a record too short), or an empty text for a sound one.
std::string StoredHeaderDamage(SheetKind kind, ConstByteSpan header);

// Saves a sheet into the month file of its ID. A missing month file is made,
// with every missing folder above it; otherwise the stored header a read
// takes (the first sound one with the ID, else the first with the ID) is
// replaced in place (or the header is appended after the last one), every
// stored row of the sheet goes and the new rows follow the remaining rows.
// Bytes of the old file that are no record of the kind are not written
// back. A file laid out as this writes it that already holds exactly the
// header and rows is left untouched (the write would only move the rows).
// The header must carry the ID, each row the row ID.
StoreResult WriteSheetToMonthFile(SheetKind kind, std::string_view sheetId, ConstByteSpan header,
                                  const std::vector<std::vector<std::uint8_t>>& rows);

// Saves a sheet as a new one: under the month file's lock, sheetId is kept
// when no stored header has it, else the next free second is taken (and
// written into the header and the rows), so two copies of the program that
// save at the same moment never share an ID. sheetId comes back as stored.
StoreResult WriteNewSheetToMonthFile(SheetKind kind, std::string& sheetId, std::vector<std::uint8_t> header,
                                     std::vector<std::vector<std::uint8_t>> rows);

// Removes the header a read takes and every row of the sheet.
StoreResult RemoveSheetFromMonthFile(SheetKind kind, std::string_view sheetId);

// Writes entry, operator and note into the first stored header with the ID
// (each cut to its field's width - 1 and closed by a NUL; the bytes behind
// the NUL stay). Nothing else of the file changes and it keeps its length.
// A text that had to be cut is added to `cut` when given ("the entry", ...).
StoreResult PatchHeaderTexts(SheetKind kind, std::string_view sheetId, std::string_view entry,
                             std::string_view operatorName, std::string_view note, ShortenedTexts* cut = nullptr);

// The record images of one stored sheet: every header with the ID (one in
// a sound file; the first is the sheet's) and every row with its row ID, in
// file order. status is NoFile, ReadFailed, InvalidID or NotFound when
// there is none.
struct StoredSheetImage {
    StoreResult status;
    std::vector<std::vector<std::uint8_t>> headers;
    std::vector<std::vector<std::uint8_t>> rows;
};
StoredSheetImage ReadSheetFromMonthFile(SheetKind kind, std::string_view sheetId);

// The header IDs stored in a month file (empty for a missing file).
std::vector<std::string> StoredHeaderIDs(SheetKind kind, std::string_view yearText, std::string_view monthText);

} // namespace numexa
