#pragma once
// A GL 3.3 core context on a hidden SDL window, drawing into a framebuffer of its own so a picture
// of any size can be read back. For the gallery and the tests; the window client has its own.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace clientui {

class OffscreenGl {
  public:
    OffscreenGl() = default;
    ~OffscreenGl();
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    // False with a one-line `error` when there is no display or no GL 3.3.
    bool Open(int width, int height, std::string& error);
    void Bind();
    // RGBA8 rows from the top.
    std::vector<uint8_t> Read() const;
    int width() const { return width_; }
    int height() const { return height_; }
    std::string renderer() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Writes RGBA8 rows from the top as a PNG; false when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace clientui
