#pragma once
// A generated mesh on the GPU with its own instance buffer: one instanced draw call draws every
// copy of it in a frame.
#include <cstddef>
#include <vector>

#include "client/gl/GlBuffer.h"
#include "client/render/MeshData.h"

namespace client {

class GpuMesh {
  public:
    // `instanceLayout` lists the float count of each per-instance attribute, from location 2 on.
    GpuMesh(const MeshData& data, std::vector<int> instanceLayout);

    // Uploads `count` instances of `floatsPerInstance` floats and draws them.
    void DrawInstances(const float* instances, size_t count);
    size_t floatsPerInstance() const { return stride_; }

  private:
    GlVertexArray vao_;
    GlBuffer vertices_{GL_ARRAY_BUFFER};
    GlBuffer indices_{GL_ELEMENT_ARRAY_BUFFER};
    GlBuffer instances_{GL_ARRAY_BUFFER};
    GLsizei indexCount_ = 0;
    size_t stride_ = 0;
};

}  // namespace client
