#pragma once
// The file functions the program stands on: paths written the Windows way
// ("C:\Numexa101\Tabrix\") mapped into the user's home folder, whole-file
// reads, whole-file writes that never leave half a file behind, folders,
// listings and deletes. Nothing here throws; a failure comes back as a
// FileStatus carrying the reason.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numexa {

struct FileStatus {
    bool ok = true;
    std::string reason; // empty when ok

    static FileStatus Success() { return {}; }
    static FileStatus Failure(std::string why) { return {false, std::move(why)}; }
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

// Reads the whole file into bytes (replacing their content).
FileStatus ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Writes the whole file: the bytes go to a temporary file in the same folder,
// which is flushed to disk and then takes the file's place by rename. On any
// failure the file on disk stays as it was and the temporary file is gone.
FileStatus WriteWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
FileStatus WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Creates one folder (its parent must exist). A folder that exists already
// counts as made.
FileStatus MakeDirectory(const std::string& path);

// The names (not paths) of the regular files in folder whose name ends in
// extension (".nmx"), compared without regard to case, sorted by name.
// A folder that cannot be read lists nothing.
std::vector<std::string> ListFilesWithExtension(const std::string& folder, std::string_view extension);

// Whether folder holds at least one such file.
bool FolderHoldsFilesWithExtension(const std::string& folder, std::string_view extension);

// Deletes a file.
FileStatus RemoveFile(const std::string& path);

} // namespace numexa
