/*
 * Sizes and places flat labels for things standing in the 3D world, then hands each one to the
 * shared WidgetPainter. Paint builds a Projector from the main camera and walks the active objects
 * outside canvases for texts, sprites and sliders. It then adds counts for the crowd and the enemy
 * groups. Everything goes straight into the given DrawList in that order, so the counts land on
 * top of what the walk drew.
 */
#include "client/ui/draw/WorldLabels.h"

#include <cmath>
#include <numbers>
#include <string>

#include "client/ui/draw/WidgetPainter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "runner/CharacterNumberControl.h"
#include "runner/GroupEnemyRun.h"
#include "runner/TrapEnemyRange.h"

namespace clientui {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::Vec2;
using platform::Vec3;

namespace {

struct Projector {
    const platform::Camera& cam;
    float pixelsPerUnitAtOne;  // screen pixels per world unit at depth 1

    // fieldOfView is the full vertical angle in degrees, so pi / 360 gives half of it in radians.
    // With a height of 1280 and an angle of 60, the result is 1280 / (2 * 0.577), about 1109
    // pixels per unit at depth 1 and about 111 at depth 10.
    explicit Projector(const platform::Camera& c)
        : cam(c),
          pixelsPerUnitAtOne(static_cast<float>(c.pixelHeight()) /
                             (2.f * std::tan(c.fieldOfView * std::numbers::pi_v<float> / 360.f))) {}
    // Screen point and pixels per world unit there; false when behind the camera or too close.
    bool Project(Vec3 world, Vec2& at, float& scale) const {
        Vec3 s = cam.WorldToScreenPoint(world);
        // The negated test also turns away a NaN depth, which a plain s.z <= nearClipPlane would
        // let through.
        if (!(s.z > cam.nearClipPlane)) return false;
        at = {s.x, s.y};
        scale = pixelsPerUnitAtOne / s.z;
        return std::isfinite(scale);
    }
};

// Looks at direct children only and takes the first with this name that has an Image; a namesake
// without one is passed over.
Color ImageColorOf(const GameObject& bar, const char* child, Color fallback) {
    for (const auto& c : bar.children())
        if (c->name() == child)
            if (auto* img = c->GetComponent<platform::Image>()) return img->color;
    return fallback;
}

}  // namespace

void WorldLabels::Paint(DrawList& out) {
    // Reset before the early return, so a frame without a camera or a world reports 0 labels.
    drawn_ = 0;
    const platform::Camera* cam = platform::Camera::main();
    if (!cam || !platform::World::HasCurrent()) return;
    Projector proj(*cam);
    const Theme& th = painter_.look().theme;
    const Rect screen = out.clip();

    auto label = [&](const TextParams& params, Vec3 world, float worldHeight, Color back) {
        Vec2 at;
        float scale = 0;
        if (!proj.Project(world, at, scale)) return;
        float px = worldHeight * scale;
        // Only the anchor point is tested against the screen, so a label disappears whole once its
        // centre leaves it.
        if (px < 4 || !screen.Contains(at)) return;
        TextParams s = params;
        s.fontSize = px;
        s.wrap = s.truncate = false;
        if (back.a > 0) {
            // The width grows with the number of bytes in the text: "125" at 40 px gives 40 *
            // (0.45 * 3 + 0.9) = 90 wide and 54 high.
            float w = px * (0.45f * static_cast<float>(s.text.size()) + 0.9f), h = px * 1.35f;
            painter_.PaintSprite(out, "bar", {{at.x - w * 0.5f, at.y - h * 0.5f}, {w, h}}, {}, back, px / 40.f);
        }
        painter_.PaintText(out, s, {at, {0, 0}}, {}, 1, 1, th.worldOutline * px / 32.f);
        ++drawn_;
    };

    // Texts and bars that are not inside a canvas stand in the world.
    std::function<void(const GameObject&)> walk = [&](const GameObject& go) {
        // Returning here skips the whole subtree, so nothing below an inactive object or a canvas
        // is visited.
        if (!go.activeInHierarchy() || go.GetComponent<platform::Canvas>()) return;
        for (auto* t : go.GetComponents<platform::Text>())
            if (t->enabled() && !t->text.empty())
                label(TextParams::Of(*t), go.transform().position(),
                      static_cast<float>(t->fontSize) * th.worldUnitsPerFontSize, Color::Clear());
        for (auto* sr : go.GetComponents<platform::SpriteRenderer>()) {
            Vec2 at;
            float scale = 0;
            if (!sr->enabled() || sr->sprite.empty() || !proj.Project(go.transform().position(), at, scale)) continue;
            float px = 1.1f * scale;
            painter_.PaintSprite(out, sr->sprite, {{at.x - px * 0.5f, at.y - px * 0.5f}, {px, px}}, {}, sr->color,
                                 px / 90.f);
        }
        for (auto* bar : go.GetComponents<platform::Slider>()) {
            Vec2 at;
            float scale = 0;
            if (!bar->enabled() || !proj.Project(go.transform().position(), at, scale)) continue;
            // The height has a floor in pixels, so a distant bar stays visible while its width
            // keeps shrinking.
            float w = th.healthBarWidth * scale, h = std::max(th.healthBarHeight * scale, th.healthBarMinPixels);
            Rect r{{at.x - w * 0.5f, at.y - h * 0.5f}, {w, h}};
            painter_.PaintSprite(out, "", r, {}, ImageColorOf(go, "Background", {0.1f, 0.1f, 0.1f, 0.8f}), 1);
            Rect fill = r;
            // Only the width changes, so the fill stays anchored at the left edge: an 80 px bar at
            // 0.25 is filled for 20 px.
            fill.size.x *= std::clamp(bar->normalizedValue(), 0.f, 1.f);
            painter_.PaintSprite(out, "", fill, {}, ImageColorOf(go, "Fill", {0.2f, 0.9f, 0.3f, 1}), 1);
        }
        for (const auto& child : go.children()) walk(*child);
    };
    for (GameObject* root : platform::World::Current().AllRoots()) walk(*root);

    // Counts over the crowd and the enemy groups: numbers the game keeps but does not write out.
    TextParams count;
    count.fontStyle = platform::FontStyle::Bold;
    auto& world = platform::World::Current();
    if (auto* crowd = world.FindObjectOfType<CharacterNumberControl>(); crowd && crowd->SoldierCount() > 0) {
        count.text = std::to_string(crowd->SoldierCount());
        count.color = th.crowdCount.color;
        label(count, crowd->transform().position() + Vec3{0, th.crowdCount.height, 0},
              th.crowdCount.fontSize * th.worldUnitsPerFontSize, th.crowdCount.back);
    }
    auto enemyCount = [&](const GameObject& go, int n) {
        if (n <= 0) return;
        count.text = std::to_string(n);
        count.color = th.enemyCount.color;
        label(count, go.transform().position() + Vec3{0, th.enemyCount.height, 0},
              th.enemyCount.fontSize * th.worldUnitsPerFontSize, th.enemyCount.back);
    };
    for (auto* g : world.FindObjectsOfType<GroupEnemyRun>())
        enemyCount(g->gameObject(), g->transform().childCount());
    for (auto* g : world.FindObjectsOfType<TrapEnemyRange>()) {
        // Counts entries that still exist and are active, while the groups above go by their
        // transform's child count.
        int alive = 0;
        for (const auto& e : g->lst_enemy)
            if (e && e->activeInHierarchy()) ++alive;
        enemyCount(g->gameObject(), alive);
    }
}

}  // namespace clientui
