#pragma once
// Helpers of the sheet-storage tests: sheets to save and month files to look at.

#include "platform/FileSystem.h"
#include "sheets/SheetId.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetRecords.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace numexa::test {

// Each test starts from an empty data root below the test home.
class SheetFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        // Empty month files, and no ID handed out by an earlier test.
        ForgetIssuedSheetIDs();
    }
};

// Runs fn in a child process and gives back its result (0 to 255), or -1
// when the child did not end normally. With asUser the child first gives up
// root's rights (when the tests run as root), so that file permissions bind
// it as they bind a user; the folders it works in must then be open to it.
inline pid_t StartChild(const std::function<int()>& fn, bool asUser = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(98);
        ::_exit(fn() & 0xFF);
    }
    return pid;
}

inline int WaitChild(pid_t pid)
{
    if (pid < 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunInChild(const std::function<int()>& fn, bool asUser = false)
{
    return WaitChild(StartChild(fn, asUser));
}

// Lets every user pass through the folders from the test home down to path
// (the test home is made private).
inline void OpenPathToEveryone(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::path p = fs::path(path); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec | fs::perms::others_read,
                        fs::perm_options::add, ec);
        if (p.string() == HomeDirectory())
            break;
    }
}

// Puts in a writer that fails as a full disk does, for the life of the object.
class FullDisk {
public:
    FullDisk()
        : before_(SetFileBytesWriter([](int, const std::uint8_t*, std::size_t) { return ENOSPC; }))
    {
    }
    ~FullDisk() { SetFileBytesWriter(before_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    FileBytesWriter before_;
};

inline std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::vector<std::uint8_t> b;
    ReadWholeFile(path, b);
    return b;
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    return b[off] | (b[off + 1] << 8) | (b[off + 2] << 16) | (static_cast<std::uint32_t>(b[off + 3]) << 24);
}

inline TCalcSheetHeaderRec CalcHeader(const std::string& id, int tableRows, const std::string& entry = "entry",
                                      const std::string& op = "operator")
{
    TCalcSheetHeaderRec h = TCalcSheetHeaderRec::Cleared();
    h.SheetID.setText(id);
    h.Entry.setText(entry);
    h.Operator.setText(op);
    h.Note.setText("note of " + id);
    h.TableRowCount = tableRows;
    std::array<std::string, 16> formulas{"1+1", "A*2"};
    h.PackedFormulas.pack(formulas);
    return h;
}

// Rows of a calculation sheet: record 0 holds only its ID and number; the
// others carry the cell text tag + row number in column A.
inline std::vector<TCalcSheetRowRec> CalcRows(int n, const std::string& tag)
{
    std::vector<TCalcSheetRowRec> rows(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        rows[k].RowNumber = static_cast<std::uint8_t>(k + 1);
        if (k > 0) {
            std::array<std::string, 16> cells{tag + std::to_string(k), std::to_string(k * 10)};
            rows[k].PackedCellTexts.pack(cells);
            rows[k].CellValues[1] = k * 10;
            rows[k].RowStamp.setText("2024/03/15-1425" + std::to_string(10 + k));
        }
    }
    return rows;
}

inline std::string CellA(const TCalcSheetRowRec& r)
{
    return r.PackedCellTexts.unpack()[0];
}

} // namespace numexa::test
