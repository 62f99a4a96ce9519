/*
 * Builds the two drawing callbacks of the gallery around one shared state, which both lambdas keep
 * alive through a shared_ptr. Each call first goes through the lazy renderer setup and draws
 * nothing when that failed.
 */
#include "client/GalleryPasses.h"

#include <memory>
#include <string>

#include "client/render/SceneGather.h"
#include "client/render/ScreenShapes.h"
#include "client/render/WorldRenderer.h"
#include "platform/render/FrameView.h"

namespace client {
namespace {

struct Shared {
    WorldRenderer renderer;
    // Must stay below renderer: members are initialised in declaration order, and this one is
    // built from it.
    clientui::ShapePass onScreen = ScreenShapePass(renderer);
    platform::FrameView view;
    SceneFrame frame;
    int ready = 0;  // 0 not tried, 1 drawing, -1 failed

    bool Ready() {
        std::string error;
        // Runs once; a failure is remembered as -1, so later frames do not try again.
        if (ready == 0) ready = renderer.Init(error) ? 1 : -1;
        return ready > 0;
    }
};

}  // namespace

GalleryPasses MakeGalleryPasses() {
    auto shared = std::make_shared<Shared>();
    GalleryPasses passes;
    passes.world = [shared](platform::World& world, int w, int h) {
        if (!shared->Ready()) return;
        platform::FillFrameView(world, shared->view);
        BuildSceneFrame(shared->view, &world, shared->frame);
        shared->frame.labels.clear();  // the widget renderer writes the texts
        shared->renderer.Draw(shared->frame, {0, 0, w, h});
    };
    passes.shapes = [shared](const clientui::ScreenShape* shapes, size_t count, platform::Vec2 screen) {
        if (shared->Ready()) shared->onScreen(shapes, count, screen);
    };
    return passes;
}

}  // namespace client
