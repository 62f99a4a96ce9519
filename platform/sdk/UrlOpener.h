#pragma once
// The platform's one way to open a store page or a web address. Only http, https and market
// links are opened; anything else (another scheme, blanks or control characters) is refused.
// On this machine nothing is launched: every accepted link is logged and recorded.
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the link was accepted and opened.
    virtual bool OpenURL(const std::string& url) = 0;
};

// http://, https:// or market:// with something after it, and nothing a shell or a browser
// would read as more than one link.
bool IsOpenableUrl(std::string_view url);

class SdkCallLog;

class RecordingUrlOpener : public UrlOpener {
  public:
    explicit RecordingUrlOpener(SdkCallLog* log = nullptr) : log_(log) {}
    bool OpenURL(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    SdkCallLog* log_;
    std::vector<std::string> opened_;
};

}  // namespace platform::sdk
