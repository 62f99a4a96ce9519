#pragma once
// The models that stand on the screens (the new-hero card's hero, the reinforcement offer's unit)
// are drawn by the 3D renderer's shape shader when the widget renderer meets them in its order.
#include "client/render/WorldRenderer.h"
#include "client/ui/draw/DrawList.h"

namespace client {

// A pass for the widget renderer; `renderer` must outlive it.
clientui::ShapePass ScreenShapePass(WorldRenderer& renderer);

}  // namespace client
