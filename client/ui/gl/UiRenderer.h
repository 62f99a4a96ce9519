#pragma once
// The UI pass of a frame, for the window client's loop and the gallery: paints the widget models
// (and the world-space labels) of the current World into a DrawList and draws it with GL.
//
//   clientui::UiRenderer ui;
//   ui.Init(clientui::DefaultUiContentDir(), error);   // once, with the GL context current
//   ... each frame, after the 3D pass:
//   ui.Render(viewport);
#include <filesystem>
#include <string>

#include "client/ui/draw/DrawList.h"
#include "client/ui/draw/NoticeBanner.h"
#include "client/ui/draw/UiLook.h"
#include "client/ui/draw/WidgetPainter.h"
#include "client/ui/draw/WorldLabels.h"
#include "client/ui/gl/GlUiRenderer.h"

namespace clientui {

class UiRenderer {
  public:
    UiRenderer() : painter_(look_), labels_(painter_) {}

    // Loads theme, art and fonts (problems are logged, never fatal) and sets up GL; false with
    // `error` set when GL cannot draw.
    bool Init(const std::filesystem::path& contentDir, std::string& error);
    // Builds this frame's draw list (no GL), then draws it onto `viewport`.
    void Build();
    void Render(const Viewport& viewport);
    // A notice drawn over every screen while it is shown (nullptr: none).
    void SetNotice(const NoticeBanner* notice) { notice_ = notice; }
    // What draws the 3D models that stand on the screens (without one they are left out).
    void SetShapePass(ShapePass pass) { gl_.SetShapePass(std::move(pass)); }

    UiLook& look() { return look_; }
    WidgetPainter& painter() { return painter_; }
    const DrawList& drawList() const { return list_; }
    int drawCalls() const { return gl_.drawCalls(); }

  private:
    UiLook look_;
    WidgetPainter painter_;
    WorldLabels labels_;
    DrawList list_;
    GlUiRenderer gl_;
    const NoticeBanner* notice_ = nullptr;
};

}  // namespace clientui
