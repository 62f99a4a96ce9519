/*
 * Opens an SDL window with a GL context and reports its geometry in two unit systems: pointerBox
 * in window units, viewport in drawable pixels. The two differ on high-density displays, so they
 * must not be mixed. Sizes are asked of SDL on each call, so a resize needs no bookkeeping here.
 */
#include "client/window/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "client/gl/Gl.h"

namespace client {

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // Touch and mouse are told apart by the pointer input; neither should pretend to be the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        // Returning destroys `w`, and its destructor closes the window that is already open.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number: 3.2 gives 32 and is refused, 4.1 gives 41 and passes.
    if (major * 10 + minor < 33) {
        error =
            "no OpenGL 3.3 core context (got " + std::to_string(major) + "." + std::to_string(minor) + ")";
        return nullptr;
    }
    // Applies to the current context, so it has to follow the context's creation.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->glDescription_ =
        std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?");
    if (options.fullscreen) w->ToggleFullscreen();
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Letterbox SdlWindow::pointerBox() const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::Fit(w, h);
}

int SdlWindow::drawableWidth() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(w, 1);
}

int SdlWindow::drawableHeight() const {
    int w = 1, h = 1;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(h, 1);
}

Viewport SdlWindow::viewport() const {
    const Letterbox box = Letterbox::Fit(drawableWidth(), drawableHeight());
    // GL wants whole pixels: a 1001 x 800 drawable puts the picture at x = 275.5, which rounds to
    // 276. Width and height stay at least 1.
    return {static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.bottom())),
            std::max(1, static_cast<int>(std::lround(box.width))),
            std::max(1, static_cast<int>(std::lround(box.height)))};
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace client
