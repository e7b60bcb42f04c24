/*
 * Runs the file functions against real files, each test in a temporary folder of its own. The
 * central rule is that a write replaces a file whole or not at all: after each kind of failure the
 * tests read the old bytes back. Some tests change state of the whole process, such as the file
 * size limit, a signal handler or the installed writer, and put it back before they check results,
 * so that a failed check cannot leave it changed for later tests.
 */
#include "platform/FileSystem.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace numexa {
namespace {

// Takes the characters without a terminating zero, so "old" gives three bytes.
std::vector<std::uint8_t> Bytes(std::string_view s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

TEST(FileSystemTest, WindowsPathsMapIntoTheHomeFolder)
{
    const std::string home = HomeDirectory();
    // A drive letter of either case stands for the home folder, and both kinds of slash are taken.
    // A separator at the end is kept when given and not added otherwise, except for the bare
    // drive. Relative and native absolute paths gain no home folder.
    struct Case {
        const char* windows;
        std::string native;
    } cases[] = {
        {"C:\\Numexa101\\", home + "/Numexa101/"},
        {"C:\\Numexa101", home + "/Numexa101"},
        {"C:\\Numexa\\", home + "/Numexa/"},
        {"c:\\Numexa101\\Tabrix\\Tabrix2024\\Mexoral202403.nmx", home + "/Numexa101/Tabrix/Tabrix2024/Mexoral202403.nmx"},
        {"C:/Numexa101/FitCurves/", home + "/Numexa101/FitCurves/"},
        {"C:\\", home + "/"},
        {"C:", home + "/"},
        {"Tabrix\\Tabrix2024\\", "Tabrix/Tabrix2024/"},
        {"/tmp/x", "/tmp/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(NativePath(c.windows), c.native);
    }
}

TEST(FileSystemTest, WholeFileWriteAndReadGiveTheSameBytes)
{
    const std::string dir = test::MakeTempDir("fs-roundtrip");
    const std::string path = dir + "/a.nmx";
    std::vector<std::uint8_t> data(70000);
    // The pattern runs through all 256 byte values, zero included: index 36 gives 255 and index 37
    // wraps to 6. Lost, shifted or translated bytes would therefore show.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    ASSERT_TRUE(WriteWholeFile(path, data).ok);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back).ok);
    EXPECT_EQ(back, data);

    // A shorter image replaces the file whole, and no temporary file stays.
    ASSERT_TRUE(WriteWholeFile(path, Bytes("12345678")).ok);
    ASSERT_TRUE(ReadWholeFile(path, back).ok);
    EXPECT_EQ(back, Bytes("12345678"));
    EXPECT_EQ(ListFilesWithExtension(dir, ""), std::vector<std::string>{"a.nmx"});

    // A null pointer is allowed with length 0 and makes an empty file. The read afterwards must
    // also clear the eight bytes still in the buffer.
    ASSERT_TRUE(WriteWholeFile(path, nullptr, 0).ok);
    ASSERT_TRUE(ReadWholeFile(path, back).ok);
    EXPECT_TRUE(back.empty());
}

TEST(FileSystemTest, FailuresComeBackWithAReasonAndLeaveTheFileAsItWas)
{
    const std::string dir = test::MakeTempDir("fs-failures");
    std::vector<std::uint8_t> back;

    FileStatus missing = ReadWholeFile(dir + "/none.nmx", back);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.reason.find("none.nmx"), std::string::npos);

    FileStatus noFolder = WriteWholeFile(dir + "/no/such/folder/x.nmx", Bytes("x"));
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.reason.empty());

    ASSERT_TRUE(MakeDirectory(dir + "/taken").ok);
    // A folder that has the target's name must make the write fail and must still be there
    // afterwards.
    FileStatus folderInPlace = WriteWholeFile(dir + "/taken", Bytes("x"));
    EXPECT_FALSE(folderInPlace.ok);
    EXPECT_TRUE(IsDirectory(dir + "/taken"));

    FileStatus readFolder = ReadWholeFile(dir + "/taken", back);
    EXPECT_FALSE(readFolder.ok);

    // Permission bits do not stop root, so the write below would succeed there and the check would
    // fail.
    if (geteuid() != 0) {
        // A folder without write access: the old file keeps its bytes.
        const std::string locked = dir + "/locked";
        ASSERT_TRUE(MakeDirectory(locked).ok);
        ASSERT_TRUE(WriteWholeFile(locked + "/m.nmx", Bytes("old")).ok);
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
        // Access is given back straight after the attempt, before any check can leave the test, so
        // that the folder can be cleaned up.
        FileStatus denied = WriteWholeFile(locked + "/m.nmx", Bytes("new bytes"));
        ::chmod(locked.c_str(), 0755);
        EXPECT_FALSE(denied.ok);
        EXPECT_FALSE(denied.reason.empty());
        ASSERT_TRUE(ReadWholeFile(locked + "/m.nmx", back).ok);
        EXPECT_EQ(back, Bytes("old"));
    }

    // A folder nobody can write into, whoever runs the test.
    FileStatus procFs = WriteWholeFile("/proc/numexa-test.nmx", Bytes("x"));
    EXPECT_FALSE(procFs.ok);
    EXPECT_FALSE(procFs.reason.empty());

    FileStatus removeMissing = RemoveFile(dir + "/none.nmx");
    EXPECT_FALSE(removeMissing.ok);
}

TEST(FileSystemTest, AWriteThatRunsOutOfRoomLeavesTheOldFile)
{
    const std::string dir = test::MakeTempDir("fs-full");
    const std::string path = dir + "/m.nmx";
    ASSERT_TRUE(WriteWholeFile(path, Bytes("old month")).ok);

    // The file size limit stands in for a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write call fail with an error that the function can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone. A process without privileges could not raise the hard limit
    // again, and the restore below would fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 10000 bytes pass the limit of 4096, so the failure comes after part of the data has been
    // written, not at the start.
    FileStatus full = WriteWholeFile(path, std::vector<std::uint8_t>(10000, 0x41));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.reason.empty());
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back).ok);
    EXPECT_EQ(back, Bytes("old month"));
    EXPECT_EQ(ListFilesWithExtension(dir, ""), std::vector<std::string>{"m.nmx"});
}

TEST(FileSystemTest, FoldersAndListings)
{
    const std::string dir = test::MakeTempDir("fs-list");
    EXPECT_TRUE(MakeDirectory(dir + "/y").ok);
    EXPECT_TRUE(MakeDirectory(dir + "/y/").ok); // exists already: counts as made
    // Makes one level only; MakeDirectories is the call that also makes the parents.
    EXPECT_FALSE(MakeDirectory(dir + "/a/b").ok); // parent missing

    EXPECT_FALSE(FolderHoldsFilesWithExtension(dir + "/y", ".nmx"));
    EXPECT_FALSE(FolderHoldsFilesWithExtension(dir + "/missing", ".nmx"));
    EXPECT_TRUE(ListFilesWithExtension(dir + "/missing", ".nmx").empty());

    // The extension matches without regard to case and only at the end of the name, so the ".NMX"
    // file counts and "x.nmx.bak" does not.
    for (const char* name : {"Mexoral202401.NMX", "Mexoral202402.nmx", "notes.txt", "x.nmx.bak"})
        ASSERT_TRUE(WriteWholeFile(dir + "/y/" + name, Bytes("12345678")).ok);
    ASSERT_TRUE(MakeDirectory(dir + "/y/folder.nmx").ok); // a folder is no file

    // The comparison depends on the order, while a directory gives its entries in no fixed one, so
    // the function has to order the names.
    EXPECT_EQ(ListFilesWithExtension(dir + "/y", ".nmx"),
              (std::vector<std::string>{"Mexoral202401.NMX", "Mexoral202402.nmx"}));
    EXPECT_TRUE(FolderHoldsFilesWithExtension(dir + "/y", ".nmx"));
    EXPECT_TRUE(IsRegularFile(dir + "/y/notes.txt"));
    EXPECT_TRUE(RemoveFile(dir + "/y/notes.txt").ok);
    EXPECT_FALSE(PathExists(dir + "/y/notes.txt"));
}

TEST(FileSystemTest, AnInstalledWriterStandsForAFullDisk)
{
    const std::string dir = test::MakeTempDir("fs-writer");
    const std::string path = dir + "/m.nmx";
    ASSERT_TRUE(WriteWholeFile(path, Bytes("old month")).ok);
    // The installed writer writes nothing and returns an error number, which must come back as the
    // system's text for it. The call hands over the former writer, kept here to be reinstalled.
    FileBytesWriter before = SetFileBytesWriter([](int, const std::uint8_t*, std::size_t) { return ENOSPC; });
    FileStatus full = WriteWholeFile(path, Bytes("new month"));
    SetFileBytesWriter(before);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.cause, "No space left on device");
    EXPECT_NE(full.reason.find(path), std::string::npos);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back).ok);
    EXPECT_EQ(back, Bytes("old month"));
    EXPECT_EQ(ListFilesWithExtension(dir, ""), std::vector<std::string>{"m.nmx"});
    // The real writer is back.
    EXPECT_TRUE(WriteWholeFile(path, Bytes("new month")).ok);
}

TEST(FileSystemTest, AReadOnlyFileIsNotReplacedAndAReplacedFileKeepsItsMode)
{
    const std::string dir = test::MakeTempDir("fs-readonly");
    const std::string path = dir + "/m.nmx";
    ASSERT_TRUE(WriteWholeFile(path, Bytes("kept")).ok);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Replacing a file by renaming another over it needs write access to the folder and not to the
    // file, so the file's own mode has to be checked to refuse this.
    FileStatus refused = WriteWholeFile(path, Bytes("lost"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.cause, "the file is read-only");
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(ReadWholeFile(path, back).ok);
    EXPECT_EQ(back, Bytes("kept"));

    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile(path, Bytes("new")).ok);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits. A replacement made with the
    // usual default mode would not be 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(FileSystemTest, ReasonsNameTheCallThatFailed)
{
    const std::string dir = test::MakeTempDir("fs-reasons");
    std::vector<std::uint8_t> b;
    // A folder read as a file: no stale error number in the text.
    FileStatus folder = ReadWholeFile(dir, b);
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.cause, "It is a folder, not a plain file");
    FileStatus missing = ReadWholeFile(dir + "/none", b);
    EXPECT_EQ(missing.cause, "No such file or directory");
    FileStatus noParent = MakeDirectory(dir + "/a/b");
    EXPECT_EQ(noParent.cause, "No such file or directory");
    // All the way down.
    ASSERT_TRUE(MakeDirectories(dir + "/a/b/c/").ok);
    EXPECT_TRUE(IsDirectory(dir + "/a/b/c"));
    ASSERT_TRUE(WriteWholeFile(dir + "/file", Bytes("x")).ok);
    // A plain file stands where a parent folder is needed, so no folder can be made below it.
    FileStatus underFile = MakeDirectories(dir + "/file/sub");
    EXPECT_FALSE(underFile.ok);
    EXPECT_FALSE(underFile.cause.empty());
}

TEST(FileSystemTest, TemporaryFilesOfAKilledCopyGoAtTheNextWrite)
{
    const std::string dir = test::MakeTempDir("fs-left");
    // The id of a process that has ended.
    const pid_t gone = ::fork();
    // The child leaves with _exit so that it neither runs the test program's exit handlers nor
    // flushes output buffers copied from the parent.
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    // The parent waits because an ended child keeps its process id until it has been collected,
    // and would still look alive to a check of that id.
    int status = 0;
    ::waitpid(gone, &status, 0);
    // A temporary name is a dot, the target's name, ".tmp-", the writer's process id and six more
    // characters. The id tells whether the writer still runs.
    const std::string dead = "/.m.nmx.tmp-" + std::to_string(gone) + "-abcdef";
    const std::string deadOther = "/.other.nmx.tmp-" + std::to_string(gone) + "-x1y2z3";
    const std::string live = "/.m.nmx.tmp-" + std::to_string(::getpid()) + "-abcdef";
    const std::string notOurs = "/notes.tmp-" + std::to_string(gone) + "-abcdef";
    for (const std::string& name : {dead, deadOther, live, notOurs})
        ASSERT_TRUE(WriteWholeFile(dir + name, Bytes("left")).ok);
    // Writing one file clears the leftovers of ended processes for other targets in the folder
    // too. The name without the leading dot does not fit the pattern and has to stay.
    ASSERT_TRUE(WriteWholeFile(dir + "/m.nmx", Bytes("month")).ok);
    EXPECT_FALSE(PathExists(dir + dead));
    EXPECT_FALSE(PathExists(dir + deadOther));
    EXPECT_TRUE(PathExists(dir + live)) << "a copy still running may be writing it";
    EXPECT_TRUE(PathExists(dir + notOurs));
}

TEST(FileSystemTest, ALockIsExclusiveUntilItIsLetGo)
{
    const std::string dir = test::MakeTempDir("fs-lock");
    const std::string lockPath = dir + "/.m.nmx.lock";
    FileLock first;
    ASSERT_TRUE(first.acquire(lockPath, 0).ok);
    EXPECT_TRUE(first.held());
    // Both locks belong to one process, yet they must exclude each other. Record locks made with
    // plain fcntl are held per process and would let the second one through.
    FileLock second;
    FileStatus busy = second.acquire(lockPath, 50);
    EXPECT_FALSE(busy.ok);
    EXPECT_EQ(busy.cause, "the file is in use by another program");
    EXPECT_FALSE(second.held());
    first.release();
    // The object whose attempt failed can be used again once the first has let go.
    EXPECT_TRUE(second.acquire(lockPath, 50).ok);
    FileStatus noFolder = FileLock().acquire(dir + "/none/.lock", 0);
    EXPECT_EQ(noFolder.cause, "No such file or directory");
}

} // namespace
} // namespace numexa
