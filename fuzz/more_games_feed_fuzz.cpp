// The cross-promotion feed from the promotion host: any bytes are refused with a reason or read
// entry by entry, never a crash; what is kept is only ever an entry with all three fields and
// plain web links, and the game's own entry never.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/MoreGamesFeed.h"
#include "platform/sdk/UrlOpener.h"

namespace {
constexpr const char* kOwnId = "com.quarrytide.game";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::vector<MoreGamesEntry> kept;
    std::vector<std::string> skipped;
    std::string error;
    if (!ParseMoreGamesFeed(xml, kOwnId, kept, skipped, error)) {
        if (error.empty() || !kept.empty()) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    for (const MoreGamesEntry& e : kept) {
        if (e.name.empty() || !platform::sdk::IsOpenableUrl(e.link) || !platform::sdk::IsOpenableUrl(e.icon))
            std::abort();
        if (e.icon.rfind("market://", 0) == 0 || e.link.find(kOwnId) != std::string::npos) std::abort();
    }
    for (const std::string& s : skipped)
        if (s.rfind("feed entry ", 0) != 0) std::abort();
    return 0;
}
