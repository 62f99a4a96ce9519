/*
 * Flattens the scene into the lists of a FrameView. FillFrameView empties the view, copies clock,
 * screen size and main camera, then runs a Filler down from each root, depth first, multiplying
 * local transforms into world matrices on the way. Filler appends to the items, values and
 * particles of the view it was given. An item refers to its material values by index range, so
 * values must not be reordered once items point into it.
 */
#include "platform/render/FrameView.h"

#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/input/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/render/ParticleSystem.h"

namespace platform {
namespace {

constexpr std::string_view kTurn = "_Turn";
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

class Filler {
  public:
    explicit Filler(FrameView& view) : view_(view) {}

    // An inactive object cuts off its whole subtree, while a disabled renderer hides only its own
    // item and the children are still visited.
    void Object(GameObject& go, const Mat4& parent) {
        if (!go.activeInHierarchy()) return;
        const Transform& t = go.transform();
        const Mat4 world = parent * Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        Visual* visual = nullptr;
        Renderer* renderer = nullptr;
        for (auto& c : go.components()) {
            Component* comp = c.get();
            if (comp->isDestroyed()) continue;
            // The first live Visual and the first live Renderer win and later ones are ignored;
            // particle systems have no such limit.
            if (!visual) visual = ComponentCast<Visual>(comp);
            if (!renderer) renderer = ComponentCast<Renderer>(comp);
            if (auto* p = ComponentCast<ParticleSystem>(comp); p && !p->isStopped() && p->enabled())
                Particles(go, *p, world);
        }
        // A Visual takes precedence even when disabled: with a disabled Visual and an enabled
        // SpriteRenderer the object yields no item.
        if (auto* sprite = ComponentCast<SpriteRenderer>(renderer); sprite && sprite->enabled() && !visual)
            Sprite(go, *sprite, world);
        else if (visual && visual->enabled() && (!renderer || renderer->enabled()))
            Item(go, *visual, renderer, world);
        for (auto& child : go.children()) Object(*child, world);
    }

  private:
    void Item(GameObject& go, const Visual& v, const Renderer* r, const Mat4& world) {
        FrameItem item;
        item.objectId = go.GetInstanceID();
        item.shape = v.shape;
        item.mesh = v.meshName;
        item.world = world;
        item.size = v.size;
        item.center = v.center;
        item.color = v.color;
        item.layer = go.layer();
        // Start of this item's run. With 5 values already stored and two materials of one float
        // and one colour each, firstValue is 5 and valueCount ends up 4. An index stays right when
        // values reallocates while growing.
        item.firstValue = static_cast<uint32_t>(view_.values.size());
        if (r) {
            bool first = true;
            for (const MaterialPtr& m : r->sharedMaterials()) {
                // Empty slots add nothing and leave `first` set, so turn, colour and texture come
                // from the first non-null slot: if slot 0 is null, slot 1 supplies them.
                if (!m) continue;
                m->ForEachFloat([&](std::string_view name, float value) {
                    view_.values.push_back({name, false, value, {}});
                    if (first && name == kTurn) item.turn = value;
                });
                m->ForEachColor([&](std::string_view name, Color value) {
                    view_.values.push_back({name, true, 0, value});
                    if (first && name == kColor) item.color = value;
                });
                // TextureRef views the material's own string; a view of the copy GetTexture
                // returns would dangle.
                if (first) item.texture = m->TextureRef(kMainTex);
                first = false;
            }
        }
        item.valueCount = static_cast<uint32_t>(view_.values.size()) - item.firstValue;
        view_.items.push_back(item);
    }

    void Sprite(GameObject& go, const SpriteRenderer& s, const Mat4& world) {
        FrameItem item;
        item.objectId = go.GetInstanceID();
        item.shape = PrimitiveShape::Quad;
        item.texture = s.sprite;
        item.world = world;
        item.color = s.color;
        item.layer = go.layer();
        // valueCount stays 0, so a sprite has an empty range here even if its renderer holds
        // materials.
        item.firstValue = static_cast<uint32_t>(view_.values.size());
        view_.items.push_back(item);
    }

    void Particles(GameObject& go, const ParticleSystem& p, const Mat4& world) {
        FrameParticles e;
        e.objectId = go.GetInstanceID();
        e.system = &p;
        e.position = world.MultiplyPoint({});
        e.startColorMin = p.startColorMin;
        e.startColorMax = p.startColorMax;
        e.time = p.time();
        e.duration = p.duration;
        e.loop = p.loop;
        e.paused = p.isPaused();
        e.layer = go.layer();
        view_.particles.push_back(e);
    }

    FrameView& view_;
};

}  // namespace

void FrameView::Clear() {
    items.clear();
    values.clear();
    particles.clear();
    widgets.clear();
    // Without this reset, a frame with no main camera would keep the previous frame's present flag
    // and matrices.
    camera = FrameCamera{};
}

void FillFrameView(World& world, FrameView& view) {
    view.Clear();
    view.frame = world.frameCount();
    view.time = world.time();
    view.screenWidth = Device::ScreenWidth();
    view.screenHeight = Device::ScreenHeight();
    if (Camera* cam = world.input().mainCamera()) {
        const Transform& t = cam->transform();
        view.camera.present = true;
        view.camera.position = t.position();
        view.camera.view = Mat4::View(view.camera.position, t.rotation());
        view.camera.fieldOfView = cam->fieldOfView;
        view.camera.nearClip = cam->nearClipPlane;
        view.camera.farClip = cam->farClipPlane;
        view.camera.aspect = cam->aspect();
        view.camera.cullingMask = cam->cullingMask;
        view.camera.projection =
            Mat4::Perspective(cam->fieldOfView, cam->aspect(), cam->nearClipPlane, cam->farClipPlane);
    }
    Filler filler(view);
    world.ForEachRoot([&](GameObject& root) { filler.Object(root, Mat4::Identity()); });
    Ui::VisibleGraphics(view.widgets);
}

}  // namespace platform
