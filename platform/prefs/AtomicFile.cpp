/*
 * Reads files whole up to a size cap, and replaces files so that a crash cannot expose a
 * half-written one. A write fills and syncs a temporary file in the target's own directory,
 * renames it over the target and syncs the directory; linking uses the same rename step without
 * copying data. The temporary names share one prefix, by which the cleanup recognises leftovers.
 */
#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace platform {
namespace {

// Reads errno, so it has to run before close, unlink or another call that may overwrite it.
std::string Errno(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

std::string TempPrefix(const std::filesystem::path& path) {
    return path.filename().string() + ".tmp-";
}

// write may take only part of the data: if 4 of 10 bytes go out, the view shrinks to the last 6
// and the loop goes on. An interrupted call is repeated with nothing skipped.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool SyncDirectory(const std::filesystem::path& dir, std::string& error) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = Errno("cannot open directory", dir);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = Errno("cannot fsync directory", dir);
    ::close(fd);
    return ok;
}

// A bare file name has an empty parent path, which open would reject, so it maps to the current
// directory.
std::filesystem::path DirOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// `<name>.tmp-<pid>-<n>` beside `path`: RemoveStaleTempFiles(path) finds what a crash left.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
    // The counter keeps the names within one process apart, the process id those of different
    // processes: for `a` in process 42 the first two are `a.tmp-42-1` and `a.tmp-42-2`.
    static unsigned counter = 0;
    return DirOf(path) / (TempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string& error) {
    const std::filesystem::path dir = DirOf(path);
    const std::filesystem::path temp = TempPathFor(path);

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, data);
    if (!ok) error = Errno("cannot write", temp);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing at an empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Errno("cannot fsync", temp);
    }
    // Closes in either case, but an earlier error keeps its message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Errno("cannot rename onto", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new name is in place; make the rename itself durable.
    return SyncDirectory(dir, error);
}

bool LinkAtomically(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    const std::filesystem::path temp = TempPathFor(to);
    // link refuses an existing target, so `to` cannot be linked directly; rename can replace it.
    if (::link(from.c_str(), temp.c_str()) != 0) {
        error = Errno("cannot link", from);
        return false;
    }
    const bool renamed = ::rename(temp.c_str(), to.c_str()) == 0;
    if (!renamed) error = Errno("cannot rename onto", to);
    // Also after a rename: one between two names of the same file does nothing and leaves `temp`.
    ::unlink(temp.c_str());
    return renamed;
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string& error,
                         size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Errno("cannot open", path);
        return ReadResult::Failed;
    }
    // Asks the descriptor, not the path, so the type and size belong to the very file that is read
    // below.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Errno("cannot stat", path);
        ::close(fd);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(fd);
        return ReadResult::Failed;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        error = path.string() + " is " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " a file of this kind may have";
        ::close(fd);
        return ReadResult::TooLarge;
    }
    // The failures above leave `out` untouched, but one in the loop leaves the part read so far in
    // it.
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("cannot read", path);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {  // it grew while we read
            error = path.string() + " grew beyond " + std::to_string(maxBytes) + " bytes while being read";
            ::close(fd);
            return ReadResult::TooLarge;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Matches the prefix with any process id, so no other writer of `path` may be active. For `a` the
// prefix is `a.tmp-`, which does not cover `a.prev.tmp-42-1`.
int RemoveStaleTempFiles(const std::filesystem::path& path) {
    const std::filesystem::path dir =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string prefix = TempPrefix(path);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0 && std::filesystem::remove(it->path(), ec)) ++removed;
    }
    return removed;
}

}  // namespace platform
