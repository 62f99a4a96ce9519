#pragma once
// Flat rectangles over the 3D view in reference-screen pixels (720 x 1280, origin bottom-left):
// the widgets as plain boxes in their drawing order, until the widget renderer draws them whole.
#include <memory>
#include <string>
#include <vector>

#include "client/gl/GlProgram.h"
#include "client/render/GpuMesh.h"
#include "client/render/SceneFrame.h"
#include "client/render/WorldRenderer.h"

namespace client {

class RectRenderer {
  public:
    bool Init(std::string& error);
    void Draw(const std::vector<WidgetRect>& widgets, const Viewport& viewport);

  private:
    void Push(const platform::Rect& r, platform::Color c);
    GlProgram program_;
    std::unique_ptr<GpuMesh> quad_;
    std::vector<float> scratch_;
};

}  // namespace client
