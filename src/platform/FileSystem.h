#pragma once
// The file functions the program stands on: paths written the Windows way
// ("C:\Numexa101\Tabrix\") mapped into the user's home folder, whole-file
// reads, whole-file writes that never leave half a file behind, folders,
// listings and deletes. Nothing here throws; a failure comes back as a
// FileStatus carrying the reason.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

struct FileStatus {
    bool ok = true;
    std::string reason; // empty when ok: what failed, with the cause
    std::string cause;  // empty when ok: the cause alone ("No space left on device")
    std::string path;   // the path at fault, when the failure lies at one
    bool missing = false; // nothing stands at the path (or a folder above it is missing)

    static FileStatus Success() { return {}; }
    static FileStatus Failure(std::string why, std::string cause = {}, std::string path = {})
    {
        if (cause.empty())
            cause = why;
        FileStatus s;
        s.ok = false;
        s.reason = std::move(why);
        s.cause = std::move(cause);
        s.path = std::move(path);
        return s;
    }
    explicit operator bool() const { return ok; }
};

// The user's home folder ($HOME, else the password database), without a
// trailing '/'.
std::string HomeDirectory();

// A path written the Windows way made a path of this system: a leading
// drive "C:\" (or "C:/", any drive letter, any case) is the home folder, and
// every '\' becomes '/'. Folder and file words keep their case. A path
// without a drive only has its separators turned.
std::string NativePath(std::string_view windowsPath);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);

// Data files are plain files only: whatever else stands at a file's path (a
// folder, a named pipe, a socket, a device, a symbolic link) is refused at
// once, without opening it for use, and the failure names the path and what
// stands there ("It is a named pipe (FIFO), not a plain file"). So a pipe
// never blocks a read, and no write goes through a link to another place.

// Opens a plain file for reading (without blocking and without following a
// symbolic link at the path) and gives its size; fd is -1 on a failure. The
// caller closes fd.
FileStatus OpenFileForReading(const std::string& path, int& fd, std::uint64_t& size);

// Reads the whole file into bytes (replacing their content).
FileStatus ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Writes the whole file: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then takes the file's place by rename. On any
// failure the file on disk stays as it was and the temporary file is gone.
// A file that exists and may not be written (no write permission for anyone,
// or none for this user), or that is no plain file, is left alone and the
// write fails; a replaced file keeps its mode. Temporary files that a killed copy of the program left in
// the folder are removed first.
FileStatus WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
FileStatus WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Creates one folder (its parent must exist). A folder that exists already
// counts as made; anything else at the path fails, naming it.
FileStatus MakeDirectory(const std::string& path);

// Creates a folder and every missing folder above it.
FileStatus MakeDirectories(const std::string& path);

// The writer a whole-file write puts its bytes through into the temporary
// file, and flushes them to disk with: 0 when every byte was written, else
// the errno of the call that failed. Tests install one that fails as a full
// disk would; an empty writer is the real one (write, then fsync). Returns
// the writer installed before.
using FileBytesWriter = std::function<int(int fd, const std::uint8_t* data, std::size_t size)>;
FileBytesWriter SetFileBytesWriter(FileBytesWriter writer);

// An exclusive advisory lock on a lock file (made when missing; it stays on
// disk), held until release() or the object goes. Every copy of the program
// that changes a file takes the file's lock first, so two copies never
// interleave a read and a rewrite.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to timeoutMs while another holder has the lock; fails past it.
    // A lock file that is no plain file is refused, naming it.
    FileStatus acquire(const std::string& lockPath, int timeoutMs);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The names (not paths) of the regular files in folder whose name ends in
// extension (".nmx"), compared without regard to case, sorted by name.
// A folder that cannot be read lists nothing.
std::vector<std::string> ListFilesWithExtension(const std::string& folder, std::string_view extension);

// Whether folder holds at least one such file.
bool FolderHoldsFilesWithExtension(const std::string& folder, std::string_view extension);

// Deletes a file.
FileStatus RemoveFile(const std::string& path);

} // namespace numexa
