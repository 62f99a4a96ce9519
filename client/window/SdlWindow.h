#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, portrait 9:16 by default, resizable,
// with vsync and a full-screen switch. The picture keeps its shape inside any window size.
#include <memory>
#include <string>

#include "client/render/WorldRenderer.h"
#include "client/window/Letterbox.h"

struct SDL_Window;

namespace client {

struct WindowOptions {
    int width = 450, height = 800;
    bool vsync = true;
    bool fullscreen = false;
    std::string title = "Quarrytide";
};

class SdlWindow {
  public:
    // Nullptr with `error` set (one line) when there is no display or no GL 3.3 context.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Where pointer events land, in the window's own units.
    Letterbox pointerBox() const;
    // The picture in drawable pixels, for GL.
    Viewport viewport() const;
    int drawableWidth() const;
    int drawableHeight() const;

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void Swap();
    // "OpenGL 3.3 (Mesa ...)": what the driver gave.
    const std::string& glDescription() const { return glDescription_; }

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    std::string glDescription_;
};

}  // namespace client
