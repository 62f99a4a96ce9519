/*
 * Saves the framebuffer as a PNG: SaveScreenshot rejects an empty size, has the pixels read and
 * flipped, then encodes them. Reading needs a current GL context.
 */
#include "client/render/Screenshot.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace client {

std::vector<unsigned char> ReadPixelsTopDown(int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // Packs the rows without padding, as the row size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> line(row);
    // Swaps rows from the outside in; with a height of 5, rows 0 and 4 and rows 1 and 3 trade
    // places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + static_cast<size_t>(y) * row;
        unsigned char* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    // The window is opaque whatever the blending left in alpha.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot: the window has no pixels";
        return false;
    }
    auto pixels = ReadPixelsTopDown(width, height);
    // The last argument is the stride in bytes; a zero result means the write failed.
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = "screenshot: cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace client
