/*
 * Checks a link, logs the attempt whether or not it passes, and keeps accepted links in a list
 * instead of launching them.
 */
#include "platform/sdk/UrlOpener.h"

#include "platform/log/Debug.h"
#include "platform/sdk/CallbackQueue.h"
#include "platform/sdk/SdkCallLog.h"

namespace platform::sdk {

bool RecordingUrlOpener::OpenURL(const std::string& url) {
    const bool ok = IsOpenableUrl(url);
    if (log_) log_->Record({CallbackQueue::Now(), "url", "OpenURL", {}, ok ? url : "refused", false});
    if (!ok) {
        // Only the first 80 characters of a refused link reach the warning.
        Debug::LogWarning("Not opened (only http, https and market links are): " + url.substr(0, 80));
        return false;
    }
    Debug::Log("Open URL: " + url);
    opened_.push_back(url);
    return true;
}

}  // namespace platform::sdk
