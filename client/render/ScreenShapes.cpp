/*
 * Adapts the widget renderer's screen shapes to the 3D renderer: the returned pass converts each
 * shape to a ShapeItem and draws the batch through DrawOnScreen.
 */
#include "client/render/ScreenShapes.h"

#include <cstring>
#include <memory>

#include "client/render/SceneGather.h"

namespace client {

clientui::ShapePass ScreenShapePass(WorldRenderer& renderer) {
    auto items = std::make_shared<std::vector<ShapeItem>>();  // kept: a steady screen does not allocate
    // Copies of this pass share one items list through the shared pointer.
    return [&renderer, items](const clientui::ScreenShape* shapes, size_t count, platform::Vec2 screen) {
        items->clear();
        for (size_t i = 0; i < count; ++i) {
            Mat4 m;
            std::memcpy(m.m.data(), shapes[i].toScreen.m, sizeof shapes[i].toScreen.m);
            items->push_back(PlacedShape(shapes[i].shape, m, shapes[i].color));
        }
        renderer.DrawOnScreen(*items, screen);
    };
}

}  // namespace client
