#pragma once
// Upper case for the translated labels. Covers the scripts of the game's languages that have case
// (Latin with the Vietnamese and European accents, Greek, Cyrillic); other characters, and bytes
// that are not valid UTF-8, are kept as they are.
#include <string>
#include <string_view>

namespace TextCase {

std::string ToUpper(std::string_view utf8);

}  // namespace TextCase
