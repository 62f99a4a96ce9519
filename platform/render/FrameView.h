#pragma once
// What one frame shows, as flat lists a drawing back end walks front to back without touching the
// scene: the camera, the 3D items, the particle effects and the widgets in drawing order.
//
//   FrameView view;                     // keep it: its buffers are reused frame after frame
//   FillFrameView(world, view);         // after World::Step; a steady frame allocates nothing
//   for (const FrameItem& item : view.items) { ... view.ValuesOf(item) ... }
//
// Lifetime: names (mesh, texture, material property names) are views into the scene's own
// strings and the widget entries point at live components. Everything is valid until the next
// World::Step; draw it (or copy what you keep) before stepping again.
//
// 3D items: every object active in the hierarchy with an enabled Visual. `world` is the object's
// matrix (parent chain composed); the shape spans `size` around `center` in the object's local
// space. With an enabled Renderer on the object, its material slots give the values (every float
// and colour property of every slot, slot 0 first) and `color` is slot 0's "_Color" when set;
// `turn` is the world bend "_Turn" the curved-world shader reads (0 without one). A disabled
// Renderer hides the item. SpriteRenderers come out as a Quad with the sprite as `texture`.
// Particles: every ParticleSystem that is playing or paused, at its object's position.
// Widgets: Ui::VisibleGraphics order (canvases by sortingOrder, then tree order), back to front.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Layers.h"
#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

namespace platform {

class World;
class ParticleSystem;

struct FrameCamera {
    bool present = false;  // false: no main camera this frame
    Mat4 view;
    Mat4 projection;
    Vec3 position{};
    float fieldOfView = 60, nearClip = 0.3f, farClip = 1000, aspect = 1;
    LayerMask cullingMask = LayerMask::All();
};

struct FrameMaterialValue {
    std::string_view name;  // "_Turn", "_Color", ...
    bool isColor = false;
    float value = 0;
    Color color{};
};

struct FrameItem {
    uint64_t objectId = 0;  // GetInstanceID of the object, stable for its life
    PrimitiveShape shape = PrimitiveShape::Box;
    std::string_view mesh;     // for PrimitiveShape::Mesh
    std::string_view texture;  // slot 0's "_MainTex", or the sprite
    Mat4 world;
    Vec3 size{1, 1, 1};
    Vec3 center{};
    Color color = Color::White();
    float turn = 0;
    int layer = 0;
    uint32_t firstValue = 0, valueCount = 0;  // into FrameView::values
};

struct FrameParticles {
    uint64_t objectId = 0;
    const ParticleSystem* system = nullptr;
    Vec3 position{};
    Color startColorMin{}, startColorMax{};
    float time = 0, duration = 1;
    bool loop = false, paused = false;
    int layer = 0;
};

struct FrameView {
    uint64_t frame = 0;  // World::frameCount when filled
    double time = 0;     // game time
    int screenWidth = 0, screenHeight = 0;
    FrameCamera camera;
    std::vector<FrameItem> items;
    std::vector<FrameMaterialValue> values;
    std::vector<FrameParticles> particles;
    std::vector<Ui::WidgetHit> widgets;

    // Empties the lists, keeping their buffers.
    void Clear();
    const FrameMaterialValue* ValuesOf(const FrameItem& item) const {
        return values.data() + item.firstValue;
    }
};

// Refills `view` from the world as it stands (call between steps).
void FillFrameView(World& world, FrameView& view);

}  // namespace platform
