// A list whose month files are not all usable says which and how many of
// their records it left out, lists every intact record as before and leaves
// the files as they are; a save that fails at the lock file or at a folder
// names that path.

#include "loading/LoadingRecords.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetList.h"
#include "sheets/SheetStore.h"

#include "SheetTestFiles.h"
#include "support/HostilePaths.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace numexa {
namespace {

using test::CalcRows;

// A sheet header whose texts hold no sheet ID (one in a text would be taken
// for a record by the scan once the record's own ID is damaged).
TCalcSheetHeaderRec CalcHeader(const std::string& id, int tableRows)
{
    // The qualified name is needed: this function has the same name as the helper it wraps, so an
    // unqualified call would call itself until the stack runs out.
    TCalcSheetHeaderRec h = test::CalcHeader(id, tableRows);
    h.Note = {}; // a text keeps the bytes behind its NUL
    h.Note.setText("a note");
    return h;
}

// Two sheets for each of two months, written in the order in which the lists are expected to show
// them. Tests that damage April's file can still expect both March IDs, so a fault in one month
// must not hide another.
const char* const March1 = "CL2024/03/15-142530";
const char* const March2 = "CL2024/03/16-080000";
const char* const April1 = "CL2024/04/02-101010";
const char* const April2 = "CL2024/04/03-111111";

// The path is worked out from April1 alone; it serves for April2 as well, because both IDs lie in
// the same month and so share one file.
std::string April() { return SheetFilePathOfID(SheetKind::Calc, April1); }

// April's file with its two sheets, then changed by hand.
bool AprilCut(std::size_t length)
{
    // A file shorter than the wanted length is refused, since resize() would then pad it with
    // zeros and the case would test a longer file instead of a cut one.
    std::vector<std::uint8_t> b = test::FileBytes(April());
    if (b.size() < length)
        return false;
    b.resize(length);
    return WriteWholeFile(April(), b).ok;
}

// Keeps the order of the rows, so comparing the result with an expected vector checks the sorting
// as well as the set of IDs.
std::vector<std::string> ListedIDs(const SheetListResult& r)
{
    std::vector<std::string> ids;
    for (const SheetListRow& row : r.rows)
        ids.push_back(row.sheetId);
    return ids;
}

class ListedFileProblemsTest : public test::SheetFilesTest {};

TEST_F(ListedFileProblemsTest, AMonthFileThatCannotBeListedWholeIsNamedWithWhatWasLeftOut)
{
    // With L the size of one header, the offsets below follow from the layout: 8 bytes of counts,
    // then the headers one after another. The second header therefore starts at 8 + L, and a cut
    // at 8 + L + L / 2 leaves the first whole and half of the second.
    const std::size_t L = TCalcSheetHeaderRec::Size;
    // Lies in the same year folder, so rename() can move April's file there, but its name is not
    // that of a month: the sheets in it must not turn up in the list.
    const std::string elsewhere = SheetYearFolder(SheetKind::Calc, "2024") + "other.nmx";
    // One state of April's file and what the list must report. A missing or emptied file is no
    // problem, so told is false there. leftOut is -1 when the number can't be known: a cut to 12
    // bytes keeps the 8 bytes of counts, which still say 2, while a cut to 5 loses them. For a
    // pipe, socket, folder or link, leftOut stays 0 and cause says what stands at the path.
    struct Case {
        const char* name;
        std::function<bool()> make; // April's file as the case has it
        std::vector<std::string> aprilListed;
        const char* cause; // empty: the file was read
        long leftOut;
        bool told;
    } cases[] = {
        {"intact", [] { return true; }, {April1, April2}, "", 0, false},
        {"missing", [] { return RemoveFile(April()).ok; }, {}, "", 0, false},
        {"every sheet deleted", [] { return RemoveSheetFromMonthFile(SheetKind::Calc, April1).ok() &&
                                            RemoveSheetFromMonthFile(SheetKind::Calc, April2).ok(); },
         {}, "", 0, false},
        {"a named pipe", [] { return RemoveFile(April()).ok && test::MakeFifoAt(April()); }, {},
         "It is a named pipe (FIFO), not a plain file", 0, true},
        {"a socket", [] { return RemoveFile(April()).ok && test::MakeSocketAt(April()); }, {},
         "It is a socket, not a plain file", 0, true},
        {"a folder", [] { return RemoveFile(April()).ok && test::MakeFolderAt(April()); }, {},
         "It is a folder, not a plain file", 0, true},
        {"a link to a month file",
         [&] { return ::rename(April().c_str(), elsewhere.c_str()) == 0 && test::MakeLinkAt(April(), elsewhere); }, {},
         "It is a symbolic link, not a plain file", 0, true},
        {"under 20 bytes", [] { return AprilCut(12); }, {}, "", 2, true}, // its counts still say two
        {"too short for the counts", [] { return AprilCut(5); }, {}, "", -1, true},
        {"the second header cut short", [&] { return AprilCut(8 + L + L / 2); }, {April1}, "", 1, true},
        {"the second header's ID damaged",
         [&] {
             // Changes one byte inside the second header's ID and leaves the length and the counts
             // alone. The record is no longer recognised by its ID, yet the count of two shows
             // that one is missing.
             std::vector<std::uint8_t> b = test::FileBytes(April());
             b[8 + L + 6] = 'x';
             return WriteWholeFile(April(), b).ok;
         },
         {April1}, "", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts from an empty data folder, as the one before may have left a pipe, a
        // socket or a link at April's path. The error code keeps a failed removal from throwing;
        // the ASSERTs that follow would show the trouble.
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        ASSERT_TRUE(WriteCalcSheet(CalcHeader(March1, 2), CalcRows(2, "a")).ok());
        ASSERT_TRUE(WriteCalcSheet(CalcHeader(March2, 1), CalcRows(1, "b")).ok());
        ASSERT_TRUE(WriteCalcSheet(CalcHeader(April1, 2), CalcRows(2, "c")).ok());
        ASSERT_TRUE(WriteCalcSheet(CalcHeader(April2, 3), CalcRows(3, "d")).ok());
        // Must come after the four saves: the cases rename, cut or delete the file that these have
        // written.
        ASSERT_TRUE(c.make());
        // Type and bytes are both taken after the change and before the list, so that the
        // comparison at the end of the case shows what the list itself did.
        const mode_t type = test::TypeAt(April());
        const std::vector<std::uint8_t> before = test::FileBytes(April());

        SheetListRequest req;
        req.yearText = "2024";
        req.firstMonth = 3;
        req.lastMonth = 4;
        // The expectations are the same for both settings, because no case here leaves a header
        // that has a sound ID but bad fields. The next test covers that difference.
        for (bool damaged : {true, false}) {
            SCOPED_TRACE(damaged ? "the sheet list window" : "a list of the main window");
            req.listDamaged = damaged;
            // Opening a pipe for reading waits until somebody opens it for writing, so a list that
            // opened April's path without looking at its type would hang the test run. The guard
            // turns that into a failed assertion.
            test::PipeHangGuard guard({April()});
            const SheetListResult r = ListSheets(req);
            ASSERT_FALSE(guard.stop()) << "the list blocked on a named pipe";

            // March is read whole in every case, so its two IDs lead and only April's part varies.
            std::vector<std::string> expected{March1, March2};
            expected.insert(expected.end(), c.aprilListed.begin(), c.aprilListed.end());
            EXPECT_EQ(ListedIDs(r), expected);
            if (!c.told) {
                EXPECT_TRUE(r.problems.empty());
                // Goes on to the other listDamaged setting; the checks after this inner loop still
                // run.
                continue;
            }
            // An ASSERT, not an EXPECT, because the lines below index the first element.
            ASSERT_EQ(r.problems.size(), 1u);
            EXPECT_EQ(r.problems[0].path, April());
            EXPECT_EQ(r.problems[0].cause, c.cause);
            EXPECT_EQ(r.problems[0].leftOut, c.leftOut);
            // The notice is the text made from the problems for the user. It must hold the path,
            // the cause where there is one, and the number where it is known: 2 left out has to
            // appear as "2 sheet", which "2 sheets" also satisfies.
            const std::string notice = ListedFileProblemsNotice(r.problems, "sheet");
            EXPECT_NE(notice.find(April()), std::string::npos) << notice;
            if (*c.cause)
                EXPECT_NE(notice.find(c.cause), std::string::npos) << notice;
            if (c.leftOut > 0)
                EXPECT_NE(notice.find(std::to_string(c.leftOut) + " sheet"), std::string::npos) << notice;
        }
        // A list reads only.
        EXPECT_EQ(test::TypeAt(April()), type);
        EXPECT_EQ(test::FileBytes(April()), before);
    }
}

// Here the second header keeps a readable ID but holds a value out of range. Whether it is listed
// then depends on listDamaged, and only the list that drops it may report it.
TEST_F(ListedFileProblemsTest, ADamagedHeaderThatAListLeavesOutIsCounted)
{
    // Saved while still sound, despite its name; the bad value is put into the stored bytes
    // afterwards.
    TCalcSheetHeaderRec damaged = CalcHeader(April2, 1);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(April1, 1), CalcRows(1, "c")).ok());
    ASSERT_TRUE(WriteCalcSheet(damaged, CalcRows(1, "d")).ok());
    // The second header's mode is out of its bounds.
    std::vector<std::uint8_t> b = test::FileBytes(April());
    TCalcSheetHeaderRec h;
    // The second header is decoded from its place behind the counts and the first header, changed
    // in one field and written back over the same bytes, so nothing else in the file moves.
    ASSERT_TRUE(h.decode(ConstByteSpan(b).subspan(8 + TCalcSheetHeaderRec::Size, TCalcSheetHeaderRec::Size)));
    h.SavedMode = 8; // no calculation sheet is stored in the fitting mode
    const std::vector<std::uint8_t> image = h.image();
    std::copy(image.begin(), image.end(), b.begin() + 8 + TCalcSheetHeaderRec::Size);
    ASSERT_TRUE(WriteWholeFile(April(), b).ok);
    // Makes sure the changed header really counts as damaged; otherwise the checks below would say
    // nothing about damaged headers.
    ASSERT_FALSE(StoredHeaderDamage(SheetKind::Calc, ConstByteSpan(image)).empty());

    SheetListRequest req;
    req.yearText = "2024";
    req.firstMonth = 4;
    req.lastMonth = 4;
    req.listDamaged = true; // the sheet list window lists it, to delete it
    SheetListResult r = ListSheets(req);
    EXPECT_EQ(ListedIDs(r), (std::vector<std::string>{April1, April2}));
    // Nothing was left out of this list, so there is nothing to tell, although one header is
    // damaged.
    EXPECT_TRUE(r.problems.empty());
    req.listDamaged = false;
    r = ListSheets(req);
    EXPECT_EQ(ListedIDs(r), std::vector<std::string>{April1});
    // The same file now gives one row and one problem: what the first list showed as a row is
    // counted here as left out.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].leftOut, 1);
}

TEST_F(ListedFileProblemsTest, ASaveThatFailsAtTheLockFileOrAFolderNamesThatPath)
{
    const std::string month = SheetFilePathOfID(SheetKind::Calc, April1);
    std::string year = SheetYearFolder(SheetKind::Calc, "2024");
    year.pop_back(); // without its closing '/'
    // A folder apart from the data root, so clearing the root between cases does not touch it. No
    // file named "lock" is made in it: the link in the third case points at nothing, and a save
    // that followed it while creating its lock would leave a file there for the last check to
    // find.
    const std::string outside = test::MakeTempDir("out");
    const std::string lock = MonthFileLockPath(month);
    // The year folder has to exist before anything can be put at the lock file's path, since no
    // sheet has been saved in these cases.
    auto inYear = [&](const std::function<bool(const std::string&)>& make) {
        return MakeDirectories(year).ok && make(lock);
    };
    // faultPath and faultRole name the thing that stood in the way when it is not the month file.
    // They are empty in the last case, where the month file itself is at fault.
    struct Case {
        const char* name;
        std::function<bool()> make;
        std::string faultPath;
        const char* faultRole;
        const char* cause;
    } cases[] = {
        {"the lock file a folder", [&] { return inYear(test::MakeFolderAt); }, lock, "its lock file",
         "It is a folder, not a plain file"},
        {"the lock file a named pipe", [&] { return inYear(test::MakeFifoAt); }, lock, "its lock file",
         "It is a named pipe (FIFO), not a plain file"},
        {"the lock file a link out of the data folder",
         [&] { return inYear([&](const std::string& p) { return test::MakeLinkAt(p, outside + "/lock"); }); }, lock,
         "its lock file", "It is a symbolic link, not a plain file"},
        {"the year folder a file",
         [&] {
             // Only the folder above the year is made, which leaves the year's own name free for a
             // plain file.
             return MakeDirectories(SheetDataRoot() + "Tabrix").ok &&
                    WriteWholeFile(year, std::vector<std::uint8_t>{1}).ok;
         },
         year, "the folder it goes into", "It is a plain file, not a folder"},
        {"the month file a named pipe", [&] { return MakeDirectories(year).ok && test::MakeFifoAt(month); }, "", "",
         "It is a named pipe (FIFO), not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        ASSERT_TRUE(c.make());
        // Watches both paths, because one case puts a pipe at the lock file and another at the
        // month file.
        test::PipeHangGuard guard({month, lock});
        TCalcSheetHeaderRec fresh = CalcHeader(April1, 1);
        // Both ways of saving meet the same obstacle one after the other. The first must fail
        // without clearing it away, or the second would succeed and fail the check on ok().
        const StoreResult saved = WriteCalcSheet(CalcHeader(April1, 1), CalcRows(1, "c"));
        const StoreResult savedNew = WriteNewCalcSheet(fresh, CalcRows(1, "c"));
        ASSERT_FALSE(guard.stop()) << "the save blocked on a named pipe";
        for (const StoreResult& r : {saved, savedNew}) {
            EXPECT_FALSE(r.ok());
            // The path stays the month file whatever the obstacle was. With a folder at the lock
            // file, for example, path is the month file, faultPath the lock file and faultRole
            // "its lock file".
            EXPECT_EQ(r.path, month);
            EXPECT_EQ(r.faultPath, c.faultPath);
            EXPECT_EQ(r.faultRole, c.faultRole);
            EXPECT_EQ(r.cause, c.cause);
        }
    }
    // Nothing went out through the link.
    EXPECT_FALSE(PathExists(outside + "/lock"));
}

TEST_F(ListedFileProblemsTest, ADataFolderThatIsALinkToAFolderServesAsBefore)
{
    // Only the file itself must be plain: the folders above it may be links
    // (a data root kept on another disk).
    std::string root = SheetDataRoot();
    // Without the closing '/' the path means the link itself. With it, the system would follow the
    // link to the folder, and the type check at the end would not see a link.
    root.pop_back();
    const std::string elsewhere = test::MakeTempDir("data-elsewhere");
    std::error_code ec;
    // The folder must be gone first, as a link can't be made where something already exists.
    std::filesystem::remove_all(root, ec);
    ASSERT_TRUE(test::MakeLinkAt(root, elsewhere));
    ASSERT_TRUE(CreateSheetDataRoot().ok);
    ASSERT_TRUE(WriteCalcSheet(CalcHeader(April1, 1), CalcRows(1, "c")).ok());
    SheetListRequest req;
    req.yearText = "2024";
    req.firstMonth = 4;
    req.lastMonth = 4;
    const SheetListResult r = ListSheets(req);
    EXPECT_EQ(ListedIDs(r), std::vector<std::string>{April1});
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(ReadCalcSheetRecords(April1).rows.size(), 1u);
    // Saving and listing went through the link and did not put a real folder in its place.
    EXPECT_EQ(test::TypeAt(root), static_cast<mode_t>(S_IFLNK));
    // Removes just the link; the folder it points to stays.
    std::filesystem::remove(root, ec);
}

TEST_F(ListedFileProblemsTest, TheLoadingListNamesAMonthFileItCannotListWhole)
{
    const int mode = 1;
    // Gives the bytes of a record that is blank but for its ID and entry, in the form in which
    // SaveLoadingRecord takes it.
    auto record = [](const char* id) {
        TMinSurfaceRec r;
        r.ID.setText(id);
        r.Entry.setText("an entry");
        return r.image();
    };
    const char* const May = "MA2016/05/01-102030";
    const char* const June1 = "MA2016/06/01-102030";
    const char* const June2 = "MA2016/06/02-102030";
    // The cases change June's file only; May's record must be listed in each of them.
    const std::string june = LoadingFilePath(mode, "2016", "06").monthFile;
    // The same idea as for the sheets, but these files have no counts in front: the first record
    // starts at byte 0. What was left out has to be told from the bytes that remain.
    struct Case {
        const char* name;
        std::function<bool()> make;
        std::vector<std::string> listed;
        const char* cause;
        long leftOut;
        bool told;
    } cases[] = {
        {"intact", [] { return true; }, {May, June1, June2}, "", 0, false},
        {"a named pipe", [&] { return RemoveFile(june).ok && test::MakeFifoAt(june); }, {May},
         "It is a named pipe (FIFO), not a plain file", 0, true},
        {"a folder", [&] { return RemoveFile(june).ok && test::MakeFolderAt(june); }, {May},
         "It is a folder, not a plain file", 0, true},
        {"under 20 bytes",
         [&] {
             // Twelve bytes of one record replace the whole file. They count as one record left
             // out, although two were saved, since nothing in the file tells of the second.
             const std::vector<std::uint8_t> whole = record(June1);
             return WriteWholeFile(june, std::vector<std::uint8_t>(whole.begin(), whole.begin() + 12)).ok;
         },
         {May}, "", 1, true},
        {"the second record cut short",
         [&] {
             std::vector<std::uint8_t> b = test::FileBytes(june);
             // Keeps the first record whole and 100 bytes of the second, which is then counted as
             // left out.
             b.resize(TMinSurfaceRec::Size + 100);
             return WriteWholeFile(june, b).ok;
         },
         {May, June1}, "", 1, true},
        {"the first record's ID damaged",
         [&] {
             std::vector<std::uint8_t> b = test::FileBytes(june);
             // Lies in the first record's ID. The intact record behind it must still be found, so
             // a bad record may not end the reading of the file.
             b[6] = 'x';
             return WriteWholeFile(june, b).ok;
         },
         {May, June2}, "", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(NativePath(std::string(LoadingRootPath)), ec);
        for (const char* id : {May, June1, June2})
            ASSERT_TRUE(SaveLoadingRecord(mode, record(id)).ok());
        ASSERT_TRUE(c.make());
        const std::vector<std::uint8_t> before = test::FileBytes(june);
        test::PipeHangGuard guard({june});
        // With 0 as the last argument the list covers both May and June of the year.
        const LoadingListing l = ListLoadingRecords(mode, "2016", 0);
        ASSERT_FALSE(guard.stop()) << "the list blocked on a named pipe";
        std::vector<std::string> ids;
        // The first column of a row is the record's ID.
        for (const auto& row : l.rows)
            ids.push_back(row[0]);
        EXPECT_EQ(ids, c.listed);
        if (!c.told) {
            EXPECT_TRUE(l.problems.empty());
        } else {
            ASSERT_EQ(l.problems.size(), 1u);
            EXPECT_EQ(l.problems[0].path, june);
            EXPECT_EQ(l.problems[0].cause, c.cause);
            EXPECT_EQ(l.problems[0].leftOut, c.leftOut);
        }
        EXPECT_EQ(test::FileBytes(june), before);
    }
}

} // namespace
} // namespace numexa
