// The quarrytide web page's program: the game in a WebGL2 canvas, the mouse or a finger as the
// player's finger, progress kept in the browser's IndexedDB.
//
// The page's address may carry test and demo settings:
//   ?seed=N     the random seed (default: the clock)
//   ?fresh=1    start from an empty store
//   ?crowd=N    make the running crowd N soldiers strong once a run starts (to measure big crowds)
//   ?msaa=0     no multisampled edges
// and the page can read `Module.qtProbe()` (PageProbe.h) and fetch through the game's HTTP client
// with `Module.qtFetch(url)`, the results in `Module.qtFetched()`.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "client/web/PageProbe.h"
#include "client/web/WebHost.h"
#include "client/web/WebStore.h"
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Ui.h"
#include "runner/CharacterNumberControl.h"
#include "runtime/Runtime.h"
#include "screens/Popup_HomeLevel.h"

namespace {

struct Page {
    client::WebHost host;
    client::WebStore store;
    std::unique_ptr<runtime::Runtime> runtime;
    int crowd = 0;  // ?crowd=N; 0: as the game makes it
    bool crowdMade = false;
};

constexpr const char* kPackedSettings = "/content/settings.cfg";

Page* gPage = nullptr;
nlohmann::json gFetched = nlohmann::json::array();

// clang-format off
EM_JS(int, qt_url_int, (const char* name, int fallback), {
    const v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    const n = v === null ? NaN : parseInt(v, 10);
    return isNaN(n) ? fallback : n;
});
// clang-format on

// The page shows a line instead of the canvas when the game cannot run.
// clang-format off
EM_JS(void, qt_show_error, (const char* text), {
    const el = document.getElementById('status');
    if (el) {
        el.textContent = UTF8ToString(text);
        el.style.display = 'block';
    }
    console.error('quarrytide: ' + UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, qt_page_ready, (), {
    const el = document.getElementById('status');
    if (el) el.style.display = 'none';
    // A tab being closed: the store's flush (on pause) reaches IndexedDB before it goes.
    window.addEventListener('pagehide', function() { Module._qt_web_hidden(); });
});
// clang-format on

void GrowCrowd(Page& page) {
    if (page.crowd <= 0 || page.crowdMade) return;
    auto* crowd = platform::FindObjectOfType<CharacterNumberControl>();
    const Popup_HomeLevel* home = Popup_HomeLevel::instance.Get();
    const bool waiting = home && platform::Ui::IsShown(home->gameObject()) && home->isTaptostart;
    if (!crowd || waiting || crowd->SoldierCount() == 0) return;
    if (crowd->SoldierCount() < page.crowd) crowd->PlusChacracterRandom(page.crowd - crowd->SoldierCount());
    page.crowdMade = true;
}

void Frame() {
    Page& page = *gPage;
    if (!page.runtime->Frame()) {
        page.runtime->Shutdown();
        page.store.Sync();
        emscripten_cancel_main_loop();
        qt_show_error("the game has ended; reload the page to play again");
        return;
    }
    GrowCrowd(page);
    page.store.Sync();
}

void Start() {
    Page& page = *gPage;
    std::string error;
    page.host.antialias = qt_url_int("msaa", 1) != 0;
    if (!page.host.Init(error)) {
        qt_show_error(error.c_str());
        return;
    }
    runtime::RuntimeConfig config;
    config.dataDir = client::WebStore::kDir;
    const int seed = qt_url_int("seed", -1);
    config.seed = seed >= 0
                      ? static_cast<uint64_t>(seed)
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    config.fresh = qt_url_int("fresh", 0) != 0;
    // Settings packed by `scripts/web --settings FILE`; else the store's folder may hold some.
    if (std::error_code ec; std::filesystem::exists(kPackedSettings, ec))
        config.settingsFile = kPackedSettings;
    page.crowd = qt_url_int("crowd", 0);
    page.runtime = std::make_unique<runtime::Runtime>(page.host, config);
    if (!page.runtime->ok()) {
        qt_show_error(page.runtime->error().c_str());
        return;
    }
    if (!page.runtime->notice().empty())
        std::fprintf(stderr, "quarrytide: %s\n", page.runtime->notice().c_str());
    page.host.Attach(&page.runtime->world());
    page.host.onHidden = [] {
        Frame();
        client::WebStore::SyncNow();
    };
    if (!page.runtime->Boot()) {
        qt_show_error("the loading scene did not start");
        return;
    }
    qt_page_ready();
    emscripten_set_main_loop(Frame, 0, 0);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* qt_web_probe() {
    static std::string text;
    text = gPage && gPage->runtime ? client::ProbeJson(gPage->host) : "{}";
    return text.c_str();
}

// Starts a GET through the game's HTTP client; its result joins `Module.qtFetched()` (the test's
// check of the fetch client: an answer, an HTTP error, no answer).
EMSCRIPTEN_KEEPALIVE void qt_web_fetch(const char* url) {
    auto client = platform::HttpClient::Shared();
    if (!client) return;
    platform::HttpRequest r;
    r.url = url;
    client->Start(std::move(r), [](const platform::HttpResult& result) {
        gFetched.push_back({{"url", result.url},
                            {"status", result.responseCode},
                            {"networkError", result.isNetworkError},
                            {"httpError", result.isHttpError},
                            {"bytes", result.text.size()},
                            {"error", result.error}});
    });
}

EMSCRIPTEN_KEEPALIVE const char* qt_web_fetched() {
    static std::string text;
    text = gFetched.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void qt_web_hidden() {
    if (gPage && gPage->runtime) gPage->host.QueuePause(true);
}

}  // extern "C"

int main() {
    gPage = new Page();  // lives as long as the page
    client::WebStore::Mount(Start);
    return 0;
}
