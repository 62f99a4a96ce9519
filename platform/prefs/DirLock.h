#pragma once
// An exclusive lock on a data directory, so two programs never write the same progress.
//
// The lock is flock() on `<dir>/<name>`; the kernel drops it when the process ends, however it
// ends, so a killed game never leaves the directory locked. The holder writes its process id into
// the file so a second program can say who holds it. The file itself stays (removing it would let
// a third program lock a fresh file while the second still waits on the old one).
#include <filesystem>
#include <string>

namespace platform {

class DirLock {
  public:
    DirLock() = default;
    ~DirLock();
    DirLock(DirLock&& other) noexcept;
    DirLock& operator=(DirLock&& other) noexcept;
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

    // Takes the lock without waiting. On failure returns false and says why in `error` (held by
    // another process, or the file cannot be made: a read-only directory, for one).
    bool Acquire(const std::filesystem::path& lockFile, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace platform
