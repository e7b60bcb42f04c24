/*
 * Checks sheets from the first save through resave, patch, delete and read-back, mostly by
 * comparing the month file's raw bytes with offsets worked out from its layout. A file made by
 * these saves holds an 8-byte pair of counts, then the headers, then the rows; records are tied to
 * their sheet by the ID at their start. Tests on MonthFileTest go through real files under the
 * data root, while those on MonthFileScanTest hand hand-built byte vectors straight to
 * ScanMonthFile. Concat, Counts and RowImage assemble such images, also for the damaged files that
 * are written to disk and then read through the store.
 */
#include "sheets/MonthFile.h"

#include "SheetTestFiles.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace numexa {
namespace {

using test::CalcHeader;
using test::CalcRows;
using test::CellA;
using test::FileBytes;
using test::U32At;

// All three IDs fall in March 2024, so their sheets share one month file, Mexoral202403.nmx. Tests
// about several sheets in a file depend on that; an ID in another month would land in a file of
// its own. Id3 is the month's last second.
const char* const Id1 = "CL2024/03/15-142530";
const char* const Id2 = "CL2024/03/20-090000";
const char* const Id3 = "CL2024/03/31-235959";

class MonthFileTest : public test::SheetFilesTest {};

// A path is the kind's folder, a year folder that ends in a slash, and a file name closing with
// year and month: Calc, 2024 and 03 give Tabrix/Tabrix2024/Mexoral202403.nmx. Calc and Spectrum
// sheets share the Tabrix folder and are kept apart by the names of their year folders and files.
TEST_F(MonthFileTest, PathsOfTheFourKinds)
{
    // Expected paths are built on HomeDirectory() so that they hold for whatever home the test
    // runs under.
    const std::string home = HomeDirectory();
    struct Case {
        SheetKind kind;
        const char* year;
        const char* month;
        std::string yearFolder;
        std::string file;
    } cases[] = {
        {SheetKind::Calc, "2024", "03", home + "/Numexa101/Tabrix/Tabrix2024/",
         home + "/Numexa101/Tabrix/Tabrix2024/Mexoral202403.nmx"},
        {SheetKind::FitCurve, "2024", "11", home + "/Numexa101/FitCurves/FitCurve2024/",
         home + "/Numexa101/FitCurves/FitCurve2024/FitCurve202411.nmx"},
        {SheetKind::CalByFitCurve, "2023", "01", home + "/Numexa101/CalByFitCurve/CalByFitCurve2023/",
         home + "/Numexa101/CalByFitCurve/CalByFitCurve2023/CalByFitCurve202301.nmx"},
        {SheetKind::Spectrum, "2024", "12", home + "/Numexa101/Tabrix/SpcAnys2024/",
         home + "/Numexa101/Tabrix/SpcAnys2024/spectra202412.nmx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(SheetYearFolder(c.kind, c.year), c.yearFolder);
        EXPECT_EQ(SheetFilePath(c.kind, c.year, c.month), c.file);
    }
    EXPECT_EQ(SheetDataRoot(), home + "/Numexa101/");
    EXPECT_EQ(SheetKindFolder(SheetKind::FitCurve), home + "/Numexa101/FitCurves/");
    // A sheet stays in the month of its ID; a row ID leads to the same file.
    EXPECT_EQ(SheetFilePathOfID(SheetKind::Calc, Id3), home + "/Numexa101/Tabrix/Tabrix2024/Mexoral202403.nmx");
    EXPECT_EQ(SheetFilePathOfID(SheetKind::Calc, RowSheetID(Id3)), SheetFilePathOfID(SheetKind::Calc, Id3));
    // Text that would climb out of the year folder yields an empty path instead of a file name.
    // The next check does the same for a well-formed ID whose prefix belongs to another kind.
    EXPECT_EQ(SheetFilePathOfID(SheetKind::Calc, "CL2024/../x-123456"), "");
    EXPECT_EQ(SheetFilePathOfID(SheetKind::Calc, "FT2024/03/15-142530"), "");

    // The first argument decides which flag counts. With 8, a 1 in second place gives
    // CalByFitCurve and a 1 in third place gives FitCurve; with 10, the third gives Spectrum. With
    // 11 the same third flag is ignored and the kind is Calc.
    EXPECT_EQ(SheetKindForMode(8, 1, 0), SheetKind::CalByFitCurve);
    EXPECT_EQ(SheetKindForMode(8, 0, 1), SheetKind::FitCurve);
    EXPECT_EQ(SheetKindForMode(10, 0, 1), SheetKind::Spectrum);
    EXPECT_EQ(SheetKindForMode(10, 0, 0), SheetKind::Calc);
    EXPECT_EQ(SheetKindForMode(11, 0, 1), SheetKind::Calc);
}

TEST_F(MonthFileTest, FirstSaveIntoAMissingMonthMakesFoldersAndFile)
{
    const std::string path = SheetFilePathOfID(SheetKind::Calc, Id1);
    // Makes sure the folder is really absent, since otherwise the save below would not show that
    // it creates the folders itself.
    ASSERT_FALSE(IsDirectory(SheetKindFolder(SheetKind::Calc)));
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());

    const std::vector<std::uint8_t> b = FileBytes(path);
    ASSERT_EQ(b.size(), 5640u); // 8 + 3488 + 4 x 536
    const std::vector<std::uint8_t> counts(b.begin(), b.begin() + 8);
    EXPECT_EQ(counts, (std::vector<std::uint8_t>{1, 0, 0, 0, 4, 0, 0, 0}));
    // The header starts right behind the counts and opens with its ID, which is 19 characters
    // long, so it fills bytes 8 to 26.
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 27), Id1);
    for (int k = 0; k < 4; ++k) {
        // With one header the rows start at 8 + 3488 = 3496; the third row (k = 2) is at 3496 + 2
        // x 536 = 4568. Each opens with the row form of the sheet's ID, and byte 22 holds the
        // row's number counted from 1.
        const std::size_t row = 8 + 3488 + 536 * static_cast<std::size_t>(k);
        EXPECT_EQ(std::string(b.begin() + row, b.begin() + row + 19), RowSheetID(Id1));
        EXPECT_EQ(b[row + 22], k + 1);
    }

    StoredCalcSheet s = ReadCalcSheetRecords(Id1);
    ASSERT_TRUE(s.status.ok()) << s.status.reason;
    EXPECT_EQ(s.header.SheetID.text(), Id1);
    EXPECT_EQ(s.header.PackedFormulas.unpack()[1], "A*2");
    ASSERT_EQ(s.rows.size(), 4u);
    // The texts made by CalcRows count from 0, unlike the row numbers in the file, so the fourth
    // row carries "a3".
    EXPECT_EQ(CellA(s.rows[3]), "a3");

    // A sheet without rows: header only.
    const char* idApril = "CL2024/04/01-000000";
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(idApril, 0), {}).ok());
    const std::vector<std::uint8_t> april = FileBytes(SheetFilePathOfID(SheetKind::Calc, idApril));
    EXPECT_EQ(april.size(), 8u + 3488u);
    EXPECT_EQ(U32At(april, 0), 1u);
    EXPECT_EQ(U32At(april, 4), 0u);
}

TEST_F(MonthFileTest, SecondSheetResaveAndDelete)
{
    const std::string path = SheetFilePathOfID(SheetKind::Calc, Id1);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id2, 3), CalcRows(3, "b")).ok());

    // The second header follows the first, its rows the first sheet's rows.
    std::vector<std::uint8_t> b = FileBytes(path);
    ASSERT_EQ(b.size(), 8u + 2 * 3488u + 7 * 536u);
    EXPECT_EQ(U32At(b, 0), 2u);
    EXPECT_EQ(U32At(b, 4), 7u);
    // The span runs on to the end of the file; RecordID takes the ID that stands at its front, so
    // only the start offset matters here.
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8)), Id1);
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8 + 3488)), Id2);
    // The rows begin at 8 + 2 x 3488 = 6984. Index 3 is the last of the first sheet's four rows
    // and index 4, at 6984 + 4 x 536 = 9128, the first row of the second sheet, so these two
    // checks pin the border between the sheets.
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8 + 2 * 3488 + 3 * 536)), RowSheetID(Id1));
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8 + 2 * 3488 + 4 * 536)), RowSheetID(Id2));

    // Saving the first sheet again with fewer rows: its header stays first,
    // its rows now follow the second sheet's, and the file shrinks.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 2, "changed"), CalcRows(2, "c")).ok());
    b = FileBytes(path);
    // Two of the seven rows are gone: 9664 bytes instead of 10736. Rows left behind from the old
    // version of the sheet would show up here and in the row count.
    ASSERT_EQ(b.size(), 8u + 2 * 3488u + 5 * 536u);
    EXPECT_EQ(U32At(b, 0), 2u);
    EXPECT_EQ(U32At(b, 4), 5u);
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8)), Id1);
    // The second sheet's three rows moved up to the front of the row area, so the resaved sheet's
    // rows start at index 3.
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8 + 2 * 3488)), RowSheetID(Id2));
    EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8 + 2 * 3488 + 3 * 536)), RowSheetID(Id1));
    StoredCalcSheet s1 = ReadCalcSheetRecords(Id1);
    ASSERT_TRUE(s1.status.ok());
    EXPECT_EQ(s1.header.Entry.text(), "changed");
    ASSERT_EQ(s1.rows.size(), 2u);
    EXPECT_EQ(CellA(s1.rows[1]), "c1");
    StoredCalcSheet s2 = ReadCalcSheetRecords(Id2);
    ASSERT_EQ(s2.rows.size(), 3u);
    EXPECT_EQ(CellA(s2.rows[2]), "b2");

    // Delete the first: the second stays whole.
    ASSERT_TRUE(RemoveSheetFromMonthFile(SheetKind::Calc, Id1).ok());
    EXPECT_EQ(ReadCalcSheetRecords(Id1).status.error, StoreError::NotFound);
    s2 = ReadCalcSheetRecords(Id2);
    ASSERT_TRUE(s2.status.ok());
    EXPECT_EQ(s2.rows.size(), 3u);
    EXPECT_EQ(FileBytes(path).size(), 8u + 3488u + 3 * 536u);

    // Delete the only sheet: an 8-byte file with both counts 0.
    ASSERT_TRUE(RemoveSheetFromMonthFile(SheetKind::Calc, Id2).ok());
    // An emptied month file is kept, not removed. That is why deleting from it again gives
    // NotFound below, while a month that was never saved into gives NoFile.
    EXPECT_EQ(FileBytes(path), std::vector<std::uint8_t>(8, 0));
    EXPECT_TRUE(StoredHeaderIDs(SheetKind::Calc, "2024", "03").empty());

    // Deleting again, or from a missing month, or with a wrong ID, fails.
    EXPECT_EQ(RemoveSheetFromMonthFile(SheetKind::Calc, Id2).error, StoreError::NotFound);
    EXPECT_EQ(RemoveSheetFromMonthFile(SheetKind::Calc, "CL2019/01/01-000000").error, StoreError::NoFile);
    // This is the row form of an ID, with @ for the dash. It names no sheet, and neither does an
    // ID with another kind's prefix; both are refused as invalid before any question of what is
    // stored.
    EXPECT_EQ(RemoveSheetFromMonthFile(SheetKind::Calc, "CL2024/03/15@142530").error, StoreError::InvalidID);
    EXPECT_EQ(RemoveSheetFromMonthFile(SheetKind::Calc, "FT2024/03/15-142530").error, StoreError::InvalidID);
    EXPECT_EQ(FileBytes(path), std::vector<std::uint8_t>(8, 0));
}

TEST_F(MonthFileTest, AnUnchangedResaveLeavesTheMonthFileAsItIs)
{
    const std::string path = SheetFilePathOfID(SheetKind::Calc, Id1);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id2, 3), CalcRows(3, "b")).ok());
    // The first sheet's rows stand before the second's here. A save that rewrote the file would
    // move them to the end, so comparing all bytes catches a needless write even though the
    // contents of both sheets would be equal.
    const std::vector<std::uint8_t> before = FileBytes(path);

    // The same header and rows again: nothing is written, the first sheet's
    // rows stay before the second's, and both read back as stored.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
    EXPECT_EQ(FileBytes(path), before);
    StoredCalcSheet s1 = ReadCalcSheetRecords(Id1);
    ASSERT_TRUE(s1.status.ok());
    ASSERT_EQ(s1.rows.size(), 4u);
    EXPECT_EQ(CellA(s1.rows[3]), "a3");
    EXPECT_EQ(ReadCalcSheetRecords(Id2).rows.size(), 3u);

    // One byte of a row, a row more or less, or the header changed: written,
    // the rows of the sheet at the file's end.
    struct Case {
        const char* name;
        TCalcSheetHeaderRec header;
        std::vector<TCalcSheetRowRec> rows;
    };
    std::vector<TCalcSheetRowRec> oneCell = CalcRows(4, "a");
    // Only the number changes, the cell's text stays "a2". A comparison that looked at texts alone
    // would take this sheet for unchanged and drop the new value.
    oneCell[2].CellValues[0] += 1.0;
    const Case cases[] = {
        {"a value", CalcHeader(Id1, 4), oneCell},
        {"a row fewer", CalcHeader(Id1, 3), CalcRows(3, "a")},
        {"a row more", CalcHeader(Id1, 5), CalcRows(5, "a")},
        {"the entry", CalcHeader(Id1, 4, "other"), CalcRows(4, "a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
        ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id2, 3), CalcRows(3, "b")).ok()); // Id1's rows first
        const std::vector<std::uint8_t> stored = FileBytes(path);
        ASSERT_TRUE(WriteCalcSheet(c.header, c.rows).ok());
        const std::vector<std::uint8_t> b = FileBytes(path);
        EXPECT_NE(b, stored);
        // Both headers keep their places, so the row area still starts at 8 + 2 x 3488. The second
        // sheet's row standing there shows that the changed sheet's rows were put behind it.
        EXPECT_EQ(RecordID(ConstByteSpan(b).subspan(8 + 2 * 3488)), RowSheetID(Id2));
        const StoredCalcSheet back = ReadCalcSheetRecords(Id1);
        ASSERT_EQ(back.rows.size(), c.rows.size());
        EXPECT_EQ(CellA(back.rows.back()), CellA(c.rows.back()));
        // Looks at the number itself, because the text check above cannot tell the "a value" case
        // from the old sheet. Index 2 exists in every case, as the shortest one still has three
        // rows.
        EXPECT_EQ(back.rows[2].CellValues[0], c.rows[2].CellValues[0]);
    }

    // A file with bytes that are no record is written afresh even unchanged.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
    std::vector<std::uint8_t> damaged = FileBytes(path);
    // Three bytes are too few for any record. The unchanged save must still rewrite the file,
    // which leaves them out, so the size falls by exactly 3.
    damaged.insert(damaged.end(), {1, 2, 3});
    ASSERT_TRUE(WriteWholeFile(path, damaged));
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
    EXPECT_EQ(FileBytes(path).size(), damaged.size() - 3);
}

TEST_F(MonthFileTest, PatchWritesTheThreeTextsInPlace)
{
    const std::string path = SheetFilePathOfID(SheetKind::Calc, Id2);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 3), CalcRows(3, "a")).ok());
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id2, 2), CalcRows(2, "b")).ok());
    const std::vector<std::uint8_t> before = FileBytes(path);

    // The operator text is too long on purpose: its field is 50 bytes wide, from offset 125 to
    // 174, so 49 of the 80 characters fit and the last byte is the closing NUL. The note starts
    // right behind it at 175, where an uncut text would spill over.
    ASSERT_TRUE(PatchHeaderTexts(SheetKind::Calc, Id2, "new entry", std::string(80, 'o'), "new note").ok());
    const std::vector<std::uint8_t> after = FileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    const std::size_t h = 8 + 3488; // the second header
    // Reads up to the first NUL, so it gives the text as a reader of the field would see it and
    // ignores older bytes behind the NUL.
    auto text = [&](std::size_t off) { return std::string(reinterpret_cast<const char*>(after.data() + off)); };
    EXPECT_EQ(text(h + 22), "new entry");
    EXPECT_EQ(text(h + 125), std::string(49, 'o'));
    EXPECT_EQ(after[h + 174], 0);
    EXPECT_EQ(text(h + 175), "new note");
    // Every other byte is as it was: the ID, the other sheet, the rows, and
    // the bytes behind each new NUL.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i])
            changed.push_back(i);
    }
    for (std::size_t i : changed) {
        SCOPED_TRACE(i);
        // Each range is the new text plus its NUL: "new entry" takes 9 + 1 bytes, the cut operator
        // 49 + 1 and "new note" 8 + 1. A patch that cleared the rest of a field, or touched the ID
        // or a row, could change a byte outside them.
        const bool inEntry = i >= h + 22 && i < h + 22 + 10;
        const bool inOperator = i >= h + 125 && i < h + 175;
        const bool inNote = i >= h + 175 && i < h + 175 + 9;
        EXPECT_TRUE(inEntry || inOperator || inNote);
    }
    // The patched sheet reads back with its rows.
    StoredCalcSheet s = ReadCalcSheetRecords(Id2);
    ASSERT_TRUE(s.status.ok());
    EXPECT_EQ(s.header.Note.text(), "new note");
    EXPECT_EQ(s.rows.size(), 2u);

    // Id3 lies in the existing month file but was never saved, hence NotFound; the malformed ID
    // and the month without a file have errors of their own. None of the three may alter the file.
    EXPECT_EQ(PatchHeaderTexts(SheetKind::Calc, Id3, "x", "y", "z").error, StoreError::NotFound);
    EXPECT_EQ(PatchHeaderTexts(SheetKind::Calc, "CL2024/03/15", "x", "y", "z").error, StoreError::InvalidID);
    EXPECT_EQ(PatchHeaderTexts(SheetKind::Calc, "CL2020/03/15-142530", "x", "y", "z").error, StoreError::NoFile);
    EXPECT_EQ(FileBytes(path), after);

    // The other kinds' text fields.
    TFitCurveHeaderRec fit;
    fit.SheetID.setText("FT2024/03/15-142530");
    fit.LastDataRow = 3;
    fit.FitOrder = 1;
    // The rows are default-made and get no ID here; the typed write is expected to take them,
    // whereas WriteSheetToMonthFile refuses a Calc row without one.
    ASSERT_TRUE(WriteFitCurveSheet(fit, std::vector<TFitCurveRowRec>(2)).ok());
    ASSERT_TRUE(PatchHeaderTexts(SheetKind::FitCurve, "FT2024/03/15-142530", "E", "O", std::string(400, 'n')).ok());
    StoredFitCurveSheet f = ReadFitCurveSheetRecords("FT2024/03/15-142530");
    ASSERT_TRUE(f.status.ok());
    EXPECT_EQ(f.header.Entry.text(), "E");
    EXPECT_EQ(f.header.Operator.text(), "O");
    // The note of this kind keeps 281 of the 400 characters.
    EXPECT_EQ(f.header.Note.text(), std::string(281, 'n'));
    EXPECT_EQ(f.rows.size(), 2u);
}

TEST_F(MonthFileTest, RecordsThatDoNotCarryTheirIdAreRefused)
{
    TCalcSheetHeaderRec h = CalcHeader(Id1, 1);
    std::vector<std::uint8_t> image = h.image();
    std::vector<std::vector<std::uint8_t>> rows{TCalcSheetRowRec().image()}; // no row ID
    // Each call breaks one rule: a row without its row ID, a header whose ID is not the one asked
    // for, a header of 100 bytes instead of 3488, an ID one digit short, and a Calc ID under the
    // FitCurve kind. The records are checked before anything is created, so no month file may
    // exist afterwards.
    EXPECT_EQ(WriteSheetToMonthFile(SheetKind::Calc, Id1, ConstByteSpan(image), rows).error, StoreError::BadRecord);
    EXPECT_EQ(WriteSheetToMonthFile(SheetKind::Calc, Id2, ConstByteSpan(image), {}).error, StoreError::BadRecord);
    EXPECT_EQ(WriteSheetToMonthFile(SheetKind::Calc, Id1, ConstByteSpan(image).first(100), {}).error,
              StoreError::BadRecord);
    EXPECT_EQ(WriteCalcSheet(CalcHeader("CL2024/03/15-14253", 0), {}).error, StoreError::InvalidID);
    EXPECT_EQ(WriteSheetToMonthFile(SheetKind::FitCurve, Id1, ConstByteSpan(image), {}).error, StoreError::InvalidID);
    EXPECT_FALSE(PathExists(SheetFilePathOfID(SheetKind::Calc, Id1)));
}

TEST_F(MonthFileTest, AFailedWriteIsReportedAndTheMonthFileStaysAsItWas)
{
    const std::string path = SheetFilePathOfID(SheetKind::Calc, Id1);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(4, "a")).ok());
    const std::vector<std::uint8_t> before = FileBytes(path);

    // No room: the file size limit stands in for a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error that the store can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. The stored
    // file of 5640 bytes fits under 6000, but with the second sheet it would need 8 + 2 x 3488 + 8
    // x 536 = 11272, so the write fails partway.
    small.rlim_cur = 6000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    StoreResult full = WriteCalcSheet(CalcHeader(Id2, 4), CalcRows(4, "b"));
    // The limit goes back before the handler, and both before the checks, so that neither a later
    // write nor the test's own output meets the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full.error, StoreError::WriteFailed);
    EXPECT_FALSE(full.reason.empty());
    EXPECT_EQ(FileBytes(path), before);
    // No temporary file is left; the lock file stays beside the month file.
    EXPECT_EQ(ListFilesWithExtension(SheetYearFolder(SheetKind::Calc, "2024"), ""),
              (std::vector<std::string>{".Mexoral202403.nmx.lock", "Mexoral202403.nmx"}));

    // A month whose year folder cannot be made: a file stands in its place.
    ASSERT_TRUE(WriteWholeFile(SheetYearFolder(SheetKind::Calc, "2025").substr(0, SheetYearFolder(SheetKind::Calc, "2025").size() - 1),
                               std::vector<std::uint8_t>{1}).ok);
    StoreResult noFolder = WriteCalcSheet(CalcHeader("CL2025/01/01-000000", 0), {});
    EXPECT_EQ(noFolder.error, StoreError::WriteFailed);
    EXPECT_FALSE(noFolder.reason.empty());

    // A month file that cannot be read: nothing is written.
    const std::string blocked = SheetFilePathOfID(SheetKind::Calc, "CL2024/05/01-000000");
    // A folder under the month file's name exists but cannot be read as a file. The save has to
    // report ReadFailed: taking the month for a missing one would mean starting a new file over
    // sheets that merely could not be read.
    ASSERT_TRUE(MakeDirectory(blocked).ok);
    EXPECT_EQ(WriteCalcSheet(CalcHeader("CL2024/05/01-000000", 0), {}).error, StoreError::ReadFailed);
    EXPECT_TRUE(IsDirectory(blocked));
}

TEST_F(MonthFileTest, NewIdsAvoidIdsStoredInTheMonthFile)
{
    const SheetDateTime t{2024, 3, 15, 14, 25, 30};
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 0), {}).ok()); // CL2024/03/15-142530
    ASSERT_TRUE(WriteCalcSheet(CalcHeader("CL2024/03/15-142531", 0), {}).ok());
    EXPECT_EQ(NewSheetID("CL", t), "CL2024/03/15-142532");
    // Asked again in the same second, the next one after that.
    EXPECT_EQ(NewSheetID("CL", t), "CL2024/03/15-142533");
    // Another kind looks into its own month file.
    EXPECT_EQ(NewSheetID("SP", t), "SP2024/03/15-142530");

    // The last second of a month moves into the next month's file, which
    // is looked into too.
    const char* lastOfMonth = "CL2024/04/30-235959";
    const char* firstOfMay = "CL2024/05/01-000000";
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(lastOfMonth, 0), {}).ok());
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(firstOfMay, 0), {}).ok());
    // Both the last second of April and the first of May are taken, so the search has to cross
    // into the May file and go one second further there.
    EXPECT_EQ(NewSheetID("CL", SheetDateTime{2024, 4, 30, 23, 59, 59}), "CL2024/05/01-000001");
}

// ---------------------------------------------------------------------------
// Scans of damaged and odd month files.

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds the 8 bytes at the front of a month file, each count with its lowest byte first:
// Counts(1, 4) gives 1 0 0 0 4 0 0 0. The numbers need not match the records that follow, which
// the scan tests make use of.
std::vector<std::uint8_t> Counts(std::uint32_t headers, std::uint32_t rows)
{
    std::vector<std::uint8_t> b(8);
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(headers >> (8 * i));
        b[4 + i] = static_cast<std::uint8_t>(rows >> (8 * i));
    }
    return b;
}

// Makes one Calc row that carries the row form of the sheet's ID and a text in its first cell; the
// other 15 cell texts are empty.
std::vector<std::uint8_t> RowImage(const std::string& sheetId, const std::string& cellA)
{
    TCalcSheetRowRec r;
    r.RowID.setText(RowSheetID(sheetId));
    std::array<std::string, 16> cells{cellA};
    r.PackedCellTexts.pack(cells);
    return r.image();
}

TEST(MonthFileScanTest, TextsShapedLikeIdsInsideRecordsAreNeverRecords)
{
    const SheetKindInfo& cl = KindInfo(SheetKind::Calc);
    // A header whose entry and formula are IDs, a row whose cells are IDs.
    TCalcSheetHeaderRec h = CalcHeader(Id1, 2, Id2);
    std::array<std::string, 16> formulas{Id3, RowSheetID(Id3)};
    h.PackedFormulas.pack(formulas);
    TCalcSheetRowRec r;
    r.RowID.setText(RowSheetID(Id1));
    std::array<std::string, 16> cells{Id2, RowSheetID(Id2), Id3};
    r.PackedCellTexts.pack(cells);
    std::vector<std::uint8_t> file = Concat({Counts(1, 2), h.image(), RowImage(Id1, ""), r.image()});

    MonthFileScan scan = ScanMonthFile(ConstByteSpan(file), cl);
    EXPECT_EQ(scan.headers, std::vector<std::size_t>{8});
    EXPECT_EQ(scan.rows, (std::vector<std::size_t>{8 + 3488, 8 + 3488 + 536}));
}

TEST(MonthFileScanTest, DamagedFilesNeverTakeBytesFromBeyondTheirEnd)
{
    const SheetKindInfo& cl = KindInfo(SheetKind::Calc);
    const std::vector<std::uint8_t> h1 = CalcHeader(Id1, 1).image();
    const std::vector<std::uint8_t> h2 = CalcHeader(Id2, 1).image();
    const std::vector<std::uint8_t> sound = Concat({Counts(2, 2), h1, h2, RowImage(Id1, "x"), RowImage(Id2, "y")});

    // A cut last record is left out; the records before it stay.
    for (std::size_t cut : {1u, 100u, 535u}) {
        SCOPED_TRACE(cut);
        std::vector<std::uint8_t> f(sound.begin(), sound.end() - static_cast<long>(cut));
        MonthFileScan scan = ScanMonthFile(ConstByteSpan(f), cl);
        EXPECT_EQ(scan.headers.size(), 2u);
        EXPECT_EQ(scan.rows.size(), 1u);
    }
    // A header cut short: neither it nor anything after it.
    {
        std::vector<std::uint8_t> f = Concat({Counts(2, 0), h1});
        // 3000 of the 3488 bytes are there, the ID included, so a scan that went by the ID alone
        // would report a header reaching past the end.
        f.insert(f.end(), h2.begin(), h2.begin() + 3000);
        MonthFileScan scan = ScanMonthFile(ConstByteSpan(f), cl);
        EXPECT_EQ(scan.headers, std::vector<std::size_t>{8});
    }
    // An ID at the very end without its NUL, or with it but nothing more.
    {
        std::vector<std::uint8_t> f = Concat({Counts(1, 0), h1});
        const std::string tail = Id2;
        f.insert(f.end(), tail.begin(), tail.end());
        EXPECT_EQ(ScanMonthFile(ConstByteSpan(f), cl).headers.size(), 1u);
        f.push_back(0);
        EXPECT_EQ(ScanMonthFile(ConstByteSpan(f), cl).headers.size(), 1u);
    }
    // Files too short to hold anything.
    for (std::size_t n : {0u, 1u, 8u, 19u, 20u, 27u, 28u}) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> f(sound.begin(), sound.begin() + static_cast<long>(n));
        MonthFileScan scan = ScanMonthFile(ConstByteSpan(f), cl);
        EXPECT_TRUE(scan.headers.empty());
        EXPECT_TRUE(scan.rows.empty());
    }
    // Stray bytes before, between and after the records.
    {
        // Slashes and digits are characters that IDs are made of, so the stray bytes resemble
        // parts of one. Their lengths, 77 and 40, also shift the records away from the offsets
        // that record sizes alone would give.
        std::vector<std::uint8_t> junk(77, 0x2F); // '/' bytes
        std::vector<std::uint8_t> digits(40, '7');
        std::vector<std::uint8_t> f = Concat({Counts(2, 2), junk, h1, digits, h2, junk, RowImage(Id1, "x"), junk,
                                              RowImage(Id2, "y"), digits});
        MonthFileScan scan = ScanMonthFile(ConstByteSpan(f), cl);
        EXPECT_EQ(scan.headers.size(), 2u);
        EXPECT_EQ(scan.rows.size(), 2u);
    }
    // Headers and rows interleaved, and counts that lie.
    {
        // The scan has to go by the records it finds, not by the counts. The second header is
        // expected behind the first sheet's row, at 8 + 3488 + 536 = 4032, and its own row at
        // 7520.
        std::vector<std::uint8_t> f = Concat({Counts(0xFFFFFFFF, 0x7FFFFFFF), h1, RowImage(Id1, "x"), h2,
                                              RowImage(Id2, "y")});
        MonthFileScan scan = ScanMonthFile(ConstByteSpan(f), cl);
        EXPECT_EQ(scan.headers, (std::vector<std::size_t>{8, 8 + 3488 + 536}));
        EXPECT_EQ(scan.rows, (std::vector<std::size_t>{8 + 3488, 8 + 2 * 3488 + 536}));
    }
}

TEST(MonthFileScanTest, RecordsOfAnotherKindArePassedOver)
{
    // A spectrum sheet whose texts hold calculation-sheet IDs, in one file
    // with a calculation sheet.
    TSpectrumHeaderRec sp;
    sp.SheetID.setText("SP2024/03/15-142530");
    sp.Entry.setText(Id2);
    sp.SpectrumPointCount = 1;
    TSpectrumRowRec spRow;
    spRow.RowID.setText("SP2024/03/15@142530");
    spRow.XCell.setText(RowSheetID(Id2).substr(0, 19));
    std::vector<std::uint8_t> spRowImage = spRow.image();
    // The X cell is 21 wide: put a full row ID with its NUL there by hand.
    const std::string rid = RowSheetID(Id2);
    // The row ID has 19 characters, so with its NUL at byte 41 it fits the cell. Copying it into
    // the image makes sure a complete, closed row ID of the Calc kind stands inside a spectrum
    // row.
    std::copy(rid.begin(), rid.end(), spRowImage.begin() + 22);
    spRowImage[22 + 19] = 0;

    std::vector<std::uint8_t> f = Concat({Counts(2, 2), sp.image(), CalcHeader(Id1, 1).image(), spRowImage,
                                          RowImage(Id1, "x")});
    MonthFileScan cl = ScanMonthFile(ConstByteSpan(f), KindInfo(SheetKind::Calc));
    // The spectrum header takes 312 bytes and its row 120, so the Calc header is at 320 and its
    // row at 320 + 3488 + 120 = 3928. Scanning for one kind still has to recognise the other's
    // records, or the IDs in their texts would be taken for sheets.
    EXPECT_EQ(cl.headers, std::vector<std::size_t>{8 + 312});
    EXPECT_EQ(cl.rows, std::vector<std::size_t>{8 + 312 + 3488 + 120});
    MonthFileScan spScan = ScanMonthFile(ConstByteSpan(f), KindInfo(SheetKind::Spectrum));
    EXPECT_EQ(spScan.headers, std::vector<std::size_t>{8});
    EXPECT_EQ(spScan.rows, std::vector<std::size_t>{8 + 312 + 3488});
}

TEST_F(MonthFileTest, ADamagedSheetIsSkippedAndTheOthersStayReadable)
{
    const std::string path = SheetFilePathOfID(SheetKind::Calc, Id1);
    TCalcSheetHeaderRec bad = CalcHeader(Id1, 2);
    // The count is far beyond the two rows stored for this sheet. The read must reject the header
    // for it rather than try to work with such a number; the other bad sheet fails on its
    // ShapeCount.
    bad.TableRowCount = 0x7FFFFFFF;
    TCalcSheetHeaderRec badShapes = CalcHeader(Id3, 0);
    badShapes.ShapeCount = 200;
    std::vector<std::uint8_t> f = Concat({Counts(3, 4), bad.image(), CalcHeader(Id2, 2).image(), badShapes.image(),
                                          RowImage(Id1, "x"), RowImage(Id1, "x"), RowImage(Id2, "y0"),
                                          RowImage(Id2, "y1")});
    ASSERT_TRUE(MakeDirectory(SheetKindFolder(SheetKind::Calc)).ok);
    ASSERT_TRUE(MakeDirectory(SheetYearFolder(SheetKind::Calc, "2024")).ok);
    ASSERT_TRUE(WriteWholeFile(path, f).ok);

    StoredCalcSheet damaged = ReadCalcSheetRecords(Id1);
    EXPECT_EQ(damaged.status.error, StoreError::Damaged);
    // The reason has to name the field at fault, so that a damaged sheet can be told from one that
    // is simply absent.
    EXPECT_NE(damaged.status.reason.find("TableRowCount"), std::string::npos);
    EXPECT_EQ(ReadCalcSheetRecords(Id3).status.error, StoreError::Damaged);
    StoredCalcSheet good = ReadCalcSheetRecords(Id2);
    ASSERT_TRUE(good.status.ok());
    ASSERT_EQ(good.rows.size(), 2u);
    EXPECT_EQ(CellA(good.rows[1]), "y1");

    // A damaged sheet can still be deleted; the others stay.
    ASSERT_TRUE(RemoveSheetFromMonthFile(SheetKind::Calc, Id1).ok());
    EXPECT_EQ(ReadCalcSheetRecords(Id2).rows.size(), 2u);
    // Saving over a damaged sheet mends it.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id3, 1), CalcRows(1, "z")).ok());
    EXPECT_TRUE(ReadCalcSheetRecords(Id3).status.ok());
}

TEST_F(MonthFileTest, ReadsTakeNoMoreRowsThanTheHeaderAnnounces)
{
    // Five stored rows under a header announcing three.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 5), CalcRows(5, "a")).ok());
    ASSERT_TRUE(PathExists(SheetFilePathOfID(SheetKind::Calc, Id1)));
    TCalcSheetHeaderRec h = CalcHeader(Id1, 3);
    std::vector<std::uint8_t> image = h.image();
    StoredSheetImage raw = ReadSheetFromMonthFile(SheetKind::Calc, Id1);
    // Confirms that five rows are stored before the header is changed, so the three read later are
    // the result of the limit and not of a short save.
    ASSERT_EQ(raw.rows.size(), 5u);
    // Rewrite the header only, in place (the rows stay as they are).
    std::vector<std::uint8_t> file = FileBytes(SheetFilePathOfID(SheetKind::Calc, Id1));
    // The sheet is alone in the file, so its header is at offset 8. Both images have the same
    // length, which leaves the rows where they were.
    std::copy(image.begin(), image.end(), file.begin() + 8);
    ASSERT_TRUE(WriteWholeFile(SheetFilePathOfID(SheetKind::Calc, Id1), file).ok);
    StoredCalcSheet s = ReadCalcSheetRecords(Id1);
    ASSERT_TRUE(s.status.ok());
    EXPECT_EQ(s.rows.size(), 3u);

    // The other kinds are bounded by their own counts.
    TSpectrumHeaderRec sp;
    sp.SheetID.setText("SP2024/03/15-142530");
    sp.SpectrumPointCount = 2;
    // The save accepts six rows under a header that announces two; the limit applies when the
    // typed read takes them back. The next two kinds repeat this with their own fields, giving
    // four and three rows.
    ASSERT_TRUE(WriteSpectrumSheet(sp, std::vector<TSpectrumRowRec>(6)).ok());
    EXPECT_EQ(ReadSpectrumSheetRecords("SP2024/03/15-142530").rows.size(), 2u);
    TCalByFitCurveHeaderRec ms;
    ms.SheetID.setText("MS2024/03/15-142530");
    ms.RowCount = 4;
    ASSERT_TRUE(WriteCalByFitCurveSheet(ms, std::vector<TCalByFitCurveRowRec>(6)).ok());
    EXPECT_EQ(ReadCalByFitCurveSheetRecords("MS2024/03/15-142530").rows.size(), 4u);
    TFitCurveHeaderRec ft;
    ft.SheetID.setText("FT2024/03/15-142530");
    ft.LastDataRow = 3;
    ft.FitOrder = 2;
    ASSERT_TRUE(WriteFitCurveSheet(ft, std::vector<TFitCurveRowRec>(6)).ok());
    EXPECT_EQ(ReadFitCurveSheetRecords("FT2024/03/15-142530").rows.size(), 3u);
}

} // namespace
} // namespace numexa
