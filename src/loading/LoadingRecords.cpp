/*
 * Stores loading records of two kinds in month files, one file per kind and month, and turns them
 * into list rows. A record's ID decides everything about its place: its prefix gives the kind, its
 * year and month give the path. Changes go through LockAndRead, which locks, reads and scans the
 * month file; the whole file is then written again while the lock object is still in scope. Reads
 * and listings take no lock. Records are found by scanning for valid IDs rather than by fixed
 * positions, so stray bytes between them do not hide the ones that follow.
 */
#include "loading/LoadingRecords.h"

#include "platform/FileSystem.h"
#include "sheets/MonthFile.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace numexa {

namespace {

constexpr std::size_t IDTextLength = static_cast<std::size_t>(SheetIDLength);

// The mode whose kind an ID text of 19 characters names, -1 for none.
int ModeOfIDText(std::string_view text)
{
    if (IsValidLoadingID(1, text))
        return 1;
    if (IsValidLoadingID(0, text))
        return 0;
    return -1;
}

// A record shorter than an ID is read only to its own end.
std::string IDOfRecord(ConstByteSpan record)
{
    return FieldText(reinterpret_cast<const char*>(record.data()),
                     record.size() < IDTextLength ? record.size() : IDTextLength);
}

// The byte after the ID has to be 0, so a longer text that merely begins with the ID does not
// match.
bool RecordHasID(ConstByteSpan record, std::string_view id)
{
    return record.size() > IDTextLength && id.size() == IDTextLength
        && std::memcmp(record.data(), id.data(), IDTextLength) == 0 && record[IDTextLength] == 0;
}

// A month file read under its lock: its bytes and where its records lie.
struct LockedMonthFile {
    // The lock lives as long as the bytes read under it; a caller keeps the struct in scope until
    // its write is done.
    FileLock lock;
    std::string path;
    bool exists = false;
    std::vector<std::uint8_t> image;
    // Offsets into image, each with a full record of the kind behind it, as ScanLoadingRecords
    // gives them.
    std::vector<std::size_t> records;
};

// Locks and reads the month file of a valid ID. A save (makeFolders) makes
// the folders first and may find no file; for the others a missing file
// fails. A failure says what failed and why.
StoreResult LockAndRead(int loadingMode, std::string_view id, bool makeFolders, LockedMonthFile& f)
{
    // The ID is checked before anything is touched, since the path is cut out of its text.
    if (!IsValidLoadingID(loadingMode, id))
        return StoreResult::Failure(StoreError::InvalidID, "not a loading record ID: " + std::string(id));
    LoadingPaths paths = LoadingFilePathOfID(loadingMode, id);
    f.path = paths.monthFile;
    if (makeFolders) {
        if (FileStatus made = MakeDirectories(paths.yearFolder); !made)
            return FileFailure(StoreError::WriteFailed, made, f.path, "the folder it goes into");
    } else if (!IsRegularFile(f.path)) {
        // Seen before locking, so a delete or a text change for a month without a file ends here
        // and takes no lock.
        return StoreResult::Failure(StoreError::NoFile, "no month file " + f.path, f.path);
    }
    if (FileStatus locked = LockMonthFile(f.lock, f.path); !locked)
        return FileFailure(StoreError::WriteFailed, locked, f.path, "its lock file");
    FileStatus read = ReadWholeFile(f.path, f.image);
    f.exists = read.ok;
    // Only a missing file may pass, and only for a save. Any other read error has to stop it: the
    // save would otherwise go on with no records and write a month file holding just the new one.
    if (!read && !(makeFolders && read.missing))
        return FileFailure(StoreError::ReadFailed, read, f.path, nullptr);
    if (f.exists) {
        f.records = ScanLoadingRecords(ConstByteSpan(f.image), loadingMode);
    }
    return StoreResult::Success();
}

// Takes f to show that its lock is held; the image replaces the whole file.
StoreResult WriteLocked(const LockedMonthFile& f, const std::vector<std::uint8_t>& image)
{
    if (FileStatus written = WriteWholeFile(f.path, image); !written)
        return FileFailure(StoreError::WriteFailed, written, f.path, "the folder it goes into");
    return StoreResult::Success();
}

// Index into f.records of the first record with the ID, -1 for none.
long FindRecord(const LockedMonthFile& f, int loadingMode, std::string_view id)
{
    const std::size_t size = LoadingRecordSize(loadingMode);
    for (std::size_t i = 0; i < f.records.size(); ++i) {
        // The scan has made sure that size bytes follow each offset, so the span stays inside the
        // image.
        if (RecordHasID(ConstByteSpan(f.image).subspan(f.records[i], size), id))
            return static_cast<long>(i);
    }
    return -1;
}

// The month file made of the records of f, with one replaced (at index
// replace) or left out (skip), and one appended.
std::vector<std::uint8_t> Rebuilt(const LockedMonthFile& f, int loadingMode, long replace, long skip,
                                  const std::vector<std::uint8_t>* record)
{
    // Only bytes of records named in f.records are copied, so anything between them is gone from
    // the new image. A replaced record keeps its place in the file. replace may be 0 or more only
    // with a record given, while record may be null when one is just left out.
    const std::size_t size = LoadingRecordSize(loadingMode);
    std::vector<std::uint8_t> out;
    out.reserve((f.records.size() + 1) * size);
    for (std::size_t i = 0; i < f.records.size(); ++i) {
        if (static_cast<long>(i) == skip)
            continue;
        if (static_cast<long>(i) == replace) {
            out.insert(out.end(), record->begin(), record->end());
            continue;
        }
        const std::uint8_t* at = f.image.data() + f.records[i];
        out.insert(out.end(), at, at + size);
    }
    // Appends only when nothing was to be replaced, so a record is not stored twice.
    if (record && replace < 0)
        out.insert(out.end(), record->begin(), record->end());
    return out;
}

// The fields both kinds open with: ID, entry, designer, note and unit kind.
template <typename Rec>
void PutHead(ByteSpan b, const Rec& r)
{
    PutText(b, Rec::OffID, r.ID);
    PutText(b, Rec::OffEntry, r.Entry);
    PutText(b, Rec::OffDesigner, r.Designer);
    PutText(b, Rec::OffNote, r.Note);
    // The kind takes one byte: -1 is stored as 255, and GetHead reads it back through a signed
    // byte as -1.
    le::PutU8(b, Rec::OffUnitKind, static_cast<std::uint8_t>(r.UnitKind));
}

template <typename Rec>
void GetHead(ConstByteSpan b, Rec& r)
{
    GetText(b, Rec::OffID, r.ID);
    GetText(b, Rec::OffEntry, r.Entry);
    GetText(b, Rec::OffDesigner, r.Designer);
    GetText(b, Rec::OffNote, r.Note);
    r.UnitKind = static_cast<std::int8_t>(le::GetU8(b, Rec::OffUnitKind));
}

} // namespace

std::string_view LoadingIDPrefix(int loadingMode)
{
    return loadingMode == 1 ? MinSurfaceIDPrefix : MaxLoadingIDPrefix;
}

bool IsValidLoadingID(int loadingMode, std::string_view text)
{
    // The kind prefix can stand only at position 0: every later position
    // holds a digit or a separator.
    return IsValidSheetID(LoadingIDPrefix(loadingMode), text, 0);
}

// Turns a stored kind outside the known range into -1, which the list functions show as an empty
// text.
int CheckedUnitKind(int stored)
{
    return stored >= 0 && stored < LoadingUnitKindCount ? stored : -1;
}

// A cylinder has five choices and any other kind four, so a stored 4 stays 4 for kind 0 but
// becomes -1 for a box.
int CheckedOrientChoice(int unitKind, int stored)
{
    const int items = unitKind == 0 ? 5 : 4;
    return stored >= 0 && stored < items ? stored : -1;
}

// Writes at fixed offsets, so b must be at least Size bytes long. A field added here needs its
// counterpart in decode.
void TMinSurfaceRec::encode(ByteSpan b) const
{
    PutHead(b, *this);
    PutTexts(b, OffUnitSizes, UnitSizes);
    PutTexts(b, OffSides, Sides);
    PutText(b, OffRequired, RequiredNumber);
    PutText(b, OffLayers, Layers);
    PutText(b, OffAlignment, Alignment);
    PutTexts(b, OffExterior, Exterior);
    PutText(b, OffSurface, SurfaceArea);
    PutText(b, OffCartonThickness, CartonThickness);
}

// A span shorter than Size is refused before any field changes; bytes beyond Size are ignored.
bool TMinSurfaceRec::decode(ConstByteSpan b)
{
    if (b.size() < Size)
        return false;
    GetHead(b, *this);
    GetTexts(b, OffUnitSizes, UnitSizes);
    GetTexts(b, OffSides, Sides);
    GetText(b, OffRequired, RequiredNumber);
    GetText(b, OffLayers, Layers);
    GetText(b, OffAlignment, Alignment);
    GetTexts(b, OffExterior, Exterior);
    GetText(b, OffSurface, SurfaceArea);
    GetText(b, OffCartonThickness, CartonThickness);
    return true;
}

std::vector<std::uint8_t> TMinSurfaceRec::image() const { return ImageOf(*this); }

void TMaxLoadingRec::encode(ByteSpan b) const
{
    PutHead(b, *this);
    le::PutU8(b, OffOrientChoice, static_cast<std::uint8_t>(OrientChoice));
    PutText(b, OffOrientText, OrientText);
    PutTexts(b, OffUnitSizes, UnitSizes);
    PutTexts(b, OffContainer, Container);
    PutTexts(b, OffSides, Sides);
    PutText(b, OffUnitWeight, UnitWeight);
    PutText(b, OffChargeLimit, ChargeLimit);
    PutText(b, OffUnitsLoaded, UnitsLoaded);
    PutText(b, OffOccupancy, Occupancy);
}

bool TMaxLoadingRec::decode(ConstByteSpan b)
{
    if (b.size() < Size)
        return false;
    GetHead(b, *this);
    // Goes through a signed byte so that a stored 255 becomes -1 again.
    OrientChoice = static_cast<std::int8_t>(le::GetU8(b, OffOrientChoice));
    GetText(b, OffOrientText, OrientText);
    GetTexts(b, OffUnitSizes, UnitSizes);
    GetTexts(b, OffContainer, Container);
    GetTexts(b, OffSides, Sides);
    GetText(b, OffUnitWeight, UnitWeight);
    GetText(b, OffChargeLimit, ChargeLimit);
    GetText(b, OffUnitsLoaded, UnitsLoaded);
    GetText(b, OffOccupancy, Occupancy);
    return true;
}

std::vector<std::uint8_t> TMaxLoadingRec::image() const { return ImageOf(*this); }

// Any mode other than 1 counts as maximum loading, as in the other functions that choose by mode.
std::size_t LoadingRecordSize(int loadingMode)
{
    return loadingMode == 1 ? TMinSurfaceRec::Size : TMaxLoadingRec::Size;
}

namespace {

template <std::size_t N, std::size_t W>
bool SameTexts(const std::array<TextField<W>, N>& a, const std::array<TextField<W>, N>& b)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i].text() != b[i].text())
            return false;
    }
    return true;
}

template <std::size_t N, std::size_t W>
bool TextsEqual(const std::array<TextField<W>, N>& a, const std::array<std::string, N>& b)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (a[i].text() != b[i])
            return false;
    }
    return true;
}

} // namespace

// Compares what the user enters together with Layers and Alignment. The ID, the exterior sizes and
// the surface area are left out, so a difference in those alone still counts as the same record.
bool SameMinSurfaceRecs(const TMinSurfaceRec& a, const TMinSurfaceRec& b)
{
    return a.Designer.text() == b.Designer.text() && a.Entry.text() == b.Entry.text()
        && a.Note.text() == b.Note.text() && a.UnitKind == b.UnitKind && SameTexts(a.UnitSizes, b.UnitSizes)
        && SameTexts(a.Sides, b.Sides) && a.CartonThickness.text() == b.CartonThickness.text()
        && a.RequiredNumber.text() == b.RequiredNumber.text() && a.Layers.text() == b.Layers.text()
        && a.Alignment.text() == b.Alignment.text();
}

// Unlike SameMinSurfaceRecs, this leaves out entry, designer and note, besides the ID, the
// orientation text and the results. Two records that differ only in their note are therefore the
// same here but not there.
bool SameMaxLoadingRecs(const TMaxLoadingRec& a, const TMaxLoadingRec& b)
{
    return a.UnitKind == b.UnitKind && a.OrientChoice == b.OrientChoice && SameTexts(a.UnitSizes, b.UnitSizes)
        && SameTexts(a.Container, b.Container) && SameTexts(a.Sides, b.Sides)
        && a.UnitWeight.text() == b.UnitWeight.text() && a.ChargeLimit.text() == b.ChargeLimit.text();
}

bool MinSurfaceInputsUnchanged(const TMinSurfaceRec& rec, const MinSurfaceInputTexts& in)
{
    // A record of kind -1 matches neither choice, so it counts as changed whatever the texts are.
    const bool kindMatches = (rec.UnitKind > 0 && in.boxChecked) || (rec.UnitKind == 0 && in.cylinderChecked);
    return kindMatches && TextsEqual(rec.UnitSizes, in.unitSizes) && TextsEqual(rec.Sides, in.sides)
        && rec.CartonThickness.text() == in.cartonThickness && rec.RequiredNumber.text() == in.requiredNumber;
}

// The saved ID is kept only if it is valid and the compared fields are equal; a record never
// saved, with no valid ID, fails the first test.
bool KeepsMinSurfaceID(const TMinSurfaceRec& current, const TMinSurfaceRec& saved)
{
    return IsValidLoadingID(1, saved.ID.text()) && SameMinSurfaceRecs(current, saved);
}

bool KeepsMaxLoadingID(const TMaxLoadingRec& current, const TMaxLoadingRec& saved)
{
    return IsValidLoadingID(0, saved.ID.text()) && SameMaxLoadingRecs(current, saved);
}

// ---------------------------------------------------------------------------

std::string_view LoadingFolderWord(int loadingMode)
{
    return loadingMode == 1 ? "MinSurface" : "MaxLoading";
}

std::string_view LoadingFileWord(int loadingMode)
{
    return loadingMode == 1 ? "\\mins" : "\\maxl";
}

// Year and month are used as given, without a check. For mode 0, year 2012 and month 03, the file
// is MaxLoading2012\maxl201203.nmx under the root, and the year folder is the same path up to its
// last separator.
LoadingPaths LoadingFilePath(int loadingMode, std::string_view yearText, std::string_view monthText)
{
    const std::string folder = std::string(LoadingRootPath) + std::string(LoadingFolderWord(loadingMode))
        + std::string(yearText);
    LoadingPaths p;
    p.monthFile = NativePath(folder + std::string(LoadingFileWord(loadingMode)) + std::string(yearText)
                             + std::string(monthText) + ".nmx");
    p.yearFolder = NativePath(folder + "\\");
    return p;
}

// The year stands at positions 2 to 5 and the month at 7 and 8: ML2012/03/07-152345 gives 2012 and
// 03. An invalid ID gives empty paths, and the check also makes the substr calls valid.
LoadingPaths LoadingFilePathOfID(int loadingMode, std::string_view id)
{
    if (!IsValidLoadingID(loadingMode, id))
        return {};
    return LoadingFilePath(loadingMode, id.substr(2, 4), id.substr(7, 2));
}

// Walks the image byte by byte until an ID of either kind with its 0 byte is met and a full record
// of that kind fits. Records of the other kind are stepped over at their own length but not
// returned. A record cut off by the end of the image is not returned either.
std::vector<std::size_t> ScanLoadingRecords(ConstByteSpan image, int loadingMode)
{
    std::vector<std::size_t> found;
    const std::size_t size = image.size();
    std::size_t p = 0;
    // An ID is tested only where it and its NUL fit.
    while (p + IDTextLength < size) {
        // The cheap test for the 0 byte comes first and spares most positions the full ID check.
        if (image[p + IDTextLength] == 0) {
            std::string_view text(reinterpret_cast<const char*>(image.data() + p), IDTextLength);
            const int mode = ModeOfIDText(text);
            const std::size_t length = mode < 0 ? 0 : LoadingRecordSize(mode);
            if (length > 0 && p + length <= size) {
                if (mode == (loadingMode == 1 ? 1 : 0))
                    found.push_back(p);
                // The search goes on 3 bytes before the record's end, so a record that follows
                // directly is reached after three single steps.
                p += length - 3;
                continue;
            }
        }
        ++p;
    }
    return found;
}

// Returns copies of exactly one record's length each, which decode therefore accepts.
std::vector<std::vector<std::uint8_t>> LoadingRecordsOf(ConstByteSpan image, int loadingMode)
{
    const std::size_t size = LoadingRecordSize(loadingMode);
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t off : ScanLoadingRecords(image, loadingMode))
        out.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(off),
                         image.begin() + static_cast<std::ptrdiff_t>(off + size));
    return out;
}

// A file that is missing and one that cannot be read both give an empty list; ListLoadingRecords
// is the one that tells them apart.
std::vector<std::vector<std::uint8_t>> ReadLoadingMonthFile(int loadingMode, std::string_view yearText,
                                                            std::string_view monthText)
{
    std::vector<std::uint8_t> image;
    if (!ReadWholeFile(LoadingFilePath(loadingMode, yearText, monthText).monthFile, image))
        return {};
    return LoadingRecordsOf(ConstByteSpan(image), loadingMode);
}

namespace {

// The length comes first, since the later steps rely on a whole record. On success id holds the
// record's ID, which then chooses the month file.
StoreResult CheckedRecord(int loadingMode, const std::vector<std::uint8_t>& record, std::string& id)
{
    if (record.size() != LoadingRecordSize(loadingMode))
        return StoreResult::Failure(StoreError::BadRecord, "a loading record of the wrong length");
    id = IDOfRecord(ConstByteSpan(record));
    if (!RecordHasID(ConstByteSpan(record), id) || !IsValidLoadingID(loadingMode, id))
        return StoreResult::Failure(StoreError::InvalidID, "not a loading record ID: " + id);
    return StoreResult::Success();
}

} // namespace

// Saves under the ID the record already has: a stored record with this ID is replaced in its
// place, otherwise the new one is added at the end. FindRecord's -1 is what tells Rebuilt to
// append.
StoreResult SaveLoadingRecord(int loadingMode, const std::vector<std::uint8_t>& record)
{
    std::string id;
    if (StoreResult checked = CheckedRecord(loadingMode, record, id); !checked)
        return checked;
    LockedMonthFile f;
    if (StoreResult read = LockAndRead(loadingMode, id, true, f); !read)
        return read;
    const long at = FindRecord(f, loadingMode, id);
    return WriteLocked(f, Rebuilt(f, loadingMode, at, -1, &record));
}

// Saves without replacing: if the record's ID is taken, a free one is sought, and the ID used is
// written into the caller's record. That happens before the file is written, so the record carries
// the new ID even when the write fails.
StoreResult SaveNewLoadingRecord(int loadingMode, std::vector<std::uint8_t>& record)
{
    std::string id;
    if (StoreResult checked = CheckedRecord(loadingMode, record, id); !checked)
        return checked;
    const std::string_view prefix = LoadingIDPrefix(loadingMode);
    // The free second may lie in the next month: its month file is locked
    // and asked in turn.
    for (int month = 0; month < 24; ++month) {
        // Declared inside the loop, so one month's lock object is gone before the next month is
        // locked.
        LockedMonthFile f;
        if (StoreResult read = LockAndRead(loadingMode, id, true, f); !read)
            return read;
        // The IDs in the file are gathered under the lock, so the free ID is chosen against the
        // same contents that are written back.
        std::set<std::string> stored;
        const std::size_t size = LoadingRecordSize(loadingMode);
        for (std::size_t off : f.records)
            stored.insert(IDOfRecord(ConstByteSpan(f.image).subspan(off, size)));
        std::optional<FreeSheetID> free =
            NextFreeIDInMonth(prefix, id, [&](const std::string& s) { return stored.count(s) > 0; });
        if (!free)
            return StoreResult::Failure(StoreError::InvalidID, "not a loading record ID: " + id);
        id = free->id;
        // The ID has run into another month, whose file has not been read yet, so the loop starts
        // again with it. An ID that is no longer valid is refused by LockAndRead on the next turn.
        if (!free->inMonth || !IsValidLoadingID(loadingMode, id))
            continue;
        NoteSheetIDIssued(id);
        SetFieldText(reinterpret_cast<char*>(record.data()), static_cast<std::size_t>(SheetIDFieldWidth), id);
        return WriteLocked(f, Rebuilt(f, loadingMode, -1, -1, &record));
    }
    return StoreResult::Failure(StoreError::WriteFailed, "no free loading record ID after " + id, {},
                                "no free loading record ID");
}

// False covers every failure alike: an invalid ID, no file, no such record or a failed write.
bool DeleteLoadingRecord(int loadingMode, std::string_view id)
{
    LockedMonthFile f;
    if (!LockAndRead(loadingMode, id, false, f) || !f.exists)
        return false;
    const long at = FindRecord(f, loadingMode, id);
    if (at < 0)
        return false;
    // The last record takes the file with it, so no empty month file stays behind.
    if (f.records.size() == 1)
        return static_cast<bool>(RemoveFile(f.path));
    return static_cast<bool>(WriteLocked(f, Rebuilt(f, loadingMode, -1, at, nullptr)));
}

// Overwrites three texts inside the image and writes it back whole; unlike Rebuilt, this keeps the
// bytes outside the records. Returns the record as stored, or nothing if any step failed.
std::optional<std::vector<std::uint8_t>> PatchLoadingTexts(int loadingMode, std::string_view id,
                                                           std::string_view entry, std::string_view designer,
                                                           std::string_view note)
{
    LockedMonthFile f;
    if (!LockAndRead(loadingMode, id, false, f) || !f.exists)
        return std::nullopt;
    const long at = FindRecord(f, loadingMode, id);
    if (at < 0)
        return std::nullopt;
    // The free texts stand at the same offsets in both kinds.
    const std::size_t start = f.records[static_cast<std::size_t>(at)];
    char* rec = reinterpret_cast<char*>(f.image.data() + start);
    // A field's width is the distance to the next field's offset. Entry, designer, note and unit
    // kind therefore have to stay neighbours in this order in both kinds of record.
    SetFieldText(rec + TMinSurfaceRec::OffEntry, TMinSurfaceRec::OffDesigner - TMinSurfaceRec::OffEntry, entry);
    SetFieldText(rec + TMinSurfaceRec::OffDesigner, TMinSurfaceRec::OffNote - TMinSurfaceRec::OffDesigner, designer);
    SetFieldText(rec + TMinSurfaceRec::OffNote, TMinSurfaceRec::OffUnitKind - TMinSurfaceRec::OffNote, note);
    if (!WriteWholeFile(f.path, f.image))
        return std::nullopt;
    const auto first = f.image.begin() + static_cast<std::ptrdiff_t>(start);
    return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(LoadingRecordSize(loadingMode)));
}

// Reads without a lock and returns the first record with the ID. A bad ID, an unreadable file and
// an absent record all give nothing.
std::optional<std::vector<std::uint8_t>> ReadLoadingRecord(int loadingMode, std::string_view id)
{
    if (!IsValidLoadingID(loadingMode, id))
        return std::nullopt;
    LoadingPaths paths = LoadingFilePathOfID(loadingMode, id);
    std::vector<std::uint8_t> image;
    if (!ReadWholeFile(paths.monthFile, image))
        return std::nullopt;
    for (auto& rec : LoadingRecordsOf(ConstByteSpan(image), loadingMode)) {
        // rec is a reference to an element of the temporary list; without the move its bytes would
        // be copied.
        if (RecordHasID(ConstByteSpan(rec), id))
            return std::move(rec);
    }
    return std::nullopt;
}

// Each ID that NewSheetID asks about costs a read of its month file. Nothing is locked or reserved
// here, so SaveNewLoadingRecord looks again under the lock before it writes.
std::string NewLoadingID(int loadingMode, const SheetDateTime& now)
{
    auto isStored = [loadingMode](const std::string& id) {
        if (!IsValidLoadingID(loadingMode, id))
            return false;
        for (const auto& rec : ReadLoadingMonthFile(loadingMode, id.substr(2, 4), id.substr(7, 2))) {
            if (RecordHasID(ConstByteSpan(rec), id))
                return true;
        }
        return false;
    };
    return NewSheetID(LoadingIDPrefix(loadingMode), now, isStored);
}

// Looks for the earliest year with files, starting 20 years back. For 2024 it starts at 2004: if
// 2007 is the first year with files, the answer is 2007. If 2004 itself has some, it goes on
// backwards until a year without files, so anything before such a gap is not found. With no files
// at all the present year is returned.
int FindFirstLoadingYear(int loadingMode, int presentYear)
{
    auto hasFiles = [loadingMode](int year) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", year);
        // Only the year folder is used; the month is there to complete the call.
        return FolderHoldsFilesWithExtension(LoadingFilePath(loadingMode, text, "01").yearFolder, ".nmx");
    };
    for (int y = presentYear - 20; y <= presentYear; ++y) {
        if (!hasFiles(y))
            continue;
        if (y != presentYear - 20)
            return y;
        while (y > 1 && hasFiles(y - 1))
            --y;
        return y;
    }
    return presentYear;
}

// ---------------------------------------------------------------------------

const std::vector<LoadingListColumn>& LoadingListColumns(int loadingMode)
{
    // The columns stand in the order of the values in MinSurfaceListRow and, below,
    // MaxLoadingListRow, and the column functions count on it too; a column moved here has to move
    // there. The space after \xB0 ends the escape, which would otherwise take in a following hex
    // digit.
    static const std::vector<LoadingListColumn> minSurface = {
        {"File N\xB0 ", "MA2012/03/07-152345"},
        {"Entry", "Task-serial N\xB0     "},
        {"Type of unit", "Type of unit"},
        {"Unit W x L x H (D x H)(mm)", "Size 6000 x 5000 x 1000"},
        {"Units per container", "Required units"},
        {"Carton thickness (mm)", "Number layers"},
        {"number of layers", "Arrangement in layer"},
        {"Layer arrangement", "Carton thick"},
        {"Note", "Notekkkkkkkkkkkkkkkkkkkkkkkkkkk"},
        {"Operator", "Operatorkkkkkkkk"},
    };
    static const std::vector<LoadingListColumn> maxLoading = {
        {"File N\xB0 ", "ML2012/03/07-152345kk"},
        {"Task-Serial N", "Task-serial N\xB0     "},
        {"Container dimension (mm)", "Size 6000 x 5000 x 1000"},
        {"Charge limit(kg)", "Charge limit(kg)"},
        {"Type of unit", "Type of unit"},
        {"Orientation", "Orientation "},
        {"Unit dimension (mm)", "Size 6000 x 5000 x 1000"},
        {"Weight of unit (kg)", "Weight of unit (kg)"},
        {"Units per container", "Required units"},
        {"Occupancy", "Occupancy "},
        {"Note", "Notekkkkkkkkkkkkkkkk"},
        {"Operator", "Operatorkkkk"},
    };
    return loadingMode == 1 ? minSurface : maxLoading;
}

std::string UnitKindText(int unitKind)
{
    if (unitKind == 0)
        return "Cylinder";
    return unitKind > 0 ? "Box" : "";
}

// A cylinder uses two sizes and ignores the third: 300 and 500 give D-300 H-500. Kind -1 gives an
// empty text.
std::string UnitDimensionText(int unitKind, const std::string& s1, const std::string& s2, const std::string& s3)
{
    if (unitKind == 0)
        return "D-" + s1 + " H-" + s2;
    if (unitKind > 0)
        return "W-" + s1 + " L-" + s2 + " H-" + s3;
    return {};
}

std::vector<std::string> MinSurfaceListRow(const TMinSurfaceRec& r)
{
    // Checked first, so a stored kind out of range leaves the type and size columns empty.
    const int kind = CheckedUnitKind(r.UnitKind);
    return {r.ID.text(),
            r.Entry.text(),
            UnitKindText(kind),
            UnitDimensionText(kind, r.UnitSizes[0].text(), r.UnitSizes[1].text(), r.UnitSizes[2].text()),
            r.RequiredNumber.text(),
            r.CartonThickness.text(),
            r.Layers.text(),
            r.Alignment.text(),
            r.Note.text(),
            r.Designer.text()};
}

std::vector<std::string> MaxLoadingListRow(const TMaxLoadingRec& r)
{
    const int kind = CheckedUnitKind(r.UnitKind);
    return {r.ID.text(),
            r.Entry.text(),
            "W-" + r.Container[0].text() + " L-" + r.Container[1].text() + " H-" + r.Container[2].text(),
            r.ChargeLimit.text(),
            UnitKindText(kind),
            r.OrientText.text(),
            UnitDimensionText(kind, r.UnitSizes[0].text(), r.UnitSizes[1].text(), r.UnitSizes[2].text()),
            r.UnitWeight.text(),
            r.UnitsLoaded.text(),
            r.Occupancy.text(),
            r.Note.text(),
            r.Designer.text()};
}

int LoadingListEntryColumn(int) { return 1; }
// Positions in the rows built above: note and designer are the last two of 10 values for mode 1
// and of 12 otherwise.
int LoadingListNoteColumn(int loadingMode) { return loadingMode == 1 ? 8 : 10; }
int LoadingListDesignerColumn(int loadingMode) { return loadingMode == 1 ? 9 : 11; }

// The filter may stand anywhere in the text and upper and lower case differ; an empty filter
// passes everything.
bool PassesLoadingFilter(const std::string& text, const std::string& filter)
{
    return filter.empty() || text.find(filter) != std::string::npos;
}

LoadingListing ListLoadingRecords(int loadingMode, std::string_view yearText, int monthItem, bool filtered,
                                  const std::string& entryFilter, const std::string& designerFilter)
{
    LoadingListing out;
    std::set<std::string> designers, entries;
    // A month item from 1 to 12 lists that month; any other value lists the whole year.
    const int first = monthItem >= 1 && monthItem <= 12 ? monthItem : 1;
    const int last = monthItem >= 1 && monthItem <= 12 ? monthItem : 12;
    for (int m = first; m <= last; ++m) {
        char month[8];
        std::snprintf(month, sizeof month, "%02d", m);
        const std::string path = LoadingFilePath(loadingMode, yearText, month).monthFile;
        std::vector<std::uint8_t> image;
        if (FileStatus read = ReadWholeFile(path, image); !read) {
            // A month without a file is normal and skipped silently; other read errors are
            // reported, and the listing goes on.
            if (!read.missing)
                out.problems.push_back({path, read.cause, 0});
            continue;
        }
        const std::vector<std::vector<std::uint8_t>> records = LoadingRecordsOf(ConstByteSpan(image), loadingMode);
        // A month file is whole records one after another: every piece of
        // a record's length that is not one was left out.
        const std::size_t size = LoadingRecordSize(loadingMode);
        // Rounded up, so a partial piece counts: with records of 100 bytes, a file of 250 has 3
        // pieces, and if 2 records were found, 1 is reported as left out. The comparison below
        // also keeps the unsigned subtraction from wrapping.
        const std::size_t pieces = (image.size() + size - 1) / size;
        if (pieces > records.size())
            out.problems.push_back({path, {}, static_cast<long>(pieces - records.size())});
        for (const auto& bytes : records) {
            std::vector<std::string> row;
            if (loadingMode == 1) {
                TMinSurfaceRec r;
                r.decode(ConstByteSpan(bytes));
                row = MinSurfaceListRow(r);
            } else {
                TMaxLoadingRec r;
                r.decode(ConstByteSpan(bytes));
                row = MaxLoadingListRow(r);
            }
            const std::string& entry = row[static_cast<std::size_t>(LoadingListEntryColumn(loadingMode))];
            const std::string& designer = row[static_cast<std::size_t>(LoadingListDesignerColumn(loadingMode))];
            // Filtered rows are dropped before the lists of designers and entries are filled, so
            // those hold only values from rows that are shown.
            if (filtered && !(PassesLoadingFilter(designer, designerFilter) && PassesLoadingFilter(entry, entryFilter)))
                continue;
            // The set tells whether a name is new, while the vector keeps the order of first
            // appearance.
            if (!designer.empty() && designers.insert(designer).second)
                out.designers.push_back(designer);
            if (!entry.empty() && entries.insert(entry).second)
                out.entries.push_back(entry);
            // Moved last, because entry and designer are references into row.
            out.rows.push_back(std::move(row));
        }
    }
    return out;
}

} // namespace numexa
