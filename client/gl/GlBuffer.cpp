/*
 * Creates each GL name at its first Bind, so construction makes no GL call, while binding,
 * uploading and deleting a created name need a current context.
 */
#include "client/gl/GlBuffer.h"

#include <cstdint>

namespace client {

GlBuffer::~GlBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void GlBuffer::Bind() {
    if (!id_) glGenBuffers(1, &id_);
    glBindBuffer(target_, id_);
}

void GlBuffer::Upload(const void* data, size_t bytes, GLenum usage) {
    Bind();
    if (bytes > capacity_) {
        // Growth leaves half as much again spare: a 1000-byte upload reserves 1500, so a later one
        // of 1400 skips reallocation.
        capacity_ = bytes + bytes / 2;
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, usage);
    }
    if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

GlVertexArray::~GlVertexArray() {
    if (id_) glDeleteVertexArrays(1, &id_);
}

void GlVertexArray::Bind() {
    if (!id_) glGenVertexArrays(1, &id_);
    glBindVertexArray(id_);
}

void GlVertexArray::Attribute(GLuint location, int components, size_t stride, size_t offset, GLuint divisor) {
    // Writes to the bound vertex array and captures the current GL_ARRAY_BUFFER, so bind both
    // first.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    glVertexAttribDivisor(location, divisor);
}

DrawStats& FrameStats() {
    static DrawStats stats;
    return stats;
}

}  // namespace client
