/*
 * Works out a widget's place in the UI by walking from an object up through its parents: which
 * canvas it belongs to, at what scale and order it draws, and how the canvas groups above it
 * combine. These answers are not cached, so they follow the current hierarchy and fields. Awake
 * and OnDestroy maintain one shared list of canvases, which Woken hands out.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Ui.h"

namespace platform {

namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
}  // namespace

void Canvas::Awake() {
    Ui::RegisterWithInput();
    Registry().emplace_back(this);
}

void Canvas::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

const std::vector<Ref<Canvas>>& Canvas::Woken() {
    // Canvases of a world torn down without destroying its objects one by one read empty here.
    std::erase_if(Registry(), [](const Ref<Canvas>& c) { return !c; });
    return Registry();
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = nullptr;
    // No early return: each canvas met replaces the last, so the outermost one is left.
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (!root->scaleWithScreenSize) return 1;
    Vec2 ref = root->referenceResolution;
    float w = static_cast<float>(Device::ScreenWidth());
    float h = static_cast<float>(Device::ScreenHeight());
    // Written as a negation so that NaN also falls back to 1; the logarithms below need positive
    // ratios.
    if (!(ref.x > 0 && ref.y > 0 && w > 0 && h > 0)) return 1;
    float m = std::isfinite(root->matchWidthOrHeight) ? Mathf::Clamp01(root->matchWidthOrHeight) : 0.f;
    // Blending in log space keeps the factor symmetric for screens wider and taller than the reference.
    float logW = std::log2(w / ref.x);
    float logH = std::log2(h / ref.y);
    // With a 1440 x 1280 screen, a 720 x 1280 reference and m = 0.5, logW is 1 and logH is 0,
    // giving 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

int Canvas::renderOrder() const {
    const Canvas* last = this;
    for (const GameObject* g = &gameObject(); g; g = g->parent()) {
        const Canvas* c = g->GetComponent<Canvas>();
        if (!c) continue;
        // The nearest override wins, even one on a parent: a plain canvas below an overriding one
        // with order 5 gets 5.
        if (c->overrideSorting) return c->sortingOrder;
        last = c;
    }
    return last->sortingOrder;
}

Canvas* Canvas::Of(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
// Walks the enabled groups from `go` upwards until one ignores its parents; `visit` returns false to stop.
template <class Visit>
void ForEachGroup(const GameObject& go, Visit visit) {
    for (const GameObject* g = &go; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Noted rather than acted on at once, so other groups on the same object still count.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    // The assignment is also the return value: the first group that says no ends the walk with ok
    // false.
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace platform
