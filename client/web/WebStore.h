#pragma once
// The preference store's folder in the browser: emscripten's IDBFS, a file system kept in the
// page's IndexedDB. The store writes its file there as on a desktop (temp file, rename); the
// browser's copy is brought up to date after every frame in which the folder changed, so a flush
// reaches IndexedDB on the same rules as it reaches the disk, and survives a reload.
#include <cstdint>
#include <functional>
#include <string>

namespace client {

class WebStore {
  public:
    static constexpr const char* kDir = "/save";

    // Mounts the folder and reads IndexedDB's copy into it; `ready` runs once that is done (the
    // game must not open its store before).
    static void Mount(std::function<void()> ready);
    // After each frame: copies to IndexedDB when the folder changed since the last copy.
    void Sync();
    // Copies now (the page is being hidden or left).
    static void SyncNow();

  private:
    uint64_t Fingerprint() const;
    uint64_t synced_ = 0;
};

}  // namespace client
