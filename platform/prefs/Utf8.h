#pragma once
// Strict UTF-8 check (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF).
#include <string_view>

namespace platform {

bool IsValidUtf8(std::string_view text);

}  // namespace platform
