/*
 * Records the whole vertex layout in a vertex array once, in the constructor, so each draw only
 * binds it, uploads instance data and issues one call.
 */
#include "client/render/GpuMesh.h"

#include <numeric>

namespace client {

GpuMesh::GpuMesh(const MeshData& data, std::vector<int> instanceLayout) {
    // Counted in floats, not bytes: a layout of {4, 3} gives 7, a stride of 28 bytes.
    stride_ = static_cast<size_t>(std::accumulate(instanceLayout.begin(), instanceLayout.end(), 0));
    indexCount_ = static_cast<GLsizei>(data.indices.size());
    vao_.Bind();
    vertices_.Upload(data.vertices.data(), data.vertices.size() * sizeof(MeshVertex), GL_STATIC_DRAW);
    GlVertexArray::Attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    GlVertexArray::Attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    // The element buffer binding is stored in the bound vertex array, so this must follow
    // vao_.Bind().
    indices_.Upload(data.indices.data(), data.indices.size() * sizeof(uint32_t), GL_STATIC_DRAW);
    // Bound before the loop so that the per-instance attributes read from this buffer, not from
    // vertices_.
    instances_.Bind();
    size_t offset = 0;
    GLuint location = 2;
    for (int floats : instanceLayout) {
        GlVertexArray::Attribute(location++, floats, stride_ * sizeof(float), offset * sizeof(float), 1);
        offset += static_cast<size_t>(floats);
    }
    glBindVertexArray(0);
}

void GpuMesh::DrawInstances(const float* instances, size_t count) {
    if (!count) return;
    vao_.Bind();
    instances_.Upload(instances, count * stride_ * sizeof(float));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    DrawStats& s = FrameStats();
    ++s.drawCalls;
    s.instances += static_cast<int>(count);
    s.triangles += static_cast<int64_t>(indexCount_ / 3) * static_cast<int64_t>(count);
}

}  // namespace client
