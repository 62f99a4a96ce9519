/*
 * Flattens the runtime's view of one frame into a SceneFrame. BuildSceneFrame resets the frame,
 * copies the camera, then walks items, particles and widgets in the view's order; the world, if
 * given, supplies the on-screen ids, the environment colours and the text labels. The on-screen
 * ids have to be gathered before the items, because the item loop skips them. Particles are
 * computed from a hash of the effect's id, so nothing is remembered between frames.
 */
#include "client/render/SceneGather.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/FrameView.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "track/CurveWorld.h"
#include "track/EnviromentManager.h"

using namespace platform;

namespace client {
namespace {

constexpr float kLabelWorldPerPixel = 0.0125f;  // a 64-pixel gate label stands 0.8 units tall
constexpr float kSpriteSize = 0.8f;             // sprites in the world, until they are drawn as art
constexpr int kParticlesPerEffect = 14;

// Mixes seed and index in wrapping 64-bit arithmetic. The same pair gives the same number on each
// call, which keeps a particle on one path from frame to frame.
uint32_t Hash(uint64_t seed, uint32_t i) {
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + i * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<uint32_t>(x);
}

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends possible.
float Unit(uint64_t seed, uint32_t i) {
    return static_cast<float>(Hash(seed, i) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
int Utf8Length(const std::string& s) {
    return static_cast<int>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A raw copy: both matrix types must share element type, order and size.
Mat4 FromPlatform(const platform::Mat4& m) {
    Mat4 out;
    std::memcpy(out.m.data(), m.m, sizeof(m.m));
    return out;
}

// Width as the world sees it: the larger of the two sideways axes.
float WidthOf(const Mat4& m) {
    return std::max(m.TransformVector({1, 0, 0}).Length(), m.TransformVector({0, 0, 1}).Length());
}

Mat4 ObjectMatrix(const Transform& t) {
    return Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
}

// The item's own "_Turn" when its material has one; else the bend shown now (soldiers are coloured
// without a material, and must bend with the road they stand on).
float TurnOf(const FrameView& view, const FrameItem& item, float worldTurn) {
    const FrameMaterialValue* v = view.ValuesOf(item);
    // The values are searched only for the name; the number itself comes from item.turn.
    for (uint32_t i = 0; i < item.valueCount; ++i)
        if (!v[i].isColor && v[i].name == CurveWorld::kTurnProperty) return item.turn;
    return worldTurn;
}

void AddItem(const FrameView& view, const FrameItem& item, float worldTurn, SceneFrame& frame) {
    // A textured quad without material values is taken as a sprite. It ignores the item's centre
    // and size and becomes a fixed 0.8 square in the item's own space.
    const bool sprite = item.shape == PrimitiveShape::Quad && item.valueCount == 0 && !item.texture.empty();
    if (item.shape == PrimitiveShape::Quad && item.valueCount == 0 && item.texture.empty() &&
        item.size == Vec3{1, 1, 1} && item.color == Color::White())
        return;  // a sprite renderer with no sprite shows nothing
    // 0.004 is about one step of an 8-bit channel (1/255), so anything below it would not show.
    if (item.color.a <= 0.004f) return;
    const Mat4 world = FromPlatform(item.world);
    // The reference stays valid because only frame.shadows grows after this point.
    const ShapeItem& s = frame.shapes.emplace_back(
        PlacedShape(item.shape,
                    sprite ? world * Mat4::TRS({}, Quat{}, {kSpriteSize, kSpriteSize, 1})
                           : world * Mat4::TRS(item.center, Quat{}, item.size),
                    item.color, TurnOf(view, item, worldTurn)));
    if (CastsBlobShadow(item.shape)) {
        const float width = WidthOf(s.world);
        // The bottom of the unit shape, taken through its matrix. The disc is lifted 0.02 so it
        // does not flicker against the ground; a capsule 0.5 wide gets a radius of 0.45.
        const Vec3 feet = s.world.TransformPoint({0, -0.5f, 0});
        frame.shadows.push_back({{feet.x, feet.y + 0.02f, feet.z}, width * 0.9f, s.turn});
    }
}

// Walks the tree depth first and drops a whole branch at its first inactive object.
void CollectShapes(const GameObject& go, std::vector<uint64_t>& out) {
    if (!go.activeInHierarchy()) return;
    if (go.GetComponent<Visual>()) out.push_back(go.GetInstanceID());
    for (const auto& child : go.children()) CollectShapes(*child, out);
}

// The objects with a shape below the canvases: models that stand on a screen.
void CollectOnScreen(std::vector<uint64_t>& out) {
    // Only root canvases start a walk; a nested canvas is reached through its root, so its objects
    // are not listed twice.
    for (const Ref<Canvas>& c : Canvas::Woken())
        if (const Canvas* canvas = c.Get(); canvas && canvas->isRootCanvas()) CollectShapes(canvas->gameObject(), out);
}

bool IsOnScreen(const SceneFrame& frame, uint64_t id) {
    return std::find(frame.onScreen.begin(), frame.onScreen.end(), id) != frame.onScreen.end();
}

void AddLabels(World& world, float turn, SceneFrame& frame) {
    for (const Text* text : world.FindObjectsOfType<Text>()) {
        if (!text->enabled() || text->text.empty() || text->color.a <= 0.004f) continue;
        const GameObject& go = text->gameObject();
        if (Canvas::Of(go)) continue;  // a widget: drawn with the screens
        const float height = static_cast<float>(text->fontSize) * kLabelWorldPerPixel;
        // The width is estimated at 0.55 of the height per character: five characters at font size
        // 64 give a box 0.8 tall and 0.8 * 0.55 * 5 = 2.2 wide.
        const float width = height * 0.55f * static_cast<float>(Utf8Length(text->text));
        LabelItem label;
        // The box size is applied first, in the text's own space, and the object's matrix after
        // it.
        label.world = ObjectMatrix(go.transform()) * Mat4::TRS({}, Quat{}, {width, height, 1});
        label.color = text->color;
        label.turn = turn;
        frame.labels.push_back(label);
    }
}

// Each early return leaves the default colours that BuildSceneFrame has just set.
void AddEnvironment(SceneFrame& frame) {
    EnviromentManager* env = EnviromentManager::instance.Get();
    if (!env) return;
    const int index = EnviromentManager::ListIndex(env->backGround);
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    // The index is checked against each list on its own, as their lengths may differ. A fog mask,
    // when there is one, overrides the colour from the list.
    if (i < env->fogColor.size()) frame.fogColor = env->fogColor[i];
    if (Image* fog = env->fogMask.Get()) frame.fogColor = fog->color;
    // The sky behind the background picture: the background's own colour.
    if (i < env->backGroudPrefabs.size())
        if (GameObject* bg = env->backGroudPrefabs[i].Get())
            if (auto* r = bg->GetComponent<Renderer>())
                if (MaterialPtr m = r->sharedMaterial()) frame.clearColor = m->color();
}

}  // namespace

ShapeItem PlacedShape(PrimitiveShape shape, const Mat4& world, Color color, float turn) {
    ShapeItem s;
    s.shape = shape;
    s.world = world;
    // Width and height as the world sees them, for the capsule's round caps.
    const float width = WidthOf(s.world);
    const float height = s.world.TransformVector({0, 1, 0}).Length();
    // A shape with no width keeps the default ratio of 2, which avoids a division by zero.
    if (width > 0) s.capsuleRatio = height / width;
    s.color = color;
    s.turn = turn;
    return s;
}

bool CastsBlobShadow(PrimitiveShape shape) {
    return shape == PrimitiveShape::Capsule;
}

void EmitParticles(const FrameParticles& effect, std::vector<ParticleItem>& out) {
    const uint64_t seed = effect.objectId;
    // The lower bound keeps life above zero, as age is divided by it below.
    const float duration = std::max(effect.duration, 0.05f);
    const float life = effect.loop ? std::clamp(duration, 0.4f, 1.2f) : duration;
    for (uint32_t i = 0; i < kParticlesPerEffect; ++i) {
        float age = effect.time;
        // Spreads the looping particles evenly over one life: with a life of 0.7 they are 0.05
        // apart, so some are young while others fade.
        if (effect.loop) age = std::fmod(age + life * static_cast<float>(i) / kParticlesPerEffect, life);
        const float t = age / life;
        // After a one-shot effect's duration has passed, all its particles are skipped and it
        // emits nothing.
        if (t >= 1) continue;
        // Each particle owns four hash indices, i * 4 to i * 4 + 3, so no two particles share a
        // random number.
        const float angle = 6.2831853f * Unit(seed, i * 4);
        const float lift = 0.4f + 0.6f * Unit(seed, i * 4 + 1);
        const float speed = 1.5f + 2.5f * Unit(seed, i * 4 + 2);
        const Vec3 dir = Vec3{std::cos(angle), lift * 1.5f, std::sin(angle)}.Normalized();
        ParticleItem p;
        // Straight flight plus a fall of 2.5 * age squared, which is a downward acceleration of 5.
        p.position = effect.position + dir * (speed * age) + Vec3{0, -2.5f * age * age, 0};
        p.size = 0.12f + 0.18f * Unit(seed, i * 4 + 3);
        // Uses the same random number as the size, so larger particles lean towards startColorMax.
        p.color = Lerp(effect.startColorMin, effect.startColorMax, Unit(seed, i * 4 + 3));
        p.color.a *= 1 - t;
        out.push_back(p);
    }
}

void BuildSceneFrame(const FrameView& view, World* world, SceneFrame& frame) {
    frame.Clear();
    // Clear leaves the colours alone, so without this reset an earlier environment's colours would
    // stay when the new frame sets none.
    frame.clearColor = SceneFrame{}.clearColor;
    frame.fogColor = SceneFrame{}.fogColor;
    if (view.camera.present) {
        frame.camera.present = true;
        frame.camera.position = view.camera.position;
        // The view is applied to a point first, then the projection.
        frame.camera.viewProjection = FromPlatform(view.camera.projection * view.camera.view);
        // The view's rows are the camera's right and up in the world.
        const platform::Mat4& v = view.camera.view;
        frame.camera.right = Vec3{v.at(0, 0), v.at(0, 1), v.at(0, 2)}.Normalized();
        frame.camera.up = Vec3{v.at(1, 0), v.at(1, 1), v.at(1, 2)}.Normalized();
    }
    const CurveWorld* curve = CurveWorld::instance.Get();
    const float worldTurn = curve ? curve->currentTurn : 0.f;
    // Must precede the item loop, which tests against this list.
    if (world) CollectOnScreen(frame.onScreen);
    for (const FrameItem& item : view.items)
        if (frame.onScreen.empty() || !IsOnScreen(frame, item.objectId)) AddItem(view, item, worldTurn, frame);
    for (const FrameParticles& p : view.particles) EmitParticles(p, frame.particles);
    for (const Ui::WidgetHit& w : view.widgets) {
        Color c = w.graphic->color;
        // Works on a copy, so the graphic keeps its own colour while the widget's alpha fades the
        // drawn one.
        c.a *= w.alpha;
        if (c.a <= 0.004f || w.screenRect.Empty()) continue;
        frame.widgets.push_back({w.screenRect, c, dynamic_cast<const Text*>(w.graphic) != nullptr});
    }
    if (!world) return;
    AddEnvironment(frame);
    AddLabels(*world, worldTurn, frame);
}

}  // namespace client
