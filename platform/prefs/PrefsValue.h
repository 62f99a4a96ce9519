#pragma once
// The three kinds a preference key can hold, and the key → value map the store keeps in memory.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

using PrefsValue = std::variant<int32_t, float, std::string>;
// Ordered so the file is written in a stable order; std::less<> allows lookup by string_view.
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;

}  // namespace platform
