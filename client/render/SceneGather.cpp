#include "client/render/SceneGather.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"
#include "track/CurveWorld.h"
#include "track/EnviromentManager.h"

using namespace platform;

namespace client {
namespace {

constexpr float kLabelWorldPerPixel = 0.0125f;  // a 64-pixel gate label stands 0.8 units tall
constexpr int kParticlesPerEffect = 14;

uint32_t Hash(uint64_t seed, uint32_t i) {
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + i * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<uint32_t>(x);
}

float Unit(uint64_t seed, uint32_t i) {
    return static_cast<float>(Hash(seed, i) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

int Utf8Length(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

Mat4 ObjectMatrix(const Transform& t) {
    return Mat4::TRS(t.position(), t.rotation(), t.lossyScale());
}

// `worldTurn`: the bend shown now, for shapes whose material does not carry its own "_Turn" (the
// soldiers are coloured without a material); they must bend with the road they stand on.
void AddVisual(const GameObject& go, const Visual& v, float worldTurn, SceneFrame& frame) {
    Color color = v.color;
    float turn = worldTurn;
    if (auto* r = go.GetComponent<Renderer>()) {
        if (!r->enabled()) return;
        if (MaterialPtr m = r->sharedMaterial()) {
            color = m->color();
            if (m->HasProperty(CurveWorld::kTurnProperty)) turn = m->GetFloat(CurveWorld::kTurnProperty);
        }
    }
    if (color.a <= 0.004f) return;
    ShapeItem item;
    item.shape = v.shape;
    const Vec3 scale = go.transform().lossyScale();
    const float width = std::max(std::fabs(v.size.x * scale.x), std::fabs(v.size.z * scale.z));
    if (width > 0) item.capsuleRatio = std::fabs(v.size.y * scale.y) / width;
    item.world = ObjectMatrix(go.transform()) * Mat4::TRS(v.center, Quat{}, v.size);
    item.color = color;
    item.turn = turn;
    frame.shapes.push_back(item);
    if (CastsBlobShadow(v.shape)) {
        Vec3 feet = item.world.TransformPoint({0, -0.5f, 0});
        frame.shadows.push_back({{feet.x, feet.y + 0.02f, feet.z}, width * 0.9f, turn});
    }
}

void AddLabel(const GameObject& go, const Text& text, float turn, SceneFrame& frame) {
    if (text.text.empty() || text.color.a <= 0.004f) return;
    const float height = static_cast<float>(text.fontSize) * kLabelWorldPerPixel;
    const float width = height * 0.55f * static_cast<float>(Utf8Length(text.text));
    LabelItem label;
    label.world = ObjectMatrix(go.transform()) * Mat4::TRS({}, Quat{}, {width, height, 1});
    label.color = text.color;
    label.turn = turn;
    frame.labels.push_back(label);
}

struct Walk {
    SceneFrame& frame;
    float worldTurn;

    void Visit(const GameObject& go) {
        if (!go.activeInHierarchy()) return;
        for (const auto& c : go.components()) {
            if (!c || !c->enabled()) continue;
            if (auto* v = dynamic_cast<const Visual*>(c.get())) {
                AddVisual(go, *v, worldTurn, frame);
            } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
                EmitParticles(*ps, frame.particles);
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                if (!Canvas::Of(go)) AddLabel(go, *text, worldTurn, frame);
            }
        }
        for (const auto& child : go.children()) Visit(*child);
    }
};

void GatherEnvironment(SceneFrame& frame) {
    EnviromentManager* env = EnviromentManager::instance.Get();
    if (!env) return;
    const int index = EnviromentManager::ListIndex(env->backGround);
    if (index >= 0 && static_cast<size_t>(index) < env->fogColor.size()) {
        frame.fogColor = env->fogColor[static_cast<size_t>(index)];
        if (Image* fog = env->fogMask.Get()) frame.fogColor = fog->color;
    }
    // The sky behind the background picture: the background's own colour.
    if (index >= 0 && static_cast<size_t>(index) < env->backGroudPrefabs.size())
        if (GameObject* bg = env->backGroudPrefabs[static_cast<size_t>(index)].Get())
            if (auto* r = bg->GetComponent<Renderer>())
                if (MaterialPtr m = r->sharedMaterial()) frame.clearColor = m->color();
}

}  // namespace

bool CastsBlobShadow(PrimitiveShape shape) {
    return shape == PrimitiveShape::Capsule;
}

void EmitParticles(const ParticleSystem& system, std::vector<ParticleItem>& out) {
    if (!system.isPlaying() && !system.isPaused()) return;
    const Vec3 origin = system.transform().position();
    const uint64_t seed = system.GetInstanceID();
    const float duration = std::max(system.duration, 0.05f);
    for (uint32_t i = 0; i < kParticlesPerEffect; ++i) {
        const float life = system.loop ? std::clamp(duration, 0.4f, 1.2f) : duration;
        float age = system.time();
        if (system.loop) age = std::fmod(age + life * static_cast<float>(i) / kParticlesPerEffect, life);
        const float t = age / life;
        if (t >= 1) continue;
        const float angle = 6.2831853f * Unit(seed, i * 4);
        const float lift = 0.4f + 0.6f * Unit(seed, i * 4 + 1);
        const float speed = 1.5f + 2.5f * Unit(seed, i * 4 + 2);
        const Vec3 dir = Vec3{std::cos(angle), lift * 1.5f, std::sin(angle)}.Normalized();
        ParticleItem p;
        p.position = origin + dir * (speed * age) + Vec3{0, -2.5f * age * age, 0};
        p.size = 0.12f + 0.18f * Unit(seed, i * 4 + 3);
        p.color = Lerp(system.startColorMin, system.startColorMax, Unit(seed, i * 4 + 3));
        p.color.a *= 1 - t;
        out.push_back(p);
    }
}

void GatherScene(World& world, SceneFrame& frame) {
    frame.Clear();
    if (Camera* cam = world.input().mainCamera()) {
        frame.camera.present = true;
        frame.camera.position = cam->transform().position();
        frame.camera.rotation = cam->transform().rotation();
        frame.camera.fieldOfView = cam->fieldOfView;
        frame.camera.nearPlane = cam->nearClipPlane;
        frame.camera.farPlane = cam->farClipPlane;
    }
    GatherEnvironment(frame);
    const CurveWorld* curve = CurveWorld::instance.Get();
    Walk walk{frame, curve ? curve->currentTurn : 0.f};
    for (GameObject* root : world.AllRoots()) walk.Visit(*root);
    for (const Ui::WidgetHit& w : Ui::VisibleGraphics()) {
        Color c = w.graphic->color;
        c.a *= w.alpha;
        if (c.a <= 0.004f || w.screenRect.Empty()) continue;
        frame.widgets.push_back({w.screenRect, c, dynamic_cast<const Text*>(w.graphic) != nullptr});
    }
}

}  // namespace client
