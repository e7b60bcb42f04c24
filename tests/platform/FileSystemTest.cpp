#include "platform/FileSystem.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numexa {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

TEST(FileSystemTest, WindowsPathsMapIntoTheHomeFolder)
{
    const std::string home = HomeDirectory();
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
    FileStatus folderInPlace = WriteWholeFile(dir + "/taken", Bytes("x"));
    EXPECT_FALSE(folderInPlace.ok);
    EXPECT_TRUE(IsDirectory(dir + "/taken"));

    FileStatus readFolder = ReadWholeFile(dir + "/taken", back);
    EXPECT_FALSE(readFolder.ok);

    if (geteuid() != 0) {
        // A folder without write access: the old file keeps its bytes.
        const std::string locked = dir + "/locked";
        ASSERT_TRUE(MakeDirectory(locked).ok);
        ASSERT_TRUE(WriteWholeFile(locked + "/m.nmx", Bytes("old")).ok);
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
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
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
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
    EXPECT_FALSE(MakeDirectory(dir + "/a/b").ok); // parent missing

    EXPECT_FALSE(FolderHoldsFilesWithExtension(dir + "/y", ".nmx"));
    EXPECT_FALSE(FolderHoldsFilesWithExtension(dir + "/missing", ".nmx"));
    EXPECT_TRUE(ListFilesWithExtension(dir + "/missing", ".nmx").empty());

    for (const char* name : {"Mexoral202401.NMX", "Mexoral202402.nmx", "notes.txt", "x.nmx.bak"})
        ASSERT_TRUE(WriteWholeFile(dir + "/y/" + name, Bytes("12345678")).ok);
    ASSERT_TRUE(MakeDirectory(dir + "/y/folder.nmx").ok); // a folder is no file

    EXPECT_EQ(ListFilesWithExtension(dir + "/y", ".nmx"),
              (std::vector<std::string>{"Mexoral202401.NMX", "Mexoral202402.nmx"}));
    EXPECT_TRUE(FolderHoldsFilesWithExtension(dir + "/y", ".nmx"));
    EXPECT_TRUE(IsRegularFile(dir + "/y/notes.txt"));
    EXPECT_TRUE(RemoveFile(dir + "/y/notes.txt").ok);
    EXPECT_FALSE(PathExists(dir + "/y/notes.txt"));
}

} // namespace
} // namespace numexa
