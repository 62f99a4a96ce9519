/*
 * Gives a hidden window's GL context a framebuffer of the requested size and hands its pixels
 * back. Open must succeed first; then Bind aims drawing at the framebuffer and Read copies the
 * result out. Both rely on the handles and size stored by Open, and the destructor releases
 * whatever Open managed to create.
 */
#include "client/ui/gallery/OffscreenGl.h"

#include <SDL.h>

#include <algorithm>

#include "client/ui/gl/GlApi.h"

namespace clientui {

OffscreenGl::~OffscreenGl() {
    // GL objects can only be deleted while their context exists, so they go first, then the
    // context, then the window it was made for.
    if (context_) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    // When window creation fails, Open has already shut the subsystem down and both pointers are
    // null, so it is not quit twice.
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenGl::Open(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display for the gallery (") + SDL_GetError() + "); run it under xvfb-run";
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // The 64 x 64 size does not limit the pictures, because drawing goes to the framebuffer
    // object.
    window_ = SDL_CreateWindow("quarrytide gallery", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error = std::string("no window for the gallery: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The window is kept here; the destructor destroys it and quits the subsystem.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Depth for a 3D pass drawn under the screens.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // The storage holds depth and stencil together, hence the combined attachment point.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the gallery's framebuffer is incomplete";
        return false;
    }
    error.clear();
    return true;
}

void OffscreenGl::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> OffscreenGl::Read() const {
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = static_cast<size_t>(width_) * 4;
    // Copies rows in reverse: with a height of 4, output row 0 comes from GL row 3.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&rows[static_cast<size_t>(height_ - 1 - y) * stride], stride, &out[static_cast<size_t>(y) * stride]);
    return out;
}

std::string OffscreenGl::renderer() const {
    // glGetString can return null, which must not reach std::string.
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "?";
}

}  // namespace clientui
