#pragma once
// What draws the widgets (and the world-space texts) over the 3D picture, each frame after the 3D
// pass. The widget renderer of client/ui provides it through MakeUiLayer; while none is built in,
// the frame loop draws the widgets as plain rectangles so the game stays playable.
#include <memory>
#include <string>

#include "client/render/SceneFrame.h"
#include "client/render/WorldRenderer.h"
#include "client/ui/draw/DrawList.h"

namespace clientui {
class NoticeBanner;
}

namespace client {

class UiLayer {
  public:
    virtual ~UiLayer() = default;
    // Called once with the GL context current; false with `error` set when it cannot draw.
    virtual bool Init(std::string& error) = 0;
    // `viewport`: the 9:16 picture in drawable pixels; the widgets are laid out for 720 x 1280.
    // `frame` carries the camera and the world-space labels of this frame.
    virtual void Draw(const SceneFrame& frame, const Viewport& viewport) = 0;
    // A notice for the player to draw over everything while it is shown.
    virtual void SetNotice(const clientui::NoticeBanner* notice) { (void)notice; }
    // What draws the 3D models standing on the screens, in their place among the widgets.
    virtual void SetShapePass(clientui::ShapePass pass) { (void)pass; }
};

// The widget renderer, or nullptr when there is none yet.
std::unique_ptr<UiLayer> MakeUiLayer();

}  // namespace client
