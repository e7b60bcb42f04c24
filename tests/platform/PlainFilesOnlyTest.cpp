// Data files are plain files: whatever else stands at a file's path is
// refused at once by every read, write, lock and folder making, and the
// failure names the path and what stands there.

#include "platform/FileSystem.h"

#include "support/HostilePaths.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/sysmacros.h>

namespace numexa {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// Counts directory entries through the error_code overloads, so a failure ends the count instead
// of throwing. A folder that cannot be opened gives 0.
std::size_t EntriesIn(const std::string& dir)
{
    std::error_code ec;
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

// One kind of thing that can stand at a data file's path. `make` puts it at `path`, may create
// helpers in `dir`, and returns false when it could not be made.
struct HostileCase {
    const char* name;
    std::function<bool(const std::string& dir, const std::string& path)> make;
    const char* noun; // what the failure says stands there
};

// Links are expected to be reported as links, whatever they lead to: a plain file, nothing or a
// pipe. The link itself is therefore judged, without following it.
const HostileCase HostileCases[] = {
    {"a named pipe", [](const std::string&, const std::string& p) { return test::MakeFifoAt(p); },
     "a named pipe (FIFO)"},
    {"a socket", [](const std::string&, const std::string& p) { return test::MakeSocketAt(p); }, "a socket"},
    {"a folder", [](const std::string&, const std::string& p) { return test::MakeFolderAt(p); }, "a folder"},
    {"a link to a plain file",
     [](const std::string& dir, const std::string& p) {
         // The target is written first with known bytes, so the test can later tell whether a
         // write went through the link.
         return WriteWholeFile(dir + "/target", Bytes("target")).ok && test::MakeLinkAt(p, dir + "/target");
     },
     "a symbolic link"},
    {"a device (where the user may make one)",
     [](const std::string&, const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
     "a device"},
    {"a link to nothing",
     [](const std::string& dir, const std::string& p) { return test::MakeLinkAt(p, dir + "/gone"); },
     "a symbolic link"},
    {"a link to a named pipe",
     [](const std::string& dir, const std::string& p) {
         return test::MakeFifoAt(dir + "/pipe") && test::MakeLinkAt(p, dir + "/pipe");
     },
     "a symbolic link"},
};

// Tries read, open, write and lock on each kind in a fresh folder. All four must give the same
// cause and path, and leave the folder as it was.
TEST(PlainFilesOnlyTest, WhatIsNoPlainFileIsRefusedAtOnceNamingThePathAndWhatStandsThere)
{
    for (const HostileCase& c : HostileCases) {
        SCOPED_TRACE(c.name);
        const std::string dir = test::MakeTempDir("plain-only");
        const std::string path = dir + "/m.nmx";
        if (!c.make(dir, path)) {
            // Making a device usually needs extra rights, so that case may be skipped. For another
            // kind the noun differs and the check fails, so a broken helper cannot pass unnoticed.
            EXPECT_STREQ(c.noun, "a device") << "only a device may be beyond the user's rights to make";
            continue;
        }
        // Type and entry count are taken before the four calls, so a replaced file or a leftover
        // temporary or lock file shows up afterwards.
        const mode_t type = test::TypeAt(path);
        const std::size_t entries = EntriesIn(dir);
        const std::string notPlain = std::string("It is ") + c.noun + ", not a plain file";

        // Opening a FIFO for reading can block until a writer comes. The guard is given both
        // places where a pipe may stand, and stop() must report that it was not needed.
        test::PipeHangGuard guard({path, dir + "/pipe"});
        std::vector<std::uint8_t> bytes;
        const FileStatus read = ReadWholeFile(path, bytes);
        int fd = -1;
        std::uint64_t size = 0;
        const FileStatus opened = OpenFileForReading(path, fd, size);
        const FileStatus written = WriteWholeFile(path, Bytes("new"));
        FileLock lock;
        const FileStatus locked = lock.acquire(path, 100);
        EXPECT_FALSE(guard.stop()) << "a read blocked in the open of a named pipe";

        for (const auto& [what, s] : {std::pair{"read", read}, std::pair{"open", opened}, std::pair{"write", written},
                                      std::pair{"lock", locked}}) {
            SCOPED_TRACE(what);
            EXPECT_FALSE(s.ok);
            EXPECT_EQ(s.cause, notPlain);
            EXPECT_EQ(s.path, path);
            // Something does stand there, so even the link to nothing must not be reported as a
            // missing file.
            EXPECT_FALSE(s.missing);
            EXPECT_NE(s.reason.find(path), std::string::npos) << s.reason;
        }
        // A refused open leaves the caller's descriptor at its initial -1, so there is nothing to
        // close.
        EXPECT_EQ(fd, -1);
        EXPECT_FALSE(lock.held());
        // Nothing was put in its place, and nothing was written beside it.
        EXPECT_EQ(test::TypeAt(path), type);
        EXPECT_EQ(EntriesIn(dir), entries);
        std::vector<std::uint8_t> target;
        // The target exists only in the case of a link to a plain file; elsewhere this read fails
        // and the check is skipped.
        if (ReadWholeFile(dir + "/target", target).ok)
            EXPECT_EQ(target, Bytes("target")) << "written through the link";
    }
}

// The failure must name the path component that blocks the way, which need not be the folder asked
// for. For `/Tabrix2026/sub/` under the test folder, the fault is the plain file one level up.
TEST(PlainFilesOnlyTest, AFolderThatCannotBeMadeNamesWhatStandsInItsPlace)
{
    const std::string dir = test::MakeTempDir("plain-folder");
    ASSERT_TRUE(WriteWholeFile(dir + "/Tabrix2026", Bytes("x")).ok);
    ASSERT_TRUE(test::MakeFifoAt(dir + "/pipe"));
    struct Case {
        const char* name;
        std::string make;  // the folder asked for
        std::string fault; // the path the failure names
        const char* cause;
    } cases[] = {
        {"a plain file at the folder", dir + "/Tabrix2026", dir + "/Tabrix2026", "It is a plain file, not a folder"},
        {"a plain file above it", dir + "/Tabrix2026/sub/", dir + "/Tabrix2026", "It is a plain file, not a folder"},
        {"a named pipe at the folder", dir + "/pipe", dir + "/pipe", "It is a named pipe (FIFO), not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileStatus made = MakeDirectories(c.make);
        EXPECT_FALSE(made.ok);
        EXPECT_EQ(made.path, c.fault);
        EXPECT_EQ(made.cause, c.cause);
    }
}

// `missing` means that no file can be found at the path, including when a parent is absent or is
// itself a plain file. A folder at the path is a failure too, but not a missing file.
TEST(PlainFilesOnlyTest, AMissingFileIsToldApartFromOneThatCannotBeRead)
{
    const std::string dir = test::MakeTempDir("plain-missing");
    ASSERT_TRUE(WriteWholeFile(dir + "/file", Bytes("x")).ok);
    std::vector<std::uint8_t> b;
    struct Case {
        const char* name;
        std::string path;
        bool missing;
    } cases[] = {
        {"nothing there", dir + "/none", true},
        {"no folder above", dir + "/nofolder/m.nmx", true},
        {"a plain file where a folder should be", dir + "/file/m.nmx", true},
        {"a folder", dir, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileStatus s = ReadWholeFile(c.path, b);
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.missing, c.missing);
        // The path reported is the one asked for, even when the obstacle is a parent, unlike the
        // folder making above.
        EXPECT_EQ(s.path, c.path);
    }
}

} // namespace
} // namespace numexa
