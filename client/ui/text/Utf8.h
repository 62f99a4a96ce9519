#pragma once
// UTF-8 to code points. Malformed bytes become U+FFFD one byte at a time, so a broken translation
// still shows where it breaks instead of swallowing the rest of the line.
#include <string>
#include <string_view>

namespace clientui {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace clientui
