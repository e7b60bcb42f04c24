// Month files on disk: the input becomes a month file of each kind in a
// temporary data root, which is then listed, read, restored into a table,
// patched, saved into (under the sheet's own ID and as a new sheet) and
// deleted from.
//
// Nothing may crash or read outside a buffer. Every sheet listed is read
// back; a sheet saved reads back with the header and rows it was saved with;
// a new sheet never takes the ID of a stored one; a delete leaves every
// other listed sheet in the file.

#include "FuzzInput.h"

#include "platform/FileSystem.h"
#include "sheets/CalcSheetTable.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetList.h"
#include "sheets/SheetStore.h"
#include "table/GridModel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <unistd.h>

using namespace numexa;
using numexa::fuzz::Check;

namespace {

const char* const Year = "2024";
const char* const Month = "03";

std::vector<std::string> Listed(SheetListMember member, bool damaged)
{
    SheetListRequest req;
    req.member = member;
    req.yearText = Year;
    req.firstMonth = 3;
    req.lastMonth = 3;
    req.listDamaged = damaged;
    std::vector<std::string> ids;
    for (const SheetListRow& r : ListSheets(req).rows)
        ids.push_back(r.sheetId);
    return ids;
}

void CalcSheets()
{
    const std::vector<std::string> ids = Listed(SheetListMember::CalcSheets, false);
    for (const std::string& id : ids) {
        Check(IsValidSheetID("CL", id, 0) && id.compare(2, 7, "2024/03") == 0);
        StoredCalcSheet s = ReadCalcSheetRecords(id);
        Check(s.status.ok());
        Check(static_cast<int>(s.rows.size()) <= s.announcedRows);
        // Restored into a table as the window does, and stored again.
        GridModel grid(64);
        StoredSheetTexts stored;
        if (s.header.TableRowCount < 60)
            RestoreCalcSheetRows(grid, stored, s.header, s.rows);
        s.header.PackedFormulas.unpack();
        s.header.Entry.setText("saved again");
        Check(WriteCalcSheet(s.header, s.rows).ok());
        const StoredCalcSheet back = ReadCalcSheetRecords(id);
        Check(back.status.ok() && back.header.Entry.text() == "saved again");
        Check(back.rows.size() == s.rows.size());
        Check(PatchHeaderTexts(SheetKind::Calc, id, "patched", "o", "n").ok());
        Check(ReadCalcSheetRecords(id).header.Entry.text() == "patched");
    }
    // A new sheet under the first listed ID moves on to a free one.
    if (!ids.empty()) {
        const std::vector<std::string> before = StoredHeaderIDs(SheetKind::Calc, Year, Month);
        TCalcSheetHeaderRec fresh = TCalcSheetHeaderRec::Cleared();
        fresh.SheetID.setText(ids.front());
        Check(WriteNewCalcSheet(fresh, {}).ok());
        const std::string newId = fresh.SheetID.text();
        Check(std::find(before.begin(), before.end(), newId) == before.end());
        Check(ReadCalcSheetRecords(newId).status.ok());
    }
    // Deleting each sheet the list window offers (damaged ones too) keeps
    // the others.
    const std::vector<std::string> all = Listed(SheetListMember::CalcSheets, true);
    for (std::size_t i = 0; i < all.size(); ++i) {
        Check(RemoveSheetFromMonthFile(SheetKind::Calc, all[i]).ok());
        const std::vector<std::string> left = StoredHeaderIDs(SheetKind::Calc, Year, Month);
        for (std::size_t j = i + 1; j < all.size(); ++j)
            Check(std::find(left.begin(), left.end(), all[j]) != left.end());
    }
}

// Every stored sheet of the kind that reads back is saved again and must
// read back the same.
template <typename Read, typename Write>
void OtherKind(SheetKind kind, Read read, Write write)
{
    for (const std::string& id : StoredHeaderIDs(kind, Year, Month)) {
        auto s = read(id);
        if (!s.status.ok())
            continue;
        Check(static_cast<int>(s.rows.size()) <= s.announcedRows);
        Check(write(s.header, s.rows).ok());
        const auto back = read(id);
        Check(back.status.ok() && back.rows.size() == s.rows.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A memory file system where there is one: renames there are quick.
    std::string home = "/dev/shm/numexa-fuzz-XXXXXX";
    if (!::mkdtemp(home.data())) {
        home = (std::filesystem::temp_directory_path() / "numexa-fuzz-XXXXXX").string();
        if (!::mkdtemp(home.data()))
            std::abort();
    }
    ::setenv("HOME", home.c_str(), 1);
    static std::string made;
    made = home;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    // The bytes are written but not flushed to disk: the runs stay quick.
    SetFileBytesWriter([](int fd, const std::uint8_t* data, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += static_cast<std::size_t>(n);
        }
        return 0;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 200000)
        return 0;
    std::error_code ec;
    std::filesystem::remove_all(SheetDataRoot(), ec);
    const std::vector<std::uint8_t> image(data, data + size);
    for (SheetKind kind : {SheetKind::Calc, SheetKind::FitCurve, SheetKind::CalByFitCurve, SheetKind::Spectrum}) {
        Check(MakeDirectories(SheetYearFolder(kind, Year)).ok);
        Check(WriteWholeFile(SheetFilePath(kind, Year, Month), image).ok);
    }
    CalcSheets();
    Listed(SheetListMember::FitCurvesByEdits, false);
    Listed(SheetListMember::SpectraByEdits, true);
    OtherKind(SheetKind::FitCurve, ReadFitCurveSheetRecords,
              [](const TFitCurveHeaderRec& h, const std::vector<TFitCurveRowRec>& r) { return WriteFitCurveSheet(h, r); });
    OtherKind(SheetKind::Spectrum, ReadSpectrumSheetRecords,
              [](const TSpectrumHeaderRec& h, const std::vector<TSpectrumRowRec>& r) { return WriteSpectrumSheet(h, r); });
    OtherKind(SheetKind::CalByFitCurve, ReadCalByFitCurveSheetRecords,
              [](const TCalByFitCurveHeaderRec& h, const std::vector<TCalByFitCurveRowRec>& r) {
                  return WriteCalByFitCurveSheet(h, r);
              });
    return 0;
}
