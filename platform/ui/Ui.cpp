/*
 * Finds widgets by path, lists the graphics on show and taps controls through a hit test.
 * CanvasTops picks the outermost canvases and Walk descends from them, carrying frame, sort order,
 * alpha and blocking down to a sink. The sink's list is then sorted stably by sort order, so tree
 * order settles ties. Pointer input and TryClick both go through CollectUnder and TapReceiver,
 * which makes them agree on what lies on top. Several lists are static buffers reused between
 * calls, so these functions must not be run from two threads at once.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/engine/Layers.h"
#include "platform/engine/World.h"
#include "platform/input/UiRaycast.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

namespace platform::Ui {

int Layer() {
    int layer = LayerMask::NameToLayer("UI");
    return layer >= 0 ? layer : 0;
}

GameObject* CreateObject(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->SetLayer(Layer());
    go->AddComponent<RectTransform>();
    return go;
}

GameObject* Find(std::string_view path) {
    if (path.empty()) return nullptr;
    std::string_view head = path, rest;
    // Only the first slash splits: "Canvas/Popup/Button" gives head "Canvas" and rest
    // "Popup/Button", which the root's Transform resolves. A path ending right after the first
    // slash names the root itself.
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    // Several roots may share a name (a canvas kept from the loading scene); try each.
    for (GameObject* root : World::Current().AllRoots()) {
        if (root->name() != head) continue;
        if (rest.empty()) return root;
        if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
    }
    return nullptr;
}

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const GameObject* g = go.parent(); g; g = g->parent()) path = g->name() + "/" + path;
    return path;
}

bool IsShown(const GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    bool underCanvas = false, disabled = false;
    // One disabled canvas anywhere on the way up hides the object, so the climb stops there.
    for (const GameObject* g = &go; g && !disabled; g = g->parent())
        g->ForEachComponent<Canvas>([&](const Canvas& c) {
            disabled = disabled || !c.enabled();
            underCanvas = true;
        });
    return underCanvas && !disabled;
}

const char* ToString(ClickResult r) {
    switch (r) {
        case ClickResult::Pressed:
            return "pressed";
        case ClickResult::NotFound:
            return "not found";
        case ClickResult::NotClickable:
            return "not clickable";
        case ClickResult::Hidden:
            return "hidden";
        case ClickResult::NotInteractable:
            return "not interactable";
        case ClickResult::Blocked:
            return "blocked";
    }
    return "?";
}

namespace {

// Passed down by value: what a nested canvas or group changes reaches its own subtree and not its
// siblings.
struct WalkState {
    LayoutFrame frame;
    int sortingOrder = 0;
    float alpha = 1;
    bool blocks = true;
};

template <class Sink>
void Walk(GameObject& go, WalkState state, bool inCanvas, Sink& sink) {
    if (!go.activeInHierarchy()) return;
    // One look at the components (this runs for every widget of a shown screen while a finger is
    // down): the canvases decide, the groups fade and lock, the graphics draw, in that order.
    Canvas* first = nullptr;
    bool disabled = false, overrides = false;
    int overrideOrder = 0;
    float alpha = state.alpha;
    bool blocks = state.blocks;
    constexpr size_t kFew = 4;
    Graphic* graphics[kFew];
    size_t graphicCount = 0;
    bool manyGraphics = false;
    for (auto& owned : go.components()) {
        Component* c = owned.get();
        if (c->isDestroyed()) continue;
        if (auto* canvas = ComponentCast<Canvas>(c)) {
            if (!first) first = canvas;
            disabled = disabled || !canvas->enabled();
            if (canvas->overrideSorting) {
                // With several overriding canvases on one object, the last in component order sets
                // the sort order.
                overrides = true;
                overrideOrder = canvas->sortingOrder;
            }
        } else if (auto* g = ComponentCast<CanvasGroup>(c)) {
            if (!g->enabled()) continue;
            // Drops what was inherited before applying this group's own values. Under a parent
            // group at alpha 0.5, a group at 0.5 yields 0.25, but 0.5 when it ignores its parents.
            if (g->ignoreParentGroups) {
                alpha = 1;
                blocks = true;
            }
            alpha *= std::clamp(g->alpha, 0.f, 1.f);
            blocks = blocks && g->blocksRaycasts;
        } else if (auto* graphic = ComponentCast<Graphic>(c)) {
            if (graphicCount < kFew)
                graphics[graphicCount++] = graphic;
            else
                manyGraphics = true;
        }
    }
    // Leaves the whole subtree out, nested canvases included, in line with IsShown.
    if (disabled) return;
    if (!inCanvas) {
        if (!first) {
            for (auto& child : go.children()) Walk(*child, state, false, sink);
            return;
        }
        // The outermost canvas covers the screen whatever its RectTransform holds, as in
        // RectTransform's own layout; the two must agree or taps would miss what screenRect
        // reports.
        state.frame = LayoutFrame::Screen(first->scaleFactor());
        state.sortingOrder = first->sortingOrder;
    } else {
        // A nested canvas is placed like any other child and keeps the inherited sort order unless
        // it overrides sorting.
        state.frame = LayoutFrame::Child(state.frame, go);
        if (overrides) state.sortingOrder = overrideOrder;
    }
    state.alpha = alpha;
    state.blocks = blocks;
    auto draw = [&](Graphic& g) {
        if (!g.enabled()) return;
        WidgetHit hit{&g, &go, state.frame.screen, state.sortingOrder, go.layer(), state.alpha};
        sink(hit, state.blocks && g.raycastTarget);
    };
    // The fixed array spares a second pass over the components in the usual case; a fifth graphic
    // overflows it, and then all are visited again.
    if (manyGraphics)
        go.ForEachComponent<Graphic>(draw);
    else
        for (size_t i = 0; i < graphicCount; ++i) draw(*graphics[i]);
    // Children follow their parent's graphics, so at equal sort order they are drawn over it and
    // are hit first.
    for (auto& child : go.children()) Walk(*child, state, true, sink);
}

bool HasCanvas(const GameObject& go) {
    bool found = false;
    go.ForEachComponent<Canvas>([&](Canvas&) { found = true; });
    return found;
}

// Stable by hand: std::stable_sort takes a scratch buffer, and these lists are sorted every frame
// a finger is down. They are short and nearly sorted (a few canvases), so insertion costs about
// one pass.
template <class T, class Less>
void StableSort(std::vector<T>& list, Less less) {
    for (size_t i = 1; i < list.size(); ++i) {
        T item = list[i];
        size_t j = i;
        // Moves an item only past strictly greater ones, which keeps equal items in order. For
        // orders 0, 5, 0 the last 0 passes the 5 and stops behind the first 0.
        for (; j > 0 && less(item, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = item;
    }
}

template <class T, class OrderOf>
void SortByOrder(std::vector<T>& list, OrderOf order) {
    StableSort(list, [&](const T& a, const T& b) { return order(a) < order(b); });
}

// Within one tree: whether a walk meets `a` before `b` (neither holds the other).
bool WalkedBefore(const GameObject* a, const GameObject* b) {
    auto depth = [](const GameObject* g) {
        int d = 0;
        for (; g->parent(); g = g->parent()) ++d;
        return d;
    };
    // Lifts the deeper object to the other's depth, then climbs both in step until they share a
    // parent, where sibling order decides. For a at root/child 0/child 3 and b at root/child 2, a
    // is lifted to child 0, and 0 < 2 puts it first.
    int da = depth(a), db = depth(b);
    for (; db > da; --db) b = b->parent();
    for (; da > db; --da) a = a->parent();
    if (a == b) return false;
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
}

// The outermost canvases of the current world's walked scenes, in the order a walk from the
// roots meets them. Widgets live only below canvases, so the widget walk starts there and never
// visits the rest of the world (a crowd of thousands).
const std::vector<GameObject*>& CanvasTops() {
    struct Top {
        GameObject* go;
        const GameObject* root;
        int rank;
    };
    // The returned list is this static buffer, valid only until the next call.
    static std::vector<Top> found;
    static std::vector<GameObject*> tops;
    found.clear();
    tops.clear();
    const World& world = World::Current();
    for (const Ref<Canvas>& ref : Canvas::Woken()) {
        Canvas* c = ref.Get();
        if (!c || c->isDestroyed() || &c->gameObject().world() != &world) continue;
        GameObject* top = &c->gameObject();
        const GameObject* root = top;
        bool nested = false;
        for (const GameObject* g = top->parent(); g; g = g->parent()) {
            nested = nested || HasCanvas(*g);
            root = g;
        }
        // An object carrying two canvases turns up twice among the woken ones but must be walked
        // once, or its widgets would be listed double.
        bool seen = false;
        for (const Top& t : found) seen = seen || t.go == top;
        if (!nested && !seen) found.push_back({top, root, -1});
    }
    if (found.empty()) return tops;
    int rank = 0;
    // Ranks follow the order in which the world yields its roots. A top whose root is not yielded
    // keeps rank -1 and is erased below.
    world.ForEachRoot([&](GameObject& root) {
        for (Top& t : found)
            if (t.root == &root) t.rank = rank;
        ++rank;
    });
    std::erase_if(found, [](const Top& t) { return t.rank < 0; });  // in a scene the walk skips
    StableSort(found, [](const Top& a, const Top& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return WalkedBefore(a.go, b.go);
    });
    for (const Top& t : found) tops.push_back(t.go);
    return tops;
}

template <class Sink>
void WalkWorld(Sink& sink) {
    // Loops over CanvasTops' static list, so a sink must not start another walk: that would clear
    // the list under this loop.
    for (GameObject* top : CanvasTops()) Walk(*top, WalkState{}, false, sink);
}


// The tappable widgets under a point (every one without a point) into `out`, topmost first.
void CollectUnder(const Vec2* screenPoint, std::vector<WidgetHit>& out) {
    static std::vector<WidgetHit> drawn;  // kept between calls: a finger held down hit-tests every frame
    drawn.clear();
    // Only what can answer is kept: sorting a stable subset gives the subset of the sorted whole.
    auto sink = [&](const WidgetHit& hit, bool tappable) {
        if (tappable && (!screenPoint || hit.screenRect.Contains(*screenPoint))) drawn.push_back(hit);
    };
    WalkWorld(sink);
    SortByOrder(drawn, [](const WidgetHit& h) { return h.sortingOrder; });
    // Reversing back-to-front order puts the topmost first; among equal sort orders, the widget
    // drawn last leads.
    out.assign(drawn.rbegin(), drawn.rend());
}

}  // namespace

std::vector<WidgetHit> VisibleGraphics() {
    std::vector<WidgetHit> out;
    VisibleGraphics(out);
    return out;
}

void VisibleGraphics(std::vector<WidgetHit>& out) {
    out.clear();
    auto sink = [&](const WidgetHit& hit, bool) { out.push_back(hit); };
    WalkWorld(sink);
    SortByOrder(out, [](const WidgetHit& h) { return h.sortingOrder; });
}

std::vector<WidgetHit> WidgetsUnder(Vec2 screenPoint) {
    std::vector<WidgetHit> out;
    CollectUnder(&screenPoint, out);
    return out;
}

void TapTargets(std::vector<WidgetHit>& out) {
    CollectUnder(nullptr, out);
}

const WidgetHit* TopAt(const std::vector<WidgetHit>& targets, Vec2 screenPoint) {
    // The first match is the topmost only because the list is already in that order; a list from
    // VisibleGraphics would give the bottom one.
    for (const WidgetHit& h : targets)
        if (h.screenRect.Contains(screenPoint)) return &h;
    return nullptr;
}

GameObject* TapReceiver(const GameObject& hit) {
    for (const GameObject* g = &hit; g; g = g->parent()) {
        GameObject* receiver = nullptr;
        g->ForEachComponent<Selectable>([&](Selectable& s) {
            // Tests enabled and active but not interactable: a locked button still receives the
            // tap, so it does not pass on to a control further up.
            if (!receiver && s.isActiveAndEnabled()) receiver = &s.gameObject();
        });
        if (receiver) return receiver;
    }
    return nullptr;
}

void RegisterWithInput() {
    // The static initializer runs on the first call only, so the raycaster is added once however
    // many canvases wake.
    static const int id = UiRaycast::Add([](Vec2 point, std::vector<UiRaycastResult>& out) {
        static std::vector<WidgetHit> hits;
        CollectUnder(&point, hits);
        for (const WidgetHit& h : hits) {
            UiRaycastResult r;
            r.gameObject = h.gameObject;
            r.handler = TapReceiver(*h.gameObject);
            r.sortingOrder = h.sortingOrder;
            r.layer = h.layer;
            out.push_back(r);
        }
    });
    (void)id;
}

// The checks run from lookup to hit test and the first failure names the result, so a hidden and
// locked button reports Hidden.
ClickResult TryClick(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) return ClickResult::NotFound;
    Selectable* control = nullptr;
    for (Selectable* s : go->GetComponents<Selectable>())
        if (s->enabled()) {
            control = s;
            break;
        }
    if (!control) return ClickResult::NotClickable;
    if (!IsShown(*go)) return ClickResult::Hidden;
    if (!control->IsInteractable()) return ClickResult::NotInteractable;

    // Clipping to the screen keeps the tap point reachable: a button spanning x -100..100 is
    // tapped at 50, not at its own centre 0. Only the frame's pixel rectangle is used, so scale 1
    // is as good as any.
    Rect visible = RectTransform::ScreenRectOf(*go).Intersection(LayoutFrame::Screen(1).screen);
    if (visible.Empty()) return ClickResult::Hidden;
    auto hits = WidgetsUnder(visible.center());
    // A hit on the button's label counts, since TapReceiver climbs from it to the button. No hit
    // at all also reports Blocked, as when the control has no raycast target at that point.
    if (hits.empty() || TapReceiver(*hits.front().gameObject) != go) return ClickResult::Blocked;
    // Listeners run inside Press and may destroy the control, so nothing here touches it
    // afterwards. A control that keeps the default Press, such as a slider, ends as NotClickable.
    return control->Press() ? ClickResult::Pressed : ClickResult::NotClickable;
}

}  // namespace platform::Ui
