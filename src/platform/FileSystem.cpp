#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <chrono>
#include <csignal>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numexa {

namespace {

std::string ErrnoText(int err)
{
    return std::strerror(err);
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithNoCase(std::string_view name, std::string_view ending)
{
    if (name.size() < ending.size())
        return false;
    std::string_view tail = name.substr(name.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        if (LowerAscii(tail[i]) != LowerAscii(ending[i]))
            return false;
    }
    return true;
}

// What stands at a path, as a user would name it.
const char* KindNoun(mode_t mode)
{
    if (S_ISREG(mode))
        return "a plain file";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "no plain file";
}

// The failure of a file operation at a path where something else than a
// plain file stands.
FileStatus NotAPlainFile(const std::string& path, mode_t mode)
{
    const std::string cause = std::string("It is ") + KindNoun(mode) + ", not a plain file";
    return FileStatus::Failure(path + ": " + cause, cause, path);
}

FileStatus ErrnoFailure(const std::string& what, const std::string& path, int err)
{
    FileStatus s = FileStatus::Failure(what + " " + path + ": " + ErrnoText(err), ErrnoText(err), path);
    s.missing = err == ENOENT || err == ENOTDIR;
    return s;
}

std::string ParentFolder(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Writes all bytes, going on after short writes and interruptions; 0 or the
// errno of the write that failed.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int WriteAndFlush(int fd, const std::uint8_t* data, std::size_t size)
{
    const int err = WriteAll(fd, data, size);
    if (err != 0)
        return err;
    return ::fsync(fd) == 0 ? 0 : errno;
}

FileBytesWriter& InstalledWriter()
{
    static FileBytesWriter writer;
    return writer;
}

// Our temporary files: "." + file name + ".tmp-" + process id + "-" + six
// characters of mkstemp.
const char* const TempMark = ".tmp-";

std::string TempTemplate(const std::string& folder, const std::string& name)
{
    return folder + "/." + name + TempMark + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
}

// The process id a temporary file name of ours carries, or 0 when the name
// is none of ours.
long TempOwner(std::string_view name)
{
    if (name.size() < 2 || name[0] != '.')
        return 0;
    const std::size_t mark = name.rfind(TempMark);
    if (mark == std::string_view::npos || mark < 2)
        return 0;
    std::string_view rest = name.substr(mark + std::strlen(TempMark));
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || rest.size() - dash - 1 != 6)
        return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// Removes the temporary files of ours in folder whose process has gone (a
// copy killed while it wrote).
void RemoveLeftTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const long self = static_cast<long>(::getpid());
    std::vector<std::string> left;
    while (const dirent* e = ::readdir(dir)) {
        const long pid = TempOwner(e->d_name);
        if (pid <= 0 || pid == self)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            left.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : left) {
        const std::string path = folder + "/" + name;
        if (IsRegularFile(path))
            ::unlink(path.c_str());
    }
}

} // namespace

std::string HomeDirectory()
{
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    else
        home = "/tmp";
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

std::string NativePath(std::string_view windowsPath)
{
    std::string rest;
    bool fromHome = false;
    if (windowsPath.size() >= 2 && windowsPath[1] == ':'
        && ((windowsPath[0] >= 'A' && windowsPath[0] <= 'Z') || (windowsPath[0] >= 'a' && windowsPath[0] <= 'z'))) {
        fromHome = true;
        windowsPath.remove_prefix(2);
    }
    rest.reserve(windowsPath.size());
    for (char c : windowsPath)
        rest.push_back(c == '\\' ? '/' : c);
    if (!fromHome)
        return rest;
    std::string home = HomeDirectory();
    if (rest.empty())
        return home + "/";
    if (rest.front() != '/')
        rest.insert(rest.begin(), '/');
    if (home == "/")
        return rest;
    return home + rest;
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileStatus OpenFileForReading(const std::string& path, int& fd, std::uint64_t& size)
{
    fd = -1;
    size = 0;
    // The path is looked at before it is opened: opening a named pipe for
    // reading waits for a writer, and a link may lead anywhere.
    struct stat at {};
    if (::lstat(path.c_str(), &at) != 0)
        return ErrnoFailure("cannot open", path, errno);
    if (!S_ISREG(at.st_mode))
        return NotAPlainFile(path, at.st_mode);
    // Opened without blocking and without following a link, in case the
    // path was changed in between; the open file is asked again.
    const int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (f < 0) {
        const int err = errno;
        if (err == ELOOP)
            return NotAPlainFile(path, S_IFLNK);
        return ErrnoFailure("cannot open", path, err);
    }
    struct stat st {};
    if (::fstat(f, &st) != 0) {
        const int err = errno;
        ::close(f);
        return ErrnoFailure("cannot read", path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(f);
        return NotAPlainFile(path, st.st_mode);
    }
    const int flags = ::fcntl(f, F_GETFL);
    if (flags >= 0)
        ::fcntl(f, F_SETFL, flags & ~O_NONBLOCK);
    fd = f;
    size = static_cast<std::uint64_t>(st.st_size);
    return FileStatus::Success();
}

FileStatus ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    int fd = -1;
    std::uint64_t size = 0;
    if (FileStatus opened = OpenFileForReading(path, fd, size); !opened)
        return opened;
    try {
        bytes.reserve(static_cast<std::size_t>(size));
    } catch (const std::exception&) {
        ::close(fd);
        return FileStatus::Failure("file too large: " + path, "the file is too large", path);
    }
    std::uint8_t chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            bytes.clear();
            return ErrnoFailure("cannot read", path, err);
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return FileStatus::Success();
}

FileStatus WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    // Only a plain file is replaced: the rename would put a file in the
    // place of a folder, a pipe, or a link (whose target would keep its old
    // content).
    struct stat at {};
    if (::lstat(path.c_str(), &at) == 0 && !S_ISREG(at.st_mode))
        return NotAPlainFile(path, at.st_mode);

    const std::string folder = ParentFolder(path);
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);

    // A file that may not be written is not replaced: the rename would
    // otherwise put a new file in its place whatever its mode says.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        if ((mode & 0222) == 0)
            return FileStatus::Failure("cannot replace " + path + ": the file is read-only", "the file is read-only",
                                       path);
        if (::access(path.c_str(), W_OK) != 0)
            return ErrnoFailure("cannot replace", path, errno);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    RemoveLeftTemporaries(folder);
    std::string tmpl = TempTemplate(folder, name);
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return ErrnoFailure("cannot write into", folder, errno);
    // The new file takes the mode of the file it replaces, or the usual mode
    // of a new file.
    ::fchmod(fd, mode);

    const FileBytesWriter& writer = InstalledWriter();
    int err = writer ? writer(fd, data, size) : WriteAndFlush(fd, data, size);
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmpl.c_str());
        return ErrnoFailure("cannot write", path, err);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmpl.c_str());
        return ErrnoFailure("cannot replace", path, err);
    }
    // Make the rename itself durable (not for an installed writer, which
    // stands for the disk).
    int dfd = writer ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return FileStatus::Success();
}

FileStatus WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

FileStatus MakeDirectory(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (::mkdir(p.c_str(), 0777) == 0)
        return FileStatus::Success();
    int err = errno;
    if (err == EEXIST && IsDirectory(p))
        return FileStatus::Success();
    struct stat at {};
    if (err == EEXIST && ::lstat(p.c_str(), &at) == 0) {
        const std::string cause = std::string("It is ") + KindNoun(at.st_mode) + ", not a folder";
        return FileStatus::Failure("cannot create folder " + p + ": " + cause, cause, p);
    }
    return ErrnoFailure("cannot create folder", p, err);
}

FileStatus MakeDirectories(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p.empty() || IsDirectory(p))
        return FileStatus::Success();
    const std::size_t slash = p.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        FileStatus parent = MakeDirectories(p.substr(0, slash));
        if (!parent)
            return parent;
    }
    return MakeDirectory(p);
}

FileBytesWriter SetFileBytesWriter(FileBytesWriter writer)
{
    FileBytesWriter before = std::move(InstalledWriter());
    InstalledWriter() = std::move(writer);
    return before;
}

FileStatus FileLock::acquire(const std::string& lockPath, int timeoutMs)
{
    release();
    // The lock file is a plain file or nothing: a folder or a pipe there
    // cannot be locked, and a link would make the lock file elsewhere.
    struct stat at {};
    if (::lstat(lockPath.c_str(), &at) == 0 && !S_ISREG(at.st_mode))
        return NotAPlainFile(lockPath, at.st_mode);
    const int flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | flags, 0666);
    int err = fd < 0 ? errno : 0;
    // A lock file of another user can be locked through a read-only open;
    // when there is none, the folder refused to make it and that is the cause.
    if (fd < 0 && err == EACCES) {
        fd = ::open(lockPath.c_str(), O_RDONLY | flags);
        if (fd < 0 && errno != ENOENT)
            err = errno;
    }
    if (fd < 0) {
        if (err == ELOOP)
            return NotAPlainFile(lockPath, S_IFLNK);
        return ErrnoFailure("cannot open the lock file", lockPath, err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotAPlainFile(lockPath, st.st_mode);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            fd_ = fd;
            return FileStatus::Success();
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK) {
            ::close(fd);
            return ErrnoFailure("cannot lock", lockPath, err);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return FileStatus::Failure("the file is in use by another program (" + lockPath + ")",
                                       "the file is in use by another program");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void FileLock::release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

std::vector<std::string> ListFilesWithExtension(const std::string& folder, std::string_view extension)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base.push_back('/');
    while (const dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == ".." || !EndsWithNoCase(name, extension))
            continue;
        if (IsRegularFile(base + std::string(name)))
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool FolderHoldsFilesWithExtension(const std::string& folder, std::string_view extension)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base.push_back('/');
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name != "." && name != ".." && EndsWithNoCase(name, extension)
            && IsRegularFile(base + std::string(name))) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

FileStatus RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) != 0)
        return ErrnoFailure("cannot delete", path, errno);
    return FileStatus::Success();
}

} // namespace numexa
