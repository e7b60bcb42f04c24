/*
 * Keeps the sheets of one kind and month in a single binary file: two 32-bit counts, then the
 * header records, then the row records. Reads go through a scan that finds records by their ID
 * text, not by the counts, so sound records around a damaged one can still be found. A save,
 * delete or patch takes the month's lock, reads the whole file, changes the image in memory and
 * writes the whole file back, in that order. Listings can read the headers alone once the counts
 * are confirmed, and fall back to the full scan otherwise. New sheets get their final ID while the
 * lock is held, so that two running copies cannot settle on the same one.
 */
#include "sheets/MonthFile.h"

#include "sheets/SheetId.h"
#include "sheets/SheetRecords.h"
#include "sheets/ShortenedTexts.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numexa {

namespace {

// Length of the ID text without its NUL; an ID therefore needs this many bytes plus one to be
// recognised.
constexpr std::size_t IdFieldTextLength = static_cast<std::size_t>(SheetIDLength);

// The 19-character text at p when it is NUL-terminated there and lies
// inside the image; empty otherwise.
std::string_view IdTextAt(ConstByteSpan image, std::size_t p)
{
    // The first test keeps the NUL probe inside the image: with 19 characters, the last position
    // that can hold an ID is the image size minus 20.
    if (p + IdFieldTextLength >= image.size() || image[p + IdFieldTextLength] != 0)
        return {};
    // The view points into the image and copies nothing, so it is valid only while the image stays
    // in place.
    return std::string_view(reinterpret_cast<const char*>(image.data() + p), IdFieldTextLength);
}

// Compares the full ID field including its NUL. A record too short for the field, or an ID of
// another length, is no match rather than a read past the end.
bool SameID(ConstByteSpan record, std::string_view id)
{
    return record.size() > IdFieldTextLength && id.size() == IdFieldTextLength
        && std::memcmp(record.data(), id.data(), IdFieldTextLength) == 0 && record[IdFieldTextLength] == 0;
}

// Cuts records out of the image without copying them. The offsets must come from a scan of this
// same image, which took only records that fit whole, and the image must outlive the result.
std::vector<ConstByteSpan> Spans(ConstByteSpan image, const std::vector<std::size_t>& offsets, std::size_t length)
{
    std::vector<ConstByteSpan> out;
    out.reserve(offsets.size());
    for (std::size_t off : offsets)
        out.push_back(image.subspan(off, length));
    return out;
}

// A month file as read. The scan holds byte offsets into the image, so replacing or resizing the
// image makes the scan useless.
struct LoadedMonthFile {
    StoreResult status;
    std::string path;
    bool exists = false;
    std::vector<std::uint8_t> image;
    MonthFileScan scan;
};

// The wait is handed out by reference, so that SetMonthFileLockWait can change the one value that
// later lock calls use. It starts at 5000 ms, five seconds.
int& LockWaitMs()
{
    static int ms = 5000;
    return ms;
}

// The error text carries the refused ID, so the caller's message shows what was asked for.
StoreResult InvalidID(std::string_view sheetId)
{
    return StoreResult::Failure(StoreError::InvalidID, "not a sheet ID of the kind: " + std::string(sheetId));
}

// Reads the month file of the ID into f (a missing file leaves f empty with
// exists false).
StoreResult ReadMonthFileInto(SheetKind kind, LoadedMonthFile& f)
{
    // The path must already be set by the caller. NoFile is kept apart from ReadFailed because a
    // save may go on after the first but not after the second.
    if (!PathExists(f.path))
        return StoreResult::Failure(StoreError::NoFile, "no month file " + f.path, f.path);
    // Set before the read, so a file that is there but unreadable is not mistaken for a new one.
    f.exists = true;
    FileStatus read = ReadWholeFile(f.path, f.image);
    if (!read)
        return FileFailure(StoreError::ReadFailed, read, f.path, nullptr);
    // The offsets are taken from the image in f itself, which is why f must not be given another
    // image afterwards.
    f.scan = ScanMonthFile(ConstByteSpan(f.image), KindInfo(kind));
    return StoreResult::Success();
}

LoadedMonthFile LoadMonthFile(SheetKind kind, std::string_view sheetId)
{
    LoadedMonthFile f;
    // The ID is checked first because the path is built from its characters. No lock is taken on
    // this way, which serves reads.
    if (!IsValidSheetID(KindInfo(kind).prefix, sheetId, 0)) {
        f.status = InvalidID(sheetId);
        return f;
    }
    f.path = SheetFilePathOfID(kind, sheetId);
    f.status = ReadMonthFileInto(kind, f);
    return f;
}

// Takes the lock of the ID's month file and reads the file. A save
// (makeFolders) first makes every missing folder, and a missing file is no
// failure for it; for a delete or patch a missing file or folder is NoFile.
StoreResult LockAndLoad(SheetKind kind, std::string_view sheetId, bool makeFolders, FileLock& lock,
                        LoadedMonthFile& f)
{
    f.path = SheetFilePathOfID(kind, sheetId);
    // Characters 2 to 5 of the ID are the year. The ID must have been checked before, since substr
    // throws when the text ends before position 2.
    const std::string folder = SheetYearFolder(kind, sheetId.substr(2, 4));
    // The folder has to exist before the lock is taken, because the lock file lies beside the
    // month file.
    if (makeFolders) {
        FileStatus made = MakeDirectories(folder);
        if (!made)
            return FileFailure(StoreError::WriteFailed, made, f.path, "the folder it goes into");
    } else if (!PathExists(f.path)) {
        return StoreResult::Failure(StoreError::NoFile, "no month file " + f.path, f.path);
    }
    // The lock comes before the read. Read first, and a sheet stored by another copy in between
    // would be lost when the older image is written back.
    FileStatus locked = LockMonthFile(lock, f.path);
    if (!locked)
        return FileFailure(StoreError::WriteFailed, locked, f.path, "its lock file");
    StoreResult read = ReadMonthFileInto(kind, f);
    // Only a missing file is forgiven, and only for a save. Going on after a failed read would
    // rebuild the file from an empty or partial image and drop the other sheets.
    if (!read && !(makeFolders && read.error == StoreError::NoFile))
        return read;
    return StoreResult::Success();
}

// Index (into scan.headers) of the header with the ID that a read takes:
// the first sound one, else the first one; -1 when there is none.
long TakenHeaderWithID(const LoadedMonthFile& f, SheetKind kind, std::string_view id)
{
    const SheetKindInfo& info = KindInfo(kind);
    ConstByteSpan image(f.image);
    // Remembers the first match as the fallback. With two headers of one ID, the first damaged and
    // the second sound, the result is 1; with both damaged it is 0.
    long first = -1;
    for (std::size_t i = 0; i < f.scan.headers.size(); ++i) {
        ConstByteSpan h = image.subspan(f.scan.headers[i], info.headerLength);
        if (!SameID(h, id))
            continue;
        if (StoredHeaderDamage(kind, h).empty())
            return static_cast<long>(i);
        if (first < 0)
            first = static_cast<long>(i);
    }
    return first;
}

// Writes the complete file each time; there is no partial update. The role text reaches the user
// only when the failing path is not the month file itself.
StoreResult WriteImage(const std::string& path, const std::vector<std::uint8_t>& image)
{
    FileStatus w = WriteWholeFile(path, image);
    if (!w)
        return FileFailure(StoreError::WriteFailed, w, path, "the folder it goes into");
    return StoreResult::Success();
}

// Runs before any lock or file access. Scans find records by ID and step over them by their fixed
// length, so a record with another ID or length must not get into the file.
StoreResult CheckRecords(const SheetKindInfo& info, std::string_view sheetId, ConstByteSpan header,
                         const std::vector<std::vector<std::uint8_t>>& rows)
{
    if (!IsValidSheetID(info.prefix, sheetId, 0))
        return InvalidID(sheetId);
    const std::string rowId = RowSheetID(sheetId);
    if (header.size() != info.headerLength || !SameID(header, sheetId))
        return StoreResult::Failure(StoreError::BadRecord, "the header does not carry the sheet ID " + std::string(sheetId));
    for (const auto& r : rows) {
        if (r.size() != info.rowLength || !SameID(ConstByteSpan(r), rowId))
            return StoreResult::Failure(StoreError::BadRecord, "a row does not carry the row ID " + rowId);
    }
    return StoreResult::Success();
}

// The save into a month file read under its lock (f.exists false: a new file).
StoreResult StoreIntoLoaded(SheetKind kind, const LoadedMonthFile& f, std::string_view sheetId, ConstByteSpan header,
                            const std::vector<std::vector<std::uint8_t>>& rows)
{
    const SheetKindInfo& info = KindInfo(kind);
    std::vector<ConstByteSpan> newRows;
    newRows.reserve(rows.size());
    for (const auto& r : rows)
        newRows.emplace_back(r);
    // Nothing to merge with: the new file holds this one header and its rows.
    if (!f.exists)
        return WriteImage(f.path, BuildMonthFile({header}, newRows));

    const std::string rowId = RowSheetID(sheetId);
    ConstByteSpan image(f.image);
    // Both lists view f.image while the new records view the caller's data; BuildMonthFile copies
    // them all, so both must stay unchanged until then.
    std::vector<ConstByteSpan> headers = Spans(image, f.scan.headers, info.headerLength);
    std::vector<ConstByteSpan> keptRows;
    for (std::size_t off : f.scan.rows) {
        ConstByteSpan r = image.subspan(off, info.rowLength);
        if (!SameID(r, rowId))
            keptRows.push_back(r);
    }
    // An existing header is replaced where it stands, while the sheet's old rows are dropped and
    // the new ones go to the end. Saving A with three rows into headers A, B and rows A1, A2, B1
    // gives headers A, B and rows B1, A1, A2, A3.
    long found = TakenHeaderWithID(f, kind, sheetId);
    if (found >= 0)
        headers[static_cast<std::size_t>(found)] = header;
    else
        headers.push_back(header);
    keptRows.insert(keptRows.end(), newRows.begin(), newRows.end());
    return WriteImage(f.path, BuildMonthFile(headers, keptRows));
}

// Whether the month file already holds exactly the sheet a store would
// write: laid out as the store writes month files (the counts, then the
// headers, then the rows, nothing else), the header a read takes
// byte-equal to `header`, and the sheet's rows, in file order, byte-equal
// to `rows`. Writing it again would only move those rows to the file's end;
// every read and listing gives the same either way.
bool StoredAlready(SheetKind kind, const LoadedMonthFile& f, std::string_view sheetId, ConstByteSpan header,
                   const std::vector<std::vector<std::uint8_t>>& rows)
{
    if (!f.exists)
        return false;
    const SheetKindInfo& info = KindInfo(kind);
    const ConstByteSpan image(f.image);
    const std::size_t headerCount = f.scan.headers.size();
    const std::size_t rowCount = f.scan.rows.size();
    // The 8 bytes of counts come first, so header i starts at 8 + i * headerLength and the rows
    // follow the last header.
    const std::size_t rowsStart = 8 + headerCount * info.headerLength;
    // The size must match to the byte. A file with stray bytes or wrong counts is thus written
    // anew, which brings it back to the plain layout.
    if (image.size() != rowsStart + rowCount * info.rowLength || le::GetU32(image, 0) != headerCount ||
        le::GetU32(image, 4) != rowCount)
        return false;
    for (std::size_t i = 0; i < headerCount; ++i)
        if (f.scan.headers[i] != 8 + i * info.headerLength)
            return false;
    for (std::size_t i = 0; i < rowCount; ++i)
        if (f.scan.rows[i] != rowsStart + i * info.rowLength)
            return false;
    const long found = TakenHeaderWithID(f, kind, sheetId);
    if (found < 0)
        return false;
    // Compares with the header a read would take, so a sound copy behind a damaged one is the one
    // that counts.
    const ConstByteSpan stored = image.subspan(f.scan.headers[static_cast<std::size_t>(found)], info.headerLength);
    if (header.size() != stored.size() || !std::equal(stored.begin(), stored.end(), header.begin()))
        return false;
    const std::string rowId = RowSheetID(sheetId);
    // Counts the stored rows matched so far. With three stored and two given, the third finds k =
    // 2 and fails here; with two stored and three given, the final comparison of k with 3 fails.
    std::size_t k = 0;
    for (std::size_t off : f.scan.rows) {
        const ConstByteSpan r = image.subspan(off, info.rowLength);
        if (!SameID(r, rowId))
            continue;
        if (k >= rows.size() || rows[k].size() != r.size() || !std::equal(r.begin(), r.end(), rows[k].begin()))
            return false;
        ++k;
    }
    return k == rows.size();
}

// Writes the ID over the start of a record, where headers and rows both keep it. The record must
// be at least as wide as the ID field.
void PutID(std::vector<std::uint8_t>& record, std::string_view id)
{
    SetFieldText(reinterpret_cast<char*>(record.data()), static_cast<std::size_t>(SheetIDFieldWidth), id);
}

} // namespace

// Looks for an ID at each byte position and jumps over a record once one is taken. The stored
// counts are not consulted, so offsets stay right even when the counts are wrong or bytes lie
// between records.
MonthFileScan ScanMonthFile(ConstByteSpan image, const SheetKindInfo& kind)
{
    MonthFileScan scan;
    // Signed, because the end test below subtracts 20 and an image shorter than that must give a
    // negative number, not a huge one.
    const long long size = static_cast<long long>(image.size());
    long long p = 0;
    while (p < size) {
        const std::size_t at = static_cast<std::size_t>(p);
        std::string_view text = IdTextAt(image, at);
        if (!text.empty()) {
            // Which record, if any, starts here, and how long it is.
            std::size_t length = 0;
            // Stays null for a record of another kind: such a record is jumped over whole, so
            // ID-like text inside it is not taken, but it goes into neither list.
            std::vector<std::size_t>* into = nullptr;
            if (IsValidSheetID(kind.prefix, text, 0)) {
                length = kind.headerLength;
                into = &scan.headers;
            } else if (IsValidSheetID(kind.prefix, text, 1)) {
                length = kind.rowLength;
                into = &scan.rows;
            } else if (std::optional<SheetKind> other = SheetKindOfPrefix(text)) {
                const SheetKindInfo& o = KindInfo(*other);
                if (IsValidSheetID(o.prefix, text, 0))
                    length = o.headerLength;
                else if (IsValidSheetID(o.prefix, text, 1))
                    length = o.rowLength;
            }
            // A record is taken only where it fits whole; an ID whose record
            // is cut by the end of the image is an ordinary byte.
            if (length > 0 && at + length <= image.size()) {
                if (into)
                    into->push_back(at);
                // Together with the ++p below this moves on by length - 2, to two bytes before the
                // record's end. A 100-byte record at 8 gives p = 105, then 106, and a record
                // following at 108 is met two steps later.
                p += static_cast<long long>(length) - 3;
            }
        }
        // At size - 20 an ID with its NUL just fits, and that position has been tried by now.
        // Beyond it no ID can fit, so stopping here misses nothing.
        if (p >= size - 20)
            break;
        ++p;
    }
    return scan;
}

namespace {

// Every how many rows the listing looks at a row's ID before it trusts the
// counts and passes the rows over.
constexpr std::size_t kRowProbeStep = 128;

// The headers read without the rows, when the file confirms its counts;
// false (out untouched but for bytesRead) when it does not.
bool ReadCountedHeaders(int fd, std::size_t size, const SheetKindInfo& kind, MonthFileHeaders& out)
{
    // pread may deliver fewer bytes than asked, hence the loop. End of file and an error both give
    // false, which sends the caller to the full scan.
    auto readAt = [&](std::size_t at, std::size_t n, std::uint8_t* into) {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fd, into + done, n - done, static_cast<off_t>(at + done));
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        // Adds completed reads only, so a read that breaks off midway is not counted.
        out.bytesRead += n;
        return true;
    };
    std::uint8_t counts[8];
    if (size < 8 || !readAt(0, 8, counts))
        return false;
    // Held in 64 bits, so that a damaged count close to 2^32 times a record length does not wrap
    // round to a believable size.
    const std::uint64_t headerCount = le::GetU32(ConstByteSpan(counts, 8), 0);
    const std::uint64_t rowCount = le::GetU32(ConstByteSpan(counts, 8), 4);
    const std::uint64_t rowsStart = 8 + headerCount * kind.headerLength;
    // A file without headers or without rows takes the full scan, as the check below needs a first
    // row. The exact size match also keeps the buffer below no larger than the file, whatever the
    // counts say.
    if (headerCount == 0 || rowCount == 0 || rowsStart + rowCount * kind.rowLength != size)
        return false;

    // The headers and the first row, scanned as the whole file would be up
    // to there: exactly the counted headers, one after the other.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(rowsStart) + kind.rowLength);
    if (!readAt(0, image.size(), image.data()))
        return false;
    const MonthFileScan scan = ScanMonthFile(ConstByteSpan(image), kind);
    if (scan.headers.size() != headerCount || scan.rows.size() != 1 || scan.rows[0] != rowsStart)
        return false;
    for (std::size_t i = 0; i < scan.headers.size(); ++i)
        if (scan.headers[i] != 8 + i * kind.headerLength)
            return false;

    // Rows where the counts put them: a row ID of the kind at the last row
    // and at every kRowProbeStep-th.
    auto rowAt = [&](std::uint64_t k) {
        // Reads just the ID and its NUL, not the row, which is what makes the probes cheap.
        std::uint8_t id[IdFieldTextLength + 1];
        if (!readAt(static_cast<std::size_t>(rowsStart + k * kind.rowLength), sizeof id, id))
            return false;
        return id[IdFieldTextLength] == 0 &&
               IsValidSheetID(kind.prefix, std::string_view(reinterpret_cast<const char*>(id), IdFieldTextLength), 1);
    };
    // With 300 rows this looks at rows 128 and 256, and the check after the loop at row 299. Row 0
    // was already found by the scan.
    for (std::uint64_t k = kRowProbeStep; k < rowCount; k += kRowProbeStep)
        if (!rowAt(k))
            return false;
    if (!rowAt(rowCount - 1))
        return false;
    // Cuts the first row off again. The header offsets lie before the cut and stay valid.
    image.resize(static_cast<std::size_t>(rowsStart));
    out.image = std::move(image);
    out.headers = scan.headers;
    // Tells the caller that the image holds the counts and headers only, so its size is not the
    // file's size.
    out.rowsPassedOver = true;
    return true;
}

} // namespace

MonthFileHeaders ReadMonthFileHeaders(const std::string& path, const SheetKindInfo& kind)
{
    MonthFileHeaders out;
    int fd = -1;
    std::uint64_t size = 0;
    out.status = OpenFileForReading(path, fd, size);
    if (!out.status)
        return out; // nothing there, or no plain file: never opened for use
    // The result is kept so that the descriptor can be closed on both ways before it is looked at.
    const bool counted = ReadCountedHeaders(fd, static_cast<std::size_t>(size), kind, out);
    ::close(fd);
    if (counted) {
        out.read = true;
        out.fileSize = size;
        return out;
    }
    // Today's way: the whole file, scanned.
    out.status = ReadWholeFile(path, out.image);
    if (!out.status)
        return out;
    out.read = true;
    // Taken from the bytes just read and not from the earlier open, since the file may have
    // changed in between.
    out.fileSize = out.image.size();
    // Added to what the failed short way had read, so the figure covers both attempts.
    out.bytesRead += out.image.size();
    out.headers = ScanMonthFile(ConstByteSpan(out.image), kind).headers;
    return out;
}

// Always names the month file, and names a second path only when the fault struck elsewhere. If
// the lock file fails, path is the month file, faultPath the lock file and faultRole "its lock
// file"; a null role leaves the last two empty.
StoreResult FileFailure(StoreError e, const FileStatus& s, const std::string& monthFile, const char* role)
{
    StoreResult r = StoreResult::Failure(e, s.reason, monthFile, s.cause);
    if (role && !s.path.empty() && s.path != monthFile) {
        r.faultPath = s.path;
        r.faultRole = role;
    }
    return r;
}

// Returns how many headers the file claims beyond those found, 0 when none or when the count is
// not believable, and -1 when the file is too short for its counts. The file size is passed apart
// because the image may hold the headers only.
long CountedHeadersLeftOut(ConstByteSpan image, std::uint64_t fileSize, std::size_t headerLength,
                           std::size_t headersFound)
{
    if (fileSize == 0)
        return 0;
    if (fileSize < 8 || image.size() < 8)
        return -1;
    const std::uint64_t counted = le::GetU32(image, 0);
    // Tested before the subtraction, which is unsigned and would wrap. A count of 12 with 10 found
    // gives 2; with 13 found it gives 0.
    if (counted <= headersFound || headerLength == 0)
        return 0;
    // A month holds at most one sheet a second (IDs are made by the
    // second): a count beyond that is no count at all.
    constexpr std::uint64_t SecondsInAMonth = 31ull * 24 * 60 * 60;
    // The limit is 2,678,400; a stored count of 3,000,000 is therefore not reported as millions of
    // lost sheets.
    if (counted > SecondsInAMonth)
        return 0;
    return static_cast<long>(counted - headersFound);
}

// Expects the record word in the singular and adds the "s" itself.
std::string ListedFileProblemsNotice(const std::vector<ListedFileProblem>& problems, const char* recordWord)
{
    std::string text = std::string("Not every ") + recordWord + " of the period could be listed; the files are left as "
                       "they are:";
    for (const ListedFileProblem& p : problems) {
        text += "\n\n" + p.path + "\n";
        // A cause wins over the count, since an unread file has no meaningful count. A negative
        // leftOut is the -1 of CountedHeadersLeftOut.
        if (!p.cause.empty())
            text += "This file could not be read. " + p.cause + ". None of its " + recordWord + "s is listed.";
        else if (p.leftOut < 0)
            text += "This file is too short to hold a " + std::string(recordWord) + "; nothing in it is listed.";
        else
            text += std::to_string(p.leftOut) + " " + recordWord + (p.leftOut == 1 ? "" : "s") +
                    " left out: cut short or damaged.";
    }
    return text;
}

std::string RecordID(ConstByteSpan record)
{
    // Caps the length at the record's own size, so a short record is not read past its end.
    std::size_t n = record.size() < IdFieldTextLength ? record.size() : IdFieldTextLength;
    return FieldText(reinterpret_cast<const char*>(record.data()), n);
}

// Sums the sizes first, then copies into a fresh buffer, so the spans may view the old image. Two
// headers of 100 bytes and three rows of 50 give 358 bytes with the rows from 208. Empty lists
// give a valid file of 8 zero bytes.
std::vector<std::uint8_t> BuildMonthFile(const std::vector<ConstByteSpan>& headers,
                                         const std::vector<ConstByteSpan>& rows)
{
    std::size_t total = 8;
    for (ConstByteSpan h : headers)
        total += h.size();
    for (ConstByteSpan r : rows)
        total += r.size();
    std::vector<std::uint8_t> out(total, 0);
    ByteSpan b(out);
    le::PutU32(b, 0, static_cast<std::uint32_t>(headers.size()));
    le::PutU32(b, 4, static_cast<std::uint32_t>(rows.size()));
    std::size_t pos = 8;
    for (ConstByteSpan h : headers) {
        std::memcpy(out.data() + pos, h.data(), h.size());
        pos += h.size();
    }
    for (ConstByteSpan r : rows) {
        std::memcpy(out.data() + pos, r.data(), r.size());
        pos += r.size();
    }
    return out;
}

// Returns the wait in force before, so that a caller can put it back.
int SetMonthFileLockWait(int ms)
{
    const int before = LockWaitMs();
    LockWaitMs() = ms;
    return before;
}

// The lock file stands in the month file's folder, as a dot file: "a/x.dat" gives "a/.x.dat.lock",
// and "x.dat" gives ".x.dat.lock". Copies of the program exclude each other only if they all form
// the same name.
std::string MonthFileLockPath(const std::string& monthFilePath)
{
    const std::size_t slash = monthFilePath.find_last_of('/');
    if (slash == std::string::npos)
        return "." + monthFilePath + ".lock";
    return monthFilePath.substr(0, slash + 1) + "." + monthFilePath.substr(slash + 1) + ".lock";
}

// The lock belongs to the caller's object, so one lock can span the read, the change and the
// write.
FileStatus LockMonthFile(FileLock& lock, const std::string& monthFilePath)
{
    return lock.acquire(MonthFileLockPath(monthFilePath), LockWaitMs());
}

namespace {

template <typename Header>
std::string DamageOf(ConstByteSpan h, std::string (*damage)(const Header&))
{
    Header r;
    // The damage check runs only on a record that decoded; a failed decode is itself reported as
    // damage. An empty text means the header is sound.
    return r.decode(h) ? damage(r) : std::string("the header record is cut short");
}

} // namespace

std::string StoredHeaderDamage(SheetKind kind, ConstByteSpan h)
{
    switch (kind) {
    case SheetKind::Calc:
        return DamageOf<TCalcSheetHeaderRec>(h, CalcSheetHeaderDamage);
    case SheetKind::FitCurve:
        return DamageOf<TFitCurveHeaderRec>(h, FitCurveHeaderDamage);
    case SheetKind::CalByFitCurve:
        return DamageOf<TCalByFitCurveHeaderRec>(h, CalByFitCurveHeaderDamage);
    case SheetKind::Spectrum:
        return DamageOf<TSpectrumHeaderRec>(h, SpectrumHeaderDamage);
    }
    // Reached only by a value outside the enum; the text is not empty, so such a header counts as
    // damaged.
    return "no such sheet kind";
}

StoreResult WriteSheetToMonthFile(SheetKind kind, std::string_view sheetId, ConstByteSpan header,
                                  const std::vector<std::vector<std::uint8_t>>& rows)
{
    StoreResult checked = CheckRecords(KindInfo(kind), sheetId, header, rows);
    if (!checked)
        return checked;
    // Declared in this function so that it lives past the write. The comparison with the stored
    // sheet must also happen under it, or it could judge a file that is being replaced.
    FileLock lock;
    LoadedMonthFile f;
    StoreResult loaded = LockAndLoad(kind, sheetId, true, lock, f);
    if (!loaded)
        return loaded;
    // A sheet stored again unchanged is left as it stands.
    if (StoredAlready(kind, f, sheetId, header, rows))
        return StoreResult::Success();
    return StoreIntoLoaded(kind, f, sheetId, header, rows);
}

// The header and rows are taken by value because their IDs may be rewritten here. The caller's
// sheetId changes only after a successful write, so a failed save leaves it as it was.
StoreResult WriteNewSheetToMonthFile(SheetKind kind, std::string& sheetId, std::vector<std::uint8_t> header,
                                     std::vector<std::vector<std::uint8_t>> rows)
{
    const SheetKindInfo& info = KindInfo(kind);
    StoreResult checked = CheckRecords(info, sheetId, ConstByteSpan(header), rows);
    if (!checked)
        return checked;
    std::string id = sheetId;
    // The free second may lie in the next month: its month file is locked
    // and asked in turn.
    for (int month = 0; month < 24; ++month) {
        // A fresh lock and image for each turn, because the ID may have moved on to another
        // month's file.
        FileLock lock;
        LoadedMonthFile f;
        StoreResult loaded = LockAndLoad(kind, id, true, lock, f);
        if (!loaded)
            return loaded;
        // Collects the IDs of damaged headers too, so a new sheet does not take the ID of a broken
        // one.
        std::set<std::string> stored;
        ConstByteSpan image(f.image);
        for (std::size_t off : f.scan.headers)
            stored.insert(RecordID(image.subspan(off, info.headerLength)));
        std::optional<FreeSheetID> free =
            NextFreeIDInMonth(info.prefix, id, [&](const std::string& s) { return stored.count(s) > 0; });
        if (!free)
            return InvalidID(id);
        // Kept even when the ID has left this month: the next turn then locks and reads the file
        // that the new ID belongs to.
        id = free->id;
        if (!free->inMonth || !IsValidSheetID(info.prefix, id, 0))
            continue;
        NoteSheetIDIssued(id);
        // Header and rows must change together, since a read gathers the rows by the row form of
        // the header's ID. If another copy has just stored the wanted second, this is where the
        // records get the next free one.
        PutID(header, id);
        const std::string rowId = RowSheetID(id);
        for (auto& r : rows)
            PutID(r, rowId);
        StoreResult written = StoreIntoLoaded(kind, f, id, ConstByteSpan(header), rows);
        if (written)
            sheetId = id;
        return written;
    }
    return StoreResult::Failure(StoreError::WriteFailed, "no free sheet ID after " + sheetId, {}, "no free sheet ID");
}

namespace {

// The start of a delete or patch: the month file locked and read, and the
// index of the header a read takes.
StoreResult LockAndFind(SheetKind kind, std::string_view sheetId, FileLock& lock, LoadedMonthFile& f, long& found)
{
    // Checked before LockAndLoad, which cuts the year out of the ID without looking at its length.
    if (!IsValidSheetID(KindInfo(kind).prefix, sheetId, 0))
        return InvalidID(sheetId);
    StoreResult loaded = LockAndLoad(kind, sheetId, false, lock, f);
    if (!loaded)
        return loaded;
    found = TakenHeaderWithID(f, kind, sheetId);
    if (found < 0)
        return StoreResult::Failure(StoreError::NotFound, "no sheet " + std::string(sheetId) + " in " + f.path, f.path);
    return StoreResult::Success();
}

} // namespace

StoreResult RemoveSheetFromMonthFile(SheetKind kind, std::string_view sheetId)
{
    const SheetKindInfo& info = KindInfo(kind);
    FileLock lock;
    LoadedMonthFile f;
    long found = -1;
    StoreResult start = LockAndFind(kind, sheetId, lock, f, found);
    if (!start)
        return start;
    ConstByteSpan image(f.image);
    std::vector<ConstByteSpan> headers = Spans(image, f.scan.headers, info.headerLength);
    // The index counts within scan.headers, and Spans keeps that order, so it fits this list as
    // well.
    headers.erase(headers.begin() + found);
    const std::string rowId = RowSheetID(sheetId);
    std::vector<ConstByteSpan> keptRows;
    for (std::size_t off : f.scan.rows) {
        ConstByteSpan r = image.subspan(off, info.rowLength);
        if (!SameID(r, rowId))
            keptRows.push_back(r);
    }
    // Deleting the last sheet leaves a file with zero counts; the file itself is not removed.
    return WriteImage(f.path, BuildMonthFile(headers, keptRows));
}

StoreResult PatchHeaderTexts(SheetKind kind, std::string_view sheetId, std::string_view entry,
                             std::string_view operatorName, std::string_view note, ShortenedTexts* cut)
{
    const SheetKindInfo& info = KindInfo(kind);
    FileLock lock;
    LoadedMonthFile f;
    long found = -1;
    StoreResult start = LockAndFind(kind, sheetId, lock, f, found);
    if (!start)
        return start;
    // Points into f.image, which must not be resized from here to the write. The patch changes no
    // length, so the counts and the other records stay as they were.
    char* h = reinterpret_cast<char*>(f.image.data() + f.scan.headers[static_cast<std::size_t>(found)]);
    ShortenedTexts told;
    // A text that does not fit is noted with its full length and the room there is, one byte less
    // than the field for the NUL: a field of 20 bytes holds 19 characters.
    auto set = [&](std::size_t off, std::size_t width, std::string_view text, const char* what) {
        if (!SetFieldText(h + off, width, text))
            told.push_back({what, StoredLength(text), width > 0 ? width - 1 : 0});
    };
    set(info.entryOffset, info.entryWidth, entry, EntryTextName);
    set(info.operatorOffset, info.operatorWidth, operatorName, OperatorTextName);
    set(info.noteOffset, info.noteWidth, note, NoteTextName);
    StoreResult written = WriteImage(f.path, f.image);
    // The shortened texts are passed on only after the write succeeded; before that nothing in the
    // file has been cut.
    if (written && cut)
        cut->insert(cut->end(), told.begin(), told.end());
    return written;
}

StoredSheetImage ReadSheetFromMonthFile(SheetKind kind, std::string_view sheetId)
{
    StoredSheetImage out;
    const SheetKindInfo& info = KindInfo(kind);
    LoadedMonthFile f = LoadMonthFile(kind, sheetId);
    if (!f.status) {
        out.status = f.status;
        return out;
    }
    ConstByteSpan image(f.image);
    // Hands back all headers with the ID, in file order, and leaves the choice among duplicates to
    // the caller. They are copied because the image ends with this function.
    for (std::size_t off : f.scan.headers) {
        ConstByteSpan h = image.subspan(off, info.headerLength);
        if (SameID(h, sheetId))
            out.headers.emplace_back(h.begin(), h.end());
    }
    // Rows alone make no sheet: without a header the result is NotFound, even if rows with the ID
    // are there.
    if (out.headers.empty()) {
        out.status = StoreResult::Failure(StoreError::NotFound, "no sheet " + std::string(sheetId) + " in " + f.path);
        return out;
    }
    const std::string rowId = RowSheetID(sheetId);
    for (std::size_t off : f.scan.rows) {
        ConstByteSpan r = image.subspan(off, info.rowLength);
        if (SameID(r, rowId))
            out.rows.emplace_back(r.begin(), r.end());
    }
    return out;
}

// A missing or unreadable file gives an empty list, the same as a month without sheets. Duplicate
// IDs stay in the list.
std::vector<std::string> StoredHeaderIDs(SheetKind kind, std::string_view yearText, std::string_view monthText)
{
    std::vector<std::string> ids;
    const SheetKindInfo& info = KindInfo(kind);
    std::vector<std::uint8_t> image;
    if (!ReadWholeFile(SheetFilePath(kind, yearText, monthText), image))
        return ids;
    ConstByteSpan span(image);
    for (std::size_t off : ScanMonthFile(span, info).headers)
        ids.push_back(RecordID(span.subspan(off, info.headerLength)));
    return ids;
}

// Defined here rather than with the IDs, since it looks into the month files.
std::string NewSheetID(std::string_view prefix, const SheetDateTime& now)
{
    std::optional<SheetKind> kind = SheetKindOfPrefix(prefix);
    // A prefix that belongs to no sheet kind has no month files to look into, so the ID is made
    // without asking what is stored.
    if (!kind)
        return NewSheetID(prefix, now, {});
    // The stored IDs of each month file asked about, read once per call.
    std::map<std::string, std::set<std::string>> storedByMonth;
    auto isStored = [&](const std::string& id) {
        // The month is characters 7 and 8, so a shorter text names no month file and counts as not
        // stored.
        if (id.size() < 9)
            return false;
        std::string year = id.substr(2, 4);
        std::string month = id.substr(7, 2);
        // Year "2024" and month "05" give the key "202405". Later candidates in the same month are
        // then answered from memory, while a new call reads the files afresh.
        std::string key = year + month;
        auto it = storedByMonth.find(key);
        if (it == storedByMonth.end()) {
            std::vector<std::string> ids = StoredHeaderIDs(*kind, year, month);
            it = storedByMonth.emplace(key, std::set<std::string>(ids.begin(), ids.end())).first;
        }
        return it->second.count(id) > 0;
    };
    // No lock is held here, so the ID is free only as of this look; WriteNewSheetToMonthFile asks
    // again under the lock.
    return NewSheetID(prefix, now, isStored);
}

std::string NewSheetID(std::string_view prefix)
{
    return NewSheetID(prefix, LocalSheetDateTime());
}

} // namespace numexa
