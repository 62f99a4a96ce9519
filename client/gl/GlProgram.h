#pragma once
// Shader programs shared by every client drawer (the 3D world, particles, widgets).
//
// Sources are written without a #version line in the language both GLSL 3.30 core and GLSL ES 3.00
// accept (in/out, layout(location) on vertex inputs, one fragment output); the preamble for the
// running GL is prepended here, so the same text builds on the desktop and in WebGL2.
#include <string>
#include <string_view>

#include "client/gl/Gl.h"

namespace client {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `error` names the stage and carries the driver's log.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);

    GLuint id() const { return id_; }
    bool ok() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    // -1 when the program has no such uniform (or the driver dropped an unused one).
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // "#version 330 core" or "#version 300 es" with default precisions.
    static std::string_view Preamble();

  private:
    GLuint id_ = 0;
};

}  // namespace client
