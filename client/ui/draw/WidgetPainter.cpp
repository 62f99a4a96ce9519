/*
 * Turns the live widget tree into a draw list once per frame. Paint resets the per-frame sets and
 * notes the held controls, then Walk descends the tree with a State passed by value, so clip,
 * alpha and transform reach children but not siblings. Walk only collects entries; they are sorted
 * once the tree is complete, because a sorting order can lift a widget above other branches. Emit
 * then paints each entry by its type, as quads for widgets and as shapes for models.
 */
#include "client/ui/draw/WidgetPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/locale/Localization.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Ui.h"

namespace clientui {

using platform::Color;
using platform::GameObject;
using platform::Rect;
using platform::Vec2;

namespace {

Rect Inflate(Rect r, float by) {
    return {{r.min.x - by, r.min.y - by}, {r.size.x + 2 * by, r.size.y + 2 * by}};
}

// Upright box around the four mapped corners. For a tilted rectangle it is larger than the shape,
// so a clip made from it lets a little more through at the corners.
Rect BoundsOf(const Affine& xf, Rect r) {
    Vec2 p[4] = {xf(r.min), xf({r.max().x, r.min.y}), xf(r.max()), xf({r.min.x, r.max().y})};
    Vec2 lo = p[0], hi = p[0];
    for (Vec2 q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return {lo, hi - lo};
}

Color Scaled(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// Moves the colour towards its grey by `desaturate`, then multiplies by `darken`. Pure red with
// 0.5 and 0.8 has grey 0.3, so red becomes 0.65 * 0.8 = 0.52 and green and blue 0.15 * 0.8 = 0.12.
Color Dimmed(Color c, float desaturate, float darken) {
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto mix = [&](float v) { return (v + (grey - v) * desaturate) * darken; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

// Where a frame's pivot lies on the screen (a mirrored rectangle has it on the other side).
Vec2 PivotOf(const platform::LayoutFrame& f, const GameObject& go) {
    const auto* rt = go.GetComponent<platform::RectTransform>();
    if (!rt) return f.screen.center();
    const platform::Vec3 s = go.transform().localScale();
    const Vec2 p{s.x < 0 ? 1 - rt->pivot.x : rt->pivot.x, s.y < 0 ? 1 - rt->pivot.y : rt->pivot.y};
    return {f.screen.min.x + f.screen.size.x * p.x, f.screen.min.y + f.screen.size.y * p.y};
}

// The space of a model standing on a widget: origin at the widget's pivot, canvas units scaled to
// screen pixels (depth too), then the widget's rotations and press.
platform::Mat4 ModelBase(const Affine& xf, Vec2 pivot, Vec2 pixelsPerUnit) {
    // The matrix is filled column by column: elements 0, 1 and 4, 5 take the turning part of the
    // map, 12 and 13 its translation.
    platform::Mat4 m;
    m.m[0] = xf.a;
    m.m[1] = xf.b;
    m.m[4] = xf.c;
    m.m[5] = xf.d;
    m.m[12] = xf.tx;
    m.m[13] = xf.ty;
    const float depth = 0.5f * (pixelsPerUnit.x + pixelsPerUnit.y);
    return m * platform::Mat4::TRS({pivot.x, pivot.y, 0}, {}, {pixelsPerUnit.x, pixelsPerUnit.y, depth});
}

}  // namespace

void WidgetPainter::Quad(DrawList& out, Rect r, Rect uv, const Affine& xf, const QuadStyle& style) {
    // Empty or inverted rectangles draw nothing, so the nine-slice code can pass a middle squeezed
    // to zero without testing for it.
    if (r.size.x <= 0 || r.size.y <= 0) return;
    Vec2 c[4] = {xf(r.min), xf({r.max().x, r.min.y}), xf(r.max()), xf({r.min.x, r.max().y})};
    // Texel rows run from the top of the atlas: the quad's lower edge takes the larger v.
    Vec2 t[4] = {{uv.min.x, uv.max().y}, uv.max(), {uv.max().x, uv.min.y}, uv.min};
    out.AddQuad(c, t, style);
}

void WidgetPainter::PaintSprite(DrawList& out, const std::string& sprite, Rect r, const Affine& xf, Color color,
                                float pixelsPerUnit) {
    const SpriteInfo& s = sprite.empty() ? look_.art.White() : look_.art.Find(sprite);
    QuadStyle style;
    style.color = color;
    Rect uv{{static_cast<float>(s.x), static_cast<float>(s.y)}, {static_cast<float>(s.w), static_cast<float>(s.h)}};
    if (s.slice <= 0) {
        Quad(out, r, uv, xf, style);
        return;
    }
    // Nine slices: the border keeps its drawn size (at most half the rectangle), the middle stretches.
    float border = s.slice * pixelsPerUnit;
    float bx = std::min(border, r.size.x * 0.5f), by = std::min(border, r.size.y * 0.5f);
    // The texel border shrinks with the drawn one, so a narrow sprite has its border cut instead
    // of squashed. With slice 20, scale 2 and a width of 60, border is 40, bx is 30 and tx is 20 *
    // 30 / 40 = 15.
    float tx = s.slice * (bx / border), ty = s.slice * (by / border);
    float xs[4] = {r.min.x, r.min.x + bx, r.max().x - bx, r.max().x};
    float ys[4] = {r.min.y, r.min.y + by, r.max().y - by, r.max().y};
    // Texel columns left to right; rows from the sprite's bottom (larger v) to its top.
    float us[4] = {uv.min.x, uv.min.x + tx, uv.max().x - tx, uv.max().x};
    float vs[4] = {uv.max().y, uv.max().y - ty, uv.min.y + ty, uv.min.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // vs falls as j grows, so the smaller v of the cell is vs[j + 1]; Quad puts the larger
            // v back at the lower edge.
            Rect cuv{{us[i], vs[j + 1]}, {us[i + 1] - us[i], vs[j] - vs[j + 1]}};
            Quad(out, cell, cuv, xf, style);
        }
}

// Visits a parent before its children, so entries_ starts out in back-to-front order. An inactive
// object, a disabled canvas or an alpha of zero ends the whole branch. While inCanvas is false,
// objects are only searched for a canvas and add no entries.
void WidgetPainter::Walk(const GameObject& go, State state, bool inCanvas) {
    if (!go.activeInHierarchy()) return;
    auto canvases = go.GetComponents<platform::Canvas>();
    for (auto* c : canvases)
        if (!c->enabled()) return;
    if (!inCanvas) {
        if (canvases.empty()) {
            for (const auto& child : go.children()) Walk(*child, state, false);
            return;
        }
        // The first canvas on a branch sets frame and clip from the full screen. Canvases nested
        // in it take their frame from the parent like other children and can only change the
        // sorting order.
        state.frame = platform::LayoutFrame::Screen(canvases.front()->scaleFactor());
        state.clip = state.frame.screen;
        state.sortingOrder = canvases.front()->sortingOrder;
        state.pivot = PivotOf(state.frame, go);
    } else {
        state.frame = platform::LayoutFrame::Child(state.frame, go);
        for (auto* c : canvases)
            if (c->overrideSorting) state.sortingOrder = c->sortingOrder;
        if (go.GetComponent<platform::RectTransform>()) {
            state.pivot = PivotOf(state.frame, go);
            state.inModel = false;
        } else {
            // A 3D object: its whole transform counts, from the pivot of the widget it stands on.
            if (!state.inModel) state.toScreen = ModelBase(state.xf, state.pivot, state.frame.pixelsPerUnit);
            // Deeper 3D objects keep the base and multiply their own transform onto it. A
            // RectTransform further down clears the flag, so a model below that one starts afresh
            // from the nearer widget.
            state.inModel = true;
            const platform::Transform& t = go.transform();
            state.toScreen = state.toScreen * platform::Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        }
    }
    const Rect r = state.frame.screen;
    if (go.GetComponent<platform::RectTransform>()) {
        // The frame is an upright rectangle, so rotation is carried in xf alone. Angles within
        // 0.001 of 0 or 360 count as none, which leaves xf untouched for unrotated widgets.
        if (float z = go.transform().localEulerAngles().z; std::fabs(z) > 1e-3f && std::fabs(z - 360.f) > 1e-3f)
            state.xf = state.xf * Affine::RotationAbout(
                                      r.min + Vec2{r.size.x * go.GetComponent<platform::RectTransform>()->pivot.x,
                                                   r.size.y * go.GetComponent<platform::RectTransform>()->pivot.y},
                                      z);
    }
    // The flag passes to the children, which shrink and darken with the control; testing it here
    // keeps a held control inside another from shrinking twice.
    if (pressed_.count(&go) && !state.pressed) {
        state.pressed = true;
        float k = look_.theme.pressedScale;
        Vec2 c = r.center();
        // Scales about the centre: x' = k x + c (1 - k) leaves c in place. With k = 0.9 and c =
        // 100, x = 200 moves to 190.
        state.xf = state.xf * Affine{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
    }
    for (auto* g : go.GetComponents<platform::CanvasGroup>()) {
        if (!g->enabled()) continue;
        // The reset must come before the multiplication: under a parent at 0.5, a group of 0.8
        // gives 0.4, or 0.8 if it ignores its parents.
        if (g->ignoreParentGroups) state.alpha = 1;
        state.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    }
    if (state.alpha <= 0) return;
    if (go.GetComponent<platform::RectMask2D>() && go.GetComponent<platform::RectMask2D>()->enabled())
        state.clip = state.clip.Intersection(BoundsOf(state.xf, r));

    // Runs before the graphics below and before the children are walked, so the mark of a
    // switched-off toggle is already in hidden_ when it is reached on this object or under it.
    for (auto* t : go.GetComponents<platform::Toggle>())
        if (t->enabled() && t->graphic && !t->isOn()) hidden_.insert(t->graphic.Get());
    bool hasGraphic = false;
    for (auto* g : go.GetComponents<platform::Graphic>()) {
        if (!g->enabled()) continue;
        // Counts a hidden graphic too, so a toggle whose own mark is switched off does not get the
        // theme's look in its place.
        hasGraphic = true;
        if (!hidden_.count(g)) entries_.push_back({g, state, false});
    }
    // Controls without a picture of their own get the theme's look.
    if (!hasGraphic) {
        for (auto* s : go.GetComponents<platform::Slider>())
            if (s->enabled()) entries_.push_back({s, state, false});
        for (auto* t : go.GetComponents<platform::Toggle>())
            if (t->enabled()) entries_.push_back({t, state, false});
    }
    // inModel is set only for objects without a RectTransform, and toScreen was updated for this
    // very object above, so the entry holds a ready matrix.
    if (state.inModel)
        for (auto* v : go.GetComponents<platform::Visual>())
            if (v->enabled()) entries_.push_back({v, state, false});
    for (auto* d : go.GetComponents<platform::Dropdown>())
        if (d->enabled()) {
            if (!hasGraphic) entries_.push_back({d, state, false});
            // The open list is an entry of its own, added even when the control has a picture, so
            // that sorting can move it above its neighbours.
            if (d->isExpanded()) entries_.push_back({d, state, true});
        }
    for (const auto& child : go.children()) Walk(*child, state, true);
}

void WidgetPainter::Paint(DrawList& out, const std::function<void(DrawList&)>& underlay) {
    Rect screen = platform::LayoutFrame::Screen(1).screen;
    out.Clear(screen);
    entries_.clear();
    texts_.clear();
    hidden_.clear();
    pressed_.clear();
    language_ = platform::Localization::Shared().CurrentLanguage();
    // Without a world the list stays empty, and the text records of the last frame are already
    // gone.
    if (!platform::World::HasCurrent()) return;
    // The control a finger holds down looks pressed.
    for (const platform::Touch& t : platform::World::Current().input().touches()) {
        if (t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled) continue;
        auto hits = platform::Ui::WidgetsUnder(t.position);
        if (hits.empty()) continue;
        // Only the first hit is asked for its receiver, so one finger holds down at most one
        // control.
        if (GameObject* receiver = platform::Ui::TapReceiver(*hits.front().gameObject)) pressed_.insert(receiver);
    }
    if (underlay) {
        underlay(out);
        // The underlay may have left its own clip set. Its quads come first in the list and so lie
        // beneath the widgets.
        out.SetClip(screen);
    }
    for (GameObject* root : platform::World::Current().AllRoots()) Walk(*root, State{}, false);
    // The sort must be stable, or children could fall behind their parents. Entries A, open list L
    // and B of order 0, then C of order 1, come out as A, B, L, C: a list covers its own sorting
    // order but not a higher one.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.state.sortingOrder != b.state.sortingOrder) return a.state.sortingOrder < b.state.sortingOrder;
        return !a.overlay && b.overlay;
    });
    for (const Entry& e : entries_) Emit(out, e);
}

void WidgetPainter::Emit(DrawList& out, const Entry& e) {
    out.SetClip(e.state.clip);
    if (e.overlay) {
        // Walk sets overlay for dropdowns only, which is why a static_cast will do. This test must
        // stay first, since the same dropdown without the flag is drawn further down as the closed
        // control.
        PaintDropdown(out, *static_cast<const platform::Dropdown*>(e.item), e.state, true);
    } else if (auto* image = dynamic_cast<const platform::Image*>(e.item)) {
        PaintImage(out, *image, e.state);
    } else if (auto* text = dynamic_cast<const platform::Text*>(e.item)) {
        TextRecord rec = PaintText(out, TextParams::Of(*text), e.state.frame.screen, e.state.xf,
                                   e.state.frame.pixelsPerUnit.y, e.state.alpha);
        rec.text = text;
        texts_.push_back(rec);
    } else if (auto* slider = dynamic_cast<const platform::Slider*>(e.item)) {
        PaintSlider(out, *slider, e.state);
    } else if (auto* toggle = dynamic_cast<const platform::Toggle*>(e.item)) {
        PaintToggle(out, *toggle, e.state);
    } else if (auto* dropdown = dynamic_cast<const platform::Dropdown*>(e.item)) {
        PaintDropdown(out, *dropdown, e.state, false);
    } else if (auto* visual = dynamic_cast<const platform::Visual*>(e.item)) {
        PaintModel(out, *visual, e.state);
    }
}

void WidgetPainter::PaintModel(DrawList& out, const platform::Visual& visual, const State& s) {
    // As in the 3D world: the renderer's material colours the shape, a disabled renderer hides it.
    Color color = visual.color;
    if (const auto* r = visual.gameObject().GetComponent<platform::Renderer>()) {
        if (!r->enabled()) return;
        if (platform::MaterialPtr m = r->sharedMaterial(); m && m->HasProperty("_Color")) color = m->color();
    }
    color = Scaled(color, s.alpha);
    if (color.a <= 0.004f) return;
    ScreenShape shape;
    shape.shape = visual.shape;
    // The right-hand factor acts first: the unit shape gets its size and centre, then goes through
    // the transforms of its objects to the screen.
    shape.toScreen = s.toScreen * platform::Mat4::TRS(visual.center, {}, visual.size);
    shape.color = color;
    out.AddShape(shape);
}

void WidgetPainter::PaintImage(DrawList& out, const platform::Image& image, const State& s) {
    Color color = Scaled(image.color, s.alpha);
    if (color.a <= 0) return;
    if (s.pressed) color = {color.r * look_.theme.pressedDarken, color.g * look_.theme.pressedDarken,
                            color.b * look_.theme.pressedDarken, color.a};
    if (auto* sel = image.gameObject().GetComponent<platform::Selectable>(); sel && !sel->IsInteractable())
        color = Dimmed(color, look_.theme.disabledDesaturate, look_.theme.disabledDarken);
    Rect r = s.frame.screen;
    const SpriteInfo* info = image.sprite.empty() ? nullptr : &look_.art.Find(image.sprite);
    if (image.preserveAspect && info && info->w > 0 && info->h > 0) {
        float aspect = static_cast<float>(info->w) / static_cast<float>(info->h);
        // Fits the sprite inside the box and centres it. A 200 by 100 sprite has aspect 2; in a
        // 300 by 300 box the ratio 1 is not above 2, so it is drawn 300 by 150.
        Vec2 size = r.size.x / r.size.y > aspect ? Vec2{r.size.y * aspect, r.size.y} : Vec2{r.size.x, r.size.x / aspect};
        r = {r.center() - size * 0.5f, size};
    }
    // A full image goes on to PaintSprite and keeps its nine slices, while a partly filled one is
    // a single quad without them.
    if (image.type == platform::Image::Type::Filled && image.fillAmount() < 1) {
        float f = image.fillAmount();
        if (f <= 0) return;
        // Only the shown share is drawn, its texture cut to match; radial fills are drawn as vertical ones.
        const SpriteInfo& sp = info ? *info : look_.art.White();
        bool horizontal = image.fillMethod == platform::Image::FillMethod::Horizontal;
        // Origin 1 fills from the right or the top, other values from the left or the bottom.
        bool fromEnd = image.fillOrigin == 1;
        Rect part = r, uv{{static_cast<float>(sp.x), static_cast<float>(sp.y)},
                          {static_cast<float>(sp.w), static_cast<float>(sp.h)}};
        if (horizontal) {
            part.size.x *= f;
            uv.size.x *= f;
            if (fromEnd) {
                part.min.x = r.max().x - part.size.x;
                uv.min.x = static_cast<float>(sp.x + sp.w) - uv.size.x;
            }
        } else {
            // Texel v runs downwards, so a fill from the bottom keeps the last rows and one from
            // the top the first. A sprite at y 100 with height 40, half filled from the bottom,
            // uses rows 120 to 140.
            part.size.y *= f;
            uv.size.y *= f;
            if (fromEnd)
                part.min.y = r.max().y - part.size.y;
            else
                uv.min.y = static_cast<float>(sp.y + sp.h) - uv.size.y;
        }
        QuadStyle style;
        style.color = color;
        Quad(out, part, uv, s.xf, style);
        return;
    }
    PaintSprite(out, image.sprite, r, s.xf, color, s.frame.pixelsPerUnit.y);
}

// Sizes and the outline distance stay in canvas units here; PaintText scales them to pixels.
TextParams TextParams::Of(const platform::Text& t) {
    TextParams s;
    s.text = t.text;
    s.fontSize = static_cast<float>(t.fontSize);
    s.alignment = t.alignment;
    s.fontStyle = t.fontStyle;
    s.color = t.color;
    s.lineSpacing = t.lineSpacing;
    s.wrap = t.horizontalOverflow == platform::HorizontalWrapMode::Wrap;
    s.truncate = t.verticalOverflow == platform::VerticalWrapMode::Truncate;
    s.bestFit = t.resizeTextForBestFit;
    s.minSize = static_cast<float>(t.resizeTextMinSize);
    if (auto* effect = t.gameObject().GetComponent<platform::Outline>(); effect && effect->enabled()) {
        s.hasOutline = true;
        s.outlineColor = effect->effectColor;
        s.outlineDistance = effect->effectDistance;
    }
    return s;
}

// Lays the text out in screen pixels, draws its glyphs and reports what came out. A negative
// outlinePx takes the theme's width and 0 asks for none, but an outline set on the text itself
// overrides both.
TextRecord WidgetPainter::PaintText(DrawList& out, const TextParams& text, Rect box, const Affine& xf,
                                    float pixelsPerUnit, float alpha, float outlinePx) {
    TextRecord rec;
    rec.box = box;
    Color color = Scaled(text.color, alpha);
    if (text.text.empty() || color.a <= 0) return rec;
    // The style is chosen by the unscaled size, so a text keeps its look on screens of different
    // resolution.
    const TypeStyle& style = look_.theme.StyleFor(text.fontSize);
    std::string weight = text.fontStyle == platform::FontStyle::Bold ? "bold" : style.weight;
    const FontChain& chain = look_.text.Chain(weight, language_);

    TextRequest req;
    req.text = text.text;
    req.fontSize = text.fontSize * pixelsPerUnit;
    req.alignment = text.alignment;
    req.box = box.size;
    req.wrap = text.wrap;
    req.truncate = text.truncate;
    req.bestFit = text.bestFit;
    req.minSize = text.minSize * pixelsPerUnit;
    req.lineSpacing = text.lineSpacing;
    TextBlock block = LayoutText(chain, look_.text.atlas(), req);
    rec.fontSize = block.fontSize;
    rec.missingGlyphs = block.missingGlyphs;
    rec.truncated = block.truncated;

    Color outline = style.outlineColor;
    float width = outlinePx >= 0 ? outlinePx : style.outline * pixelsPerUnit;
    if (text.hasOutline) {
        outline = text.outlineColor;
        width = text.outlineDistance * pixelsPerUnit;
    }
    // The field holds at most kPadding base pixels of outline.
    float k = block.fontSize / GlyphAtlas::kBaseSize;
    width = std::min(width, GlyphAtlas::kPadding * k * 0.9f);
    QuadStyle qs;
    qs.mode = QuadMode::Glyph;
    qs.color = color;
    qs.outline = width > 0 ? Scaled(outline, alpha) : Color::Clear();
    qs.outlinePx = width;
    // At half the base size a screen pixel spans two base pixels, so the field changes twice as
    // fast per pixel. The lower bound on k prevents a division by zero.
    qs.pxUnit = GlyphAtlas::kPerPixel / 255.f / std::max(k, 1e-3f);

    Rect saved = out.clip();
    Rect clip = saved;
    // The margin leaves room for outlines at the edge of the box. Text that neither wraps nor
    // truncates may run past its box and keeps the clip it was given.
    if (req.wrap || req.truncate) clip = clip.Intersection(Inflate(BoundsOf(xf, box), width + 2));
    out.SetClip(clip);
    rec.clip = clip;
    bool first = true;
    Vec2 lo, hi;
    for (const LaidGlyph& g : block.glyphs) {
        Rect q{box.min + g.min, g.max - g.min};
        // uvMin belongs to the glyph's lower-left corner and has the larger v, so the two are
        // swapped to give Quad a rectangle of positive height.
        Rect uv{{g.uvMin.x, g.uvMax.y}, {g.uvMax.x - g.uvMin.x, g.uvMin.y - g.uvMax.y}};
        Quad(out, q, uv, xf, qs);
        Rect b = BoundsOf(xf, q);
        // Grows a box around the glyphs after rotation, without cutting it to the clip; `first`
        // keeps the default corners out of it.
        lo = first ? b.min : Vec2{std::min(lo.x, b.min.x), std::min(lo.y, b.min.y)};
        hi = first ? b.max() : Vec2{std::max(hi.x, b.max().x), std::max(hi.y, b.max().y)};
        first = false;
    }
    if (!first) rec.ink = {lo, hi - lo};
    out.SetClip(saved);
    return rec;
}

// The style is looked up by the object's name, so renaming a slider can change its look.
void WidgetPainter::PaintSlider(DrawList& out, const platform::Slider& slider, const State& s) {
    const SliderStyle& style = look_.theme.SliderFor(slider.gameObject().name());
    Rect r = s.frame.screen;
    float ppu = s.frame.pixelsPerUnit.y;
    PaintSprite(out, style.sprite, r, s.xf, Scaled(style.back, s.alpha), ppu);
    float t = std::clamp(slider.normalizedValue(), 0.f, 1.f);
    if (t <= 0) return;
    // At 2 pixels per unit and a height of 40 the inset is min(6, 8) = 6; on thin sliders the 20
    // percent limit leaves room for the fill.
    float inset = std::min(3.f * ppu, r.size.y * 0.2f);
    Rect inner = Inflate(r, -inset);
    // The left edge stays fixed, so the fill grows to the right.
    inner.size.x *= t;
    PaintSprite(out, style.sprite, inner, s.xf, Scaled(style.fill, s.alpha), ppu);
}

void WidgetPainter::PaintToggle(DrawList& out, const platform::Toggle& toggle, const State& s) {
    const Theme& th = look_.theme;
    Rect r = s.frame.screen;
    float ppu = s.frame.pixelsPerUnit.y;
    PaintSprite(out, "bar", r, s.xf, Scaled(toggle.isOn() ? th.toggleOn : th.toggleOff, s.alpha), ppu);
    // The knob takes 80 percent of the height. On a 100 by 50 toggle d is 40 and m is 5, so the
    // knob starts at x 5 when off and at 55 when on.
    float d = r.size.y * 0.8f;
    float m = (r.size.y - d) * 0.5f;
    Rect knob{{toggle.isOn() ? r.max().x - m - d : r.min.x + m, r.min.y + m}, {d, d}};
    PaintSprite(out, "bar", knob, s.xf, Scaled(Color::White(), s.alpha), ppu);
}

// Draws the closed control or, with `list`, only its open rows. The rows use the full screen as
// clip, so a mask around the control does not cut them; Emit sets the clip again for the next
// entry.
void WidgetPainter::PaintDropdown(DrawList& out, const platform::Dropdown& dropdown, const State& s, bool list) {
    const Theme& th = look_.theme;
    Rect r = s.frame.screen;
    float ppu = s.frame.pixelsPerUnit.y;
    TextParams label;
    // Divided by ppu because PaintText multiplies by it again. A control 60 pixels high at ppu 2
    // gives 30 * 0.45 = 13.5; one of 30 pixels would give 6.75 and is raised to 12.
    label.fontSize = std::max(12.f, r.size.y / ppu * 0.45f);
    label.color = th.dropdownText;
    if (!list) {
        PaintSprite(out, "bar", r, s.xf, Scaled(th.dropdownBack, s.alpha), ppu);
        label.text = "\xE2\x96\xBC";  // a down-pointing triangle
        label.alignment = platform::TextAnchor::MiddleRight;
        PaintText(out, label, Inflate(r, -8 * ppu), s.xf, ppu, s.alpha, 0);
        return;
    }
    // The open list lies below the control, one row per option.
    out.SetClip(platform::LayoutFrame::Screen(1).screen);
    label.alignment = platform::TextAnchor::MiddleLeft;
    float row = r.size.y;
    for (size_t i = 0; i < dropdown.options.size(); ++i) {
        // Rows go down from the lower edge of the control. With that edge at y 500 and rows of 40,
        // option 0 spans 460 to 500 and option 1 420 to 460.
        Rect cell{{r.min.x, r.min.y - row * static_cast<float>(i + 1)}, {r.size.x, row}};
        bool chosen = static_cast<int>(i) == dropdown.value();
        PaintSprite(out, "", cell, s.xf, Scaled(chosen ? th.dropdownHighlight : th.dropdownBack, s.alpha), ppu);
        label.text = dropdown.options[i];
        PaintText(out, label, Inflate(cell, -10 * ppu), s.xf, ppu, s.alpha, 0);
    }
}

}  // namespace clientui
