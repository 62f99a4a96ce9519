#pragma once
// Owned GL buffers and vertex arrays, and the counters of what a frame cost (draw calls, triangles),
// shared by every client drawer.
#include <cstddef>
#include <cstdint>

#include "client/gl/Gl.h"

namespace client {

class GlBuffer {
  public:
    explicit GlBuffer(GLenum target = GL_ARRAY_BUFFER) : target_(target) {}
    ~GlBuffer();
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    void Bind();
    // Replaces the whole contents; grows the storage only when `bytes` exceeds it, so a steady
    // frame re-uploads without reallocating.
    void Upload(const void* data, size_t bytes, GLenum usage = GL_DYNAMIC_DRAW);
    GLuint id() const { return id_; }

  private:
    GLenum target_;
    GLuint id_ = 0;
    size_t capacity_ = 0;
};

class GlVertexArray {
  public:
    GlVertexArray() = default;
    ~GlVertexArray();
    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;
    void Bind();
    // Float attribute `location` of `components` floats at `offset` bytes within `stride`; with
    // `divisor` 1 it advances once per instance.
    static void Attribute(GLuint location, int components, size_t stride, size_t offset, GLuint divisor = 0);

  private:
    GLuint id_ = 0;
};

// What the frame drew; reset at the start of each frame.
struct DrawStats {
    int drawCalls = 0;
    int instances = 0;
    int64_t triangles = 0;
    void Reset() { *this = {}; }
};
DrawStats& FrameStats();

}  // namespace client
