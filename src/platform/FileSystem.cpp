#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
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

std::string ParentFolder(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Writes all bytes, going on after short writes and interruptions.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, int& err)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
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

FileStatus ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FileStatus::Failure("cannot open " + path + ": " + ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int err = errno;
        ::close(fd);
        return FileStatus::Failure("not a readable file: " + path + (err ? ": " + ErrnoText(err) : std::string()));
    }
    try {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    } catch (const std::exception&) {
        ::close(fd);
        return FileStatus::Failure("file too large: " + path);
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
            return FileStatus::Failure("cannot read " + path + ": " + ErrnoText(err));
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
    if (IsDirectory(path))
        return FileStatus::Failure("a folder stands in the file's place: " + path);

    const std::string folder = ParentFolder(path);
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    std::string tmpl = folder + "/." + name + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return FileStatus::Failure("cannot write into " + folder + ": " + ErrnoText(errno));

    // The new file takes the mode of the file it replaces, or the usual mode
    // of a new file.
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    int err = 0;
    bool written = WriteAll(fd, data, size, err);
    if (written && ::fsync(fd) != 0) {
        err = errno;
        written = false;
    }
    if (::close(fd) != 0 && written) {
        err = errno;
        written = false;
    }
    if (!written) {
        ::unlink(tmpl.c_str());
        return FileStatus::Failure("cannot write " + path + ": " + ErrnoText(err));
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmpl.c_str());
        return FileStatus::Failure("cannot replace " + path + ": " + ErrnoText(err));
    }
    // Make the rename itself durable.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    return FileStatus::Failure("cannot create folder " + p + ": " + ErrnoText(err));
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
        return FileStatus::Failure("cannot delete " + path + ": " + ErrnoText(errno));
    return FileStatus::Success();
}

} // namespace numexa
