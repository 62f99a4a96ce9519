#include "client/web/WebStore.h"

#include <emscripten/emscripten.h>

#include <filesystem>

namespace client {
namespace {

std::function<void()>& Ready() {
    static std::function<void()> ready;
    return ready;
}

// One copy at a time: a change during a copy is copied again right after it.
// clang-format off
EM_JS(void, qt_store_mount, (const char* dir), {
    const path = UTF8ToString(dir);
    try {
        FS.mkdir(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
    Module.qtStore = {busy : false, again : false};
    FS.syncfs(true, function(err) {
        if (err) console.error('quarrytide: the saved progress could not be read from IndexedDB: ' + err);
        Module._qt_web_store_ready();
    });
});
// clang-format on

// clang-format off
EM_JS(void, qt_store_sync, (), {
    const s = Module.qtStore;
    if (!s) return;
    if (s.busy) {
        s.again = true;
        return;
    }
    s.busy = true;
    const run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.error('quarrytide: progress could not be written to IndexedDB: ' + err);
            if (s.again) {
                s.again = false;
                run();
            } else {
                s.busy = false;
            }
        });
    };
    run();
});
// clang-format on

}  // namespace

void WebStore::Mount(std::function<void()> ready) {
    Ready() = std::move(ready);
    qt_store_mount(kDir);
}

uint64_t WebStore::Fingerprint() const {
    // Names, sizes and times of the folder's files: a flush renames a new file into place.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kDir, ec)) {
        for (char c : e.path().filename().string()) mix(static_cast<unsigned char>(c));
        std::error_code ec2;
        mix(e.is_regular_file(ec2) ? e.file_size(ec2) : 0);
        mix(static_cast<uint64_t>(e.last_write_time(ec2).time_since_epoch().count()));
    }
    return h;
}

void WebStore::Sync() {
    const uint64_t now = Fingerprint();
    if (now == synced_) return;
    synced_ = now;
    qt_store_sync();
}

void WebStore::SyncNow() {
    qt_store_sync();
}

}  // namespace client

extern "C" EMSCRIPTEN_KEEPALIVE void qt_web_store_ready() {
    if (auto ready = std::move(client::Ready())) ready();
}
