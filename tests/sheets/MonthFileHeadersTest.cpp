// Listing reads a month file's headers and passes its rows over only where
// the file confirms its counts; on every damaged file it finds the headers a
// scan of the whole file finds, in the same order and with the same bytes.

#include "sheets/MonthFile.h"

#include "platform/FileSystem.h"
#include "sheets/SheetRecords.h"
#include "sheets/SheetStore.h"
#include "SheetTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace numexa {
namespace {

using test::CalcHeader;
using test::CalcRows;

class MonthFileHeadersTest : public test::SheetFilesTest {
protected:
    // Three sheets of March 2024, of 260, 2 and 10 rows.
    void SaveThree()
    {
        // 260 rows in the first sheet make the row area long enough for the cases below, which
        // damage rows 128 and 256 counted from 0. In all there are 272 rows.
        const int rows[3] = {260, 2, 10};
        for (int i = 0; i < 3; ++i) {
            const std::string id = "CL2024/03/0" + std::to_string(i + 1) + "-100000";
            ASSERT_TRUE(WriteCalcSheet(CalcHeader(id, rows[i]), CalcRows(rows[i], id)).ok());
        }
    }
    std::string Path() const { return SheetFilePath(SheetKind::Calc, "2024", "03"); }

    // The headers a scan of the whole file finds, as bytes.
    std::vector<std::vector<std::uint8_t>> Scanned()
    {
        // This is the yardstick for the tests: the scan looks through the whole image, and the
        // headers are compared as bytes, so a wrong offset or a changed byte shows up. A file that
        // can't be read gives an empty result.
        std::vector<std::vector<std::uint8_t>> out;
        std::vector<std::uint8_t> image;
        if (!ReadWholeFile(Path(), image))
            return out;
        const SheetKindInfo& kind = KindInfo(SheetKind::Calc);
        for (std::size_t off : ScanMonthFile(ConstByteSpan(image), kind).headers)
            out.emplace_back(image.begin() + off, image.begin() + off + kind.headerLength);
        return out;
    }

    // Brings the result of the quick reading into the same form as Scanned(). The offsets count
    // from the start of f.image, which need not hold the whole file.
    std::vector<std::vector<std::uint8_t>> Listed(const MonthFileHeaders& f)
    {
        std::vector<std::vector<std::uint8_t>> out;
        const SheetKindInfo& kind = KindInfo(SheetKind::Calc);
        for (std::size_t off : f.headers) {
            EXPECT_LE(off + kind.headerLength, f.image.size());
            // The EXPECT above records a failure but goes on, so this check is needed to keep the
            // copy from running past the end of the image.
            if (off + kind.headerLength > f.image.size())
                break;
            out.emplace_back(f.image.begin() + off, f.image.begin() + off + kind.headerLength);
        }
        return out;
    }
};

TEST_F(MonthFileHeadersTest, ASoundFileIsListedFromItsHeadersAlone)
{
    SaveThree();
    const MonthFileHeaders f = ReadMonthFileHeaders(Path(), KindInfo(SheetKind::Calc));
    ASSERT_TRUE(f.read);
    EXPECT_TRUE(f.rowsPassedOver);
    EXPECT_EQ(Listed(f), Scanned());
    // Two empty results would also be equal, so the number is checked on its own.
    EXPECT_EQ(Listed(f).size(), 3u);
    // The counts and the three headers are the least that must be read. The limit allows twice
    // that for probing rows, and the next check keeps the reading under a quarter of the file.
    const std::size_t headerBytes = 8 + 3 * KindInfo(SheetKind::Calc).headerLength;
    EXPECT_LE(f.bytesRead, 2 * headerBytes);
    EXPECT_LT(f.bytesRead, test::FileBytes(Path()).size() / 4);
}

TEST_F(MonthFileHeadersTest, DamagedFilesGiveTheHeadersOfAWholeScan)
{
    const SheetKindInfo& kind = KindInfo(SheetKind::Calc);
    // The rows follow the counts and the three headers, so row n starts at rowsStart + n *
    // kind.rowLength.
    const std::size_t rowsStart = 8 + 3 * kind.headerLength;
    // A header record to plant where a row should start (it fits the file
    // only where it is planted early enough).
    auto plantHeader = [&](std::vector<std::uint8_t>& f, std::size_t at) {
        // Its day, the 9th, is used by none of the saved sheets, so the planted header can't be
        // mistaken for one of them. The copy stops at the end of the file if the record doesn't
        // fit.
        const TCalcSheetHeaderRec h = CalcHeader("CL2024/03/09-100000", 0);
        std::vector<std::uint8_t> bytes(TCalcSheetHeaderRec::Size, 0);
        h.encode(ByteSpan(bytes));
        std::memcpy(f.data() + at, bytes.data(), std::min(bytes.size(), f.size() - at));
    };
    // rowsPassedOver tells whether the quick way is expected to be taken; the headers must match
    // the scan either way.
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool rowsPassedOver;
    };
    // Bytes 0 to 3 hold the number of headers and bytes 4 to 7 the number of rows, lowest byte
    // first: 272 rows are 256 + 16, so taking one from byte 4 gives 271. A wrong row count inside
    // a header still allows the quick way, as the counts in front continue to fit the file. A
    // broken ID in a header or in a probed row does not.
    const std::vector<Case> cases = {
        {"sound", [](std::vector<std::uint8_t>&) {}, true},
        {"cut inside the last row", [](std::vector<std::uint8_t>& f) { f.resize(f.size() - 10); }, false},
        {"bytes after the last row", [](std::vector<std::uint8_t>& f) { f.resize(f.size() + 700, 0); }, false},
        {"header count one too many", [](std::vector<std::uint8_t>& f) { f[0] = 4; }, false},
        {"row count one too few", [](std::vector<std::uint8_t>& f) { f[4] = static_cast<std::uint8_t>(f[4] - 1); },
         false},
        {"counts zero", [](std::vector<std::uint8_t>& f) { std::fill(f.begin(), f.begin() + 8, 0); }, false},
        {"second header's ID broken",
         [&](std::vector<std::uint8_t>& f) { f[8 + kind.headerLength + 3] = '#'; }, false},
        {"second header's row count damaged",
         [&](std::vector<std::uint8_t>& f) { f[8 + kind.headerLength + TCalcSheetHeaderRec::OffTableRowCount + 3] = 0x7F; },
         true},
        {"first row's ID broken", [&](std::vector<std::uint8_t>& f) { f[rowsStart + 12] = '-'; }, false},
        {"a probed row's ID broken",
         [&](std::vector<std::uint8_t>& f) { f[rowsStart + 128 * kind.rowLength + 5] = 'x'; }, false},
        {"the last row's ID broken",
         [&](std::vector<std::uint8_t>& f) { f[f.size() - kind.rowLength + 19] = 'z'; }, false},
        {"a header planted at a probed row",
         [&](std::vector<std::uint8_t>& f) { plantHeader(f, rowsStart + 256 * kind.rowLength); }, false},
        {"a header planted at the first row", [&](std::vector<std::uint8_t>& f) { plantHeader(f, rowsStart); },
         false},
        {"only the counts", [](std::vector<std::uint8_t>& f) { f.resize(8); }, false},
        {"empty", [](std::vector<std::uint8_t>& f) { f.clear(); }, false},
        {"garbage", [](std::vector<std::uint8_t>& f) { f.assign(5000, 0xFF); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls this just once before the test body; it is called again here to set up the
        // fixture anew for each case.
        SetUp();
        SaveThree();
        std::vector<std::uint8_t> f = test::FileBytes(Path());
        c.damage(f);
        ASSERT_TRUE(WriteWholeFile(Path(), f).ok);
        const MonthFileHeaders read = ReadMonthFileHeaders(Path(), kind);
        // Damage is not a failure to read: even an empty file or one full of garbage counts as
        // read, with whatever headers the scan finds.
        ASSERT_TRUE(read.read);
        EXPECT_EQ(read.rowsPassedOver, c.rowsPassedOver);
        EXPECT_EQ(Listed(read), Scanned());
    }
}

TEST_F(MonthFileHeadersTest, AMissingFileOrAFolderIsNotRead)
{
    // Comes before SaveThree(), while March has no file yet.
    EXPECT_FALSE(ReadMonthFileHeaders(Path(), KindInfo(SheetKind::Calc)).read);
    SaveThree();
    // A folder under the name that April's month file would have. SaveThree() has written to the
    // same year by then, so the folder above it exists.
    const std::string folder = SheetFilePath(SheetKind::Calc, "2024", "04");
    ASSERT_TRUE(MakeDirectory(folder).ok);
    EXPECT_FALSE(ReadMonthFileHeaders(folder, KindInfo(SheetKind::Calc)).read);
}

} // namespace
} // namespace numexa
