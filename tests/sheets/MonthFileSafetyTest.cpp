// Month files when the disk is full, a file or folder is read-only, the data
// root is gone, or two copies of the program save into one month at once.

#include "sheets/MonthFile.h"

#include "SheetTestFiles.h"
#include "sheets/SheetId.h"
#include "sheets/SheetStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include <sys/stat.h>

namespace numexa {
namespace {

using test::CalcHeader;
using test::CalcRows;
using test::CellA;
using test::FileBytes;

const char* const Id1 = "CL2024/03/15-142530";
const char* const Id2 = "CL2024/03/20-090000";

class MonthFileSafetyTest : public test::SheetFilesTest {
protected:
    std::string Month() const { return SheetFilePathOfID(SheetKind::Calc, Id1); }
};

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST_F(MonthFileSafetyTest, AFullDiskFailsTheSaveWithItsCauseAndKeepsTheFile)
{
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 3), CalcRows(3, "a")).ok());
    const std::vector<std::uint8_t> before = FileBytes(Month());
    {
        test::FullDisk full;
        const StoreResult r = WriteCalcSheet(CalcHeader(Id2, 3), CalcRows(3, "b"));
        EXPECT_EQ(r.error, StoreError::WriteFailed);
        EXPECT_EQ(r.path, Month());
        EXPECT_EQ(r.cause, "No space left on device");
        TCalcSheetHeaderRec fresh = CalcHeader("CL2024/03/21-090000", 0);
        EXPECT_EQ(WriteNewCalcSheet(fresh, {}).cause, "No space left on device");
        EXPECT_EQ(RemoveSheetFromMonthFile(SheetKind::Calc, Id1).cause, "No space left on device");
    }
    EXPECT_EQ(FileBytes(Month()), before);
    // Nothing but the month file and its lock file is left in the folder.
    EXPECT_EQ(ListFilesWithExtension(SheetYearFolder(SheetKind::Calc, "2024"), ""),
              (std::vector<std::string>{".Mexoral202403.nmx.lock", "Mexoral202403.nmx"}));
    // Room again: the same save goes through.
    EXPECT_TRUE(WriteCalcSheet(CalcHeader(Id2, 3), CalcRows(3, "b")).ok());
}

TEST_F(MonthFileSafetyTest, AReadOnlyMonthFileIsNeitherSavedIntoNorPatchedNorDeletedFrom)
{
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 3), CalcRows(3, "a")).ok());
    ASSERT_EQ(::chmod(Month().c_str(), 0444), 0);
    const std::vector<std::uint8_t> before = FileBytes(Month());

    // The file's mode binds whoever runs the program, root included.
    struct Case {
        const char* name;
        StoreResult result;
    } cases[] = {
        {"save again", WriteCalcSheet(CalcHeader(Id1, 2, "changed"), CalcRows(2, "c"))},
        {"save another sheet", WriteCalcSheet(CalcHeader(Id2, 1), CalcRows(1, "d"))},
        {"patch", PatchHeaderTexts(SheetKind::Calc, Id1, "e", "o", "n")},
        {"delete", RemoveSheetFromMonthFile(SheetKind::Calc, Id1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.error, StoreError::WriteFailed);
        EXPECT_EQ(c.result.path, Month());
        EXPECT_EQ(c.result.cause, "the file is read-only");
    }
    EXPECT_EQ(FileBytes(Month()), before);
    EXPECT_EQ(ModeOf(Month()), 0444u);

    // A writable file keeps its own mode when it is replaced.
    ASSERT_EQ(::chmod(Month().c_str(), 0640), 0);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id2, 1), CalcRows(1, "d")).ok());
    EXPECT_EQ(ModeOf(Month()), 0640u);
}

TEST_F(MonthFileSafetyTest, AFileAndAFolderThatTheUserMayNotWriteRefuseTheSave)
{
    // Run as a plain user (root passes every permission), in a child.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 3), CalcRows(3, "a")).ok());
    const std::string folder = SheetYearFolder(SheetKind::Calc, "2024");
    const std::vector<std::uint8_t> before = FileBytes(Month());
    test::OpenPathToEveryone(folder);
    ASSERT_EQ(::chmod(Month().c_str(), 0644), 0); // readable, writable by its owner only
    if (::geteuid() == 0) {
        // Another user's month file (the child is that other user): the
        // folder and the file are root's.
        const int code = test::RunInChild(
            [] {
                const StoreResult save = WriteCalcSheet(CalcHeader(Id1, 2, "changed"), CalcRows(2, "c"));
                if (save.error != StoreError::WriteFailed || save.cause != "Permission denied")
                    return 1;
                const StoreResult patch = PatchHeaderTexts(SheetKind::Calc, Id1, "e", "o", "n");
                return patch.error == StoreError::WriteFailed && patch.cause == "Permission denied" ? 0 : 2;
            },
            true);
        EXPECT_EQ(code, 0) << "a month file of another user";
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int folderCode = test::RunInChild(
        [] {
            const StoreResult r = WriteCalcSheet(CalcHeader("CL2024/04/01-000000", 0), {});
            return r.error == StoreError::WriteFailed && !r.cause.empty() ? 0 : 1;
        },
        true);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(folderCode, 0) << "a read-only year folder";
    EXPECT_EQ(FileBytes(Month()), before);
    EXPECT_FALSE(PathExists(SheetFilePathOfID(SheetKind::Calc, "CL2024/04/01-000000")));
}

TEST_F(MonthFileSafetyTest, TheFoldersASaveNeedsAreMadeAllTheWayDown)
{
    std::error_code ec;
    std::filesystem::remove_all(SheetDataRoot(), ec); // removed while the program runs
    ASSERT_FALSE(PathExists(SheetDataRoot()));
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 2), CalcRows(2, "a")).ok());
    EXPECT_EQ(ReadCalcSheetRecords(Id1).rows.size(), 2u);
    // A delete or patch in a month that has no folder makes none.
    EXPECT_EQ(RemoveSheetFromMonthFile(SheetKind::Calc, "CL2023/01/01-000000").error, StoreError::NoFile);
    EXPECT_FALSE(PathExists(SheetYearFolder(SheetKind::Calc, "2023")));
}

TEST_F(MonthFileSafetyTest, AMonthFileLockedByAnotherCopyWaitsThenFails)
{
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 1), CalcRows(1, "a")).ok());
    const int wait = SetMonthFileLockWait(100);
    {
        FileLock other; // another copy in the middle of its save
        ASSERT_TRUE(other.acquire(MonthFileLockPath(Month()), 0).ok);
        const StoreResult r = WriteCalcSheet(CalcHeader(Id2, 1), CalcRows(1, "b"));
        EXPECT_EQ(r.error, StoreError::WriteFailed);
        EXPECT_EQ(r.path, Month());
        EXPECT_EQ(r.cause, "the file is in use by another program");
        EXPECT_EQ(PatchHeaderTexts(SheetKind::Calc, Id1, "x", "y", "z").error, StoreError::WriteFailed);
    }
    SetMonthFileLockWait(wait);
    EXPECT_EQ(ReadCalcSheetRecords(Id2).status.error, StoreError::NotFound);

    // A lock that is given up within the wait only delays the save.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = test::StartChild([this, &ready] {
        FileLock held;
        const char mark = held.acquire(MonthFileLockPath(Month()), 0).ok ? 'y' : 'n';
        if (::write(ready[1], &mark, 1) != 1)
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return mark == 'y' ? 0 : 1;
    });
    char mark = 0;
    ASSERT_EQ(::read(ready[0], &mark, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(mark, 'y');
    EXPECT_TRUE(WriteCalcSheet(CalcHeader(Id2, 1), CalcRows(1, "b")).ok());
    EXPECT_EQ(test::WaitChild(child), 0);
}

TEST_F(MonthFileSafetyTest, TwoCopiesSavingFortySheetsEachKeepAllEightyUnderEightyIds)
{
    // Both copies start at the same second, as two programs started together.
    const SheetDateTime start{2024, 3, 15, 22, 52, 29};
    auto saveForty = [start](const std::string& tag) {
        for (int i = 0; i < 40; ++i) {
            TCalcSheetHeaderRec h = CalcHeader(NewSheetID("CL", start), 3, tag + std::to_string(i));
            const StoreResult r = WriteNewCalcSheet(h, CalcRows(3, tag + std::to_string(i) + "-"));
            if (!r)
                return 1;
        }
        return 0;
    };
    const pid_t a = test::StartChild([&] { return saveForty("a"); });
    const pid_t b = test::StartChild([&] { return saveForty("b"); });
    ASSERT_EQ(test::WaitChild(a), 0);
    ASSERT_EQ(test::WaitChild(b), 0);

    const std::vector<std::string> ids = StoredHeaderIDs(SheetKind::Calc, "2024", "03");
    EXPECT_EQ(ids.size(), 80u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 80u);
    // Each sheet is whole: its own entry and its own rows.
    std::set<std::string> entries;
    for (const std::string& id : ids) {
        const StoredCalcSheet s = ReadCalcSheetRecords(id);
        ASSERT_TRUE(s.status.ok()) << id;
        ASSERT_EQ(s.rows.size(), 3u) << id;
        EXPECT_EQ(CellA(s.rows[2]), s.header.Entry.text() + "-2") << id;
        entries.insert(s.header.Entry.text());
    }
    EXPECT_EQ(entries.size(), 80u);
}

TEST_F(MonthFileSafetyTest, ANewSheetMovesOnToTheNextFreeSecondUnderTheLock)
{
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 0), {}).ok());
    ASSERT_TRUE(WriteCalcSheet(CalcHeader("CL2024/03/15-142531", 0), {}).ok());
    TCalcSheetHeaderRec h = CalcHeader(Id1, 2);
    ASSERT_TRUE(WriteNewCalcSheet(h, CalcRows(2, "n")).ok());
    EXPECT_EQ(h.SheetID.text(), "CL2024/03/15-142532");
    const StoredCalcSheet s = ReadCalcSheetRecords("CL2024/03/15-142532");
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(CellA(s.rows[1]), "n1");
    // The first sheet is untouched.
    EXPECT_EQ(ReadCalcSheetRecords(Id1).header.TableRowCount, 0);

    // The last second of a month full: the sheet goes into the next month.
    ASSERT_TRUE(WriteCalcSheet(CalcHeader("CL2024/04/30-235959", 0), {}).ok());
    TCalcSheetHeaderRec last = CalcHeader("CL2024/04/30-235959", 0);
    ASSERT_TRUE(WriteNewCalcSheet(last, {}).ok());
    EXPECT_EQ(last.SheetID.text(), "CL2024/05/01-000000");
    EXPECT_TRUE(ReadCalcSheetRecords("CL2024/05/01-000000").status.ok());
}

TEST_F(MonthFileSafetyTest, ASaveReplacesTheHeaderThatAReadTakes)
{
    // A damaged copy of the header stands before the sound one.
    TCalcSheetHeaderRec damaged = CalcHeader(Id1, 1, "damaged");
    damaged.TableRowCount = -5;
    const std::vector<std::uint8_t> damagedImage = damaged.image();
    std::vector<std::uint8_t> file(8, 0);
    file.insert(file.end(), damagedImage.begin(), damagedImage.end());
    const std::vector<std::uint8_t> sound = CalcHeader(Id1, 1, "sound").image();
    file.insert(file.end(), sound.begin(), sound.end());
    ASSERT_TRUE(MakeDirectories(SheetYearFolder(SheetKind::Calc, "2024")).ok);
    ASSERT_TRUE(WriteWholeFile(Month(), file).ok);
    ASSERT_EQ(ReadCalcSheetRecords(Id1).header.Entry.text(), "sound");

    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 1, "saved"), CalcRows(1, "s")).ok());
    const std::vector<std::uint8_t> after = FileBytes(Month());
    ASSERT_EQ(after.size(), 8 + 2 * TCalcSheetHeaderRec::Size + TCalcSheetRowRec::Size);
    EXPECT_TRUE(std::equal(damagedImage.begin(), damagedImage.end(), after.begin() + 8)) << "the damaged copy stays";
    EXPECT_EQ(ReadCalcSheetRecords(Id1).header.Entry.text(), "saved");
    // The patch works on the same header.
    ASSERT_TRUE(PatchHeaderTexts(SheetKind::Calc, Id1, "patched", "o", "n").ok());
    EXPECT_EQ(ReadCalcSheetRecords(Id1).header.Entry.text(), "patched");
}

TEST_F(MonthFileSafetyTest, ASheetReadBackWithRowsMissingSaysHowManyItAnnounced)
{
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(Id1, 4), CalcRows(2, "a")).ok());
    const StoredCalcSheet s = ReadCalcSheetRecords(Id1);
    ASSERT_TRUE(s.status.ok());
    EXPECT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.announcedRows, 4);
}

} // namespace
} // namespace numexa
