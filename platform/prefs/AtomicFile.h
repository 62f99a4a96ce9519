#pragma once
// Whole-file reads and crash-safe whole-file writes (POSIX).
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes `data` so that a reader (or the next start after a crash or kill) sees either the old file
// or the complete new one: a temporary file in the same directory (`<name>.tmp-<pid>-<n>`) is
// written and fsync'ed, renamed over `path`, and the directory is fsync'ed. On failure returns false,
// describes the problem in `error`, removes the temporary file and leaves `path` as it was.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string& error);

// Makes `to` one more name of the file `from` names, replacing `to` in one step (a hard link made
// under a temporary name, renamed over `to`). Nothing is copied, so only the directory needs a
// sync, which the next WriteFileAtomically in the same directory does. False, with `error`, where
// the file system has no hard links or `from` is missing; `to` is then as it was.
bool LinkAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

enum class ReadResult { Ok, Missing, Failed, TooLarge };
// Files the game reads are small; anything bigger is not one of ours.
inline constexpr size_t kDefaultReadCap = size_t{8} << 20;
// Reads the whole file into `out`. Only regular files are read (a symlink to one is fine): a FIFO,
// a device or a directory is Failed at once, without blocking. Missing: there is no such file.
// Failed: it exists but could not be read (the reason is in `error`). TooLarge: a regular file of
// more than `maxBytes` bytes; nothing beyond the cap is read.
ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error,
                         size_t maxBytes = kDefaultReadCap);

// Removes temporary files a crashed WriteFileAtomically of `path` may have left; returns how many.
int RemoveStaleTempFiles(const std::filesystem::path& path);

}  // namespace platform
