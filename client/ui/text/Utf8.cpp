/*
 * Decodes UTF-8 strictly: the lead byte gives the length, the following bytes add six bits apiece,
 * and the result is checked before it is kept.
 */
#include "client/ui/text/Utf8.h"

namespace clientui {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kBad = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // Count of continuation bytes the lead byte announces; -1 for a stray continuation byte or
        // an impossible lead.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || text.size() - i <= static_cast<size_t>(extra)) {
            out.push_back(kBad);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload. For E2 82 AC, extra is 2 and the mask 0x0F: 0x2,
        // then 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below
        // 0x80, so both bytes end up as U+FFFD.
        if (!ok || cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kBad);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace clientui
