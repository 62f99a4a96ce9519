/*
 * Holds an exclusive flock through an open descriptor: a non-negative fd_ means the lock is held,
 * and closing it gives the lock up. Acquire opens the file, tries the lock without waiting and
 * then records the process id, which a failed Acquire elsewhere reads to name the holder.
 */
#include "platform/prefs/DirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// The process id the holder wrote, or "" when the file says nothing readable.
std::string HolderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Anything but digits counts as no process id, so stray file content does not get into the
    // message.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
    return text;
}

}  // namespace

DirLock::~DirLock() {
    Release();
}

DirLock::DirLock(DirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DirLock& DirLock::operator=(DirLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool DirLock::Acquire(const std::filesystem::path& lockFile, std::string& error) {
    // Drops a lock already held, even if taking the new one then fails.
    Release();
    // No O_TRUNC: the lock is not held yet, and truncating would wipe the holder's process id.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = "cannot create the lock file " + lockFile.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            const std::string pid = HolderOf(fd);
            error = "another quarrytide" + (pid.empty() ? std::string() : " (process " + pid + ")") +
                    " is using " + lockFile.parent_path().string();
        } else {
            error = "cannot lock " + lockFile.string() + ": " + std::strerror(err);
        }
        ::close(fd);
        return false;
    }
    // The truncation below removes the old id first: `77` and a newline written over `12345` would
    // leave `45` behind them.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Only informative, so a failure to write it does not matter.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return true;
}

void DirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the flock
    fd_ = -1;
}

}  // namespace platform
