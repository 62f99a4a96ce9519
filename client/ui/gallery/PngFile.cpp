// stb_image_write's implementation, and the gallery's PNG writer on top of it.
// Kept private to this file: the window client compiles its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "client/ui/gallery/OffscreenGl.h"

namespace clientui {

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace clientui
