#include "platform/sdk/UrlOpener.h"

#include "platform/log/Debug.h"
#include "platform/sdk/CallbackQueue.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

bool IsOpenableUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) continue;
        for (unsigned char c : url)
            if (c <= ' ' || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
        return true;
    }
    return false;
}

bool RecordingUrlOpener::OpenURL(const std::string& url) {
    const bool ok = IsOpenableUrl(url);
    if (log_) log_->Record({CallbackQueue::Now(), "url", "OpenURL", {}, ok ? url : "refused", false});
    if (!ok) {
        Debug::LogWarning("Not opened (only http, https and market links are): " + url.substr(0, 80));
        return false;
    }
    Debug::Log("Open URL: " + url);
    opened_.push_back(url);
    return true;
}

}  // namespace platform::sdk
