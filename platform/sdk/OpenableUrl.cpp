// The link check alone, so readers of outside data (the cross-promotion feed) and their fuzz
// targets need nothing else of the SDK layer.
#include "platform/sdk/UrlOpener.h"

namespace platform::sdk {

bool IsOpenableUrl(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://", "market://"}) {
        if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) continue;
        for (unsigned char c : url)
            if (c <= ' ' || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`')
                return false;
        return true;
    }
    return false;
}

}  // namespace platform::sdk
