#pragma once
// Turns the widget models of every shown canvas into a DrawList: images (plain, nine-sliced,
// filled, aspect-kept), texts in the current language, sliders, toggles and drop-downs, with the
// canvases' sort order, canvas-group alpha, rect masks, the objects' scale and z rotation (popups
// scaling in, the multiplier needle), a pressed look for the button under a finger and a dimmed
// look for one that cannot be pressed. 3D models placed under a widget (objects without a
// rectangle, as the new-hero card's hero) stand on the screen in their place of the drawing order:
// the widget's pivot is their origin and one canvas unit of their transform is one unit of the
// layout, so they scale and move with the widget. It reads the models only; drawing is the
// backend's job.
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/ui/draw/Affine.h"
#include "client/ui/draw/DrawList.h"
#include "client/ui/draw/UiLook.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class GameObject;
class Graphic;
class Image;
class Text;
class Slider;
class Toggle;
class Dropdown;
class Visual;
}  // namespace platform

namespace clientui {

// A text to draw: the fields of a Text widget (and of its Outline, when it has one), so labels
// that are not widgets (world-space numbers, the drop-down's rows) are drawn the same way.
struct TextParams {
    std::string text;
    float fontSize = 32;  // canvas units
    platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter;
    platform::FontStyle fontStyle = platform::FontStyle::Normal;
    platform::Color color = platform::Color::White();
    float lineSpacing = 1;
    bool wrap = true, truncate = true, bestFit = false;
    float minSize = 10;
    bool hasOutline = false;  // an Outline component overrides the type scale's outline
    platform::Color outlineColor;
    float outlineDistance = 0;

    static TextParams Of(const platform::Text& text);
};

// Where a text was drawn, for tests and tools that check what a player reads.
struct TextRecord {
    const platform::Text* text = nullptr;
    platform::Rect box;   // the widget's rectangle on the screen
    platform::Rect ink;   // bounds of its glyph quads
    platform::Rect clip;  // what the glyphs were cut to
    float fontSize = 0;   // after best fit, screen pixels
    int missingGlyphs = 0;
    bool truncated = false;
};

class WidgetPainter {
  public:
    explicit WidgetPainter(UiLook& look) : look_(look) {}

    // Paints every shown canvas of the current World into `out` (cleared first); `underlay`, when
    // given, paints first (the world-space labels, which every screen covers).
    void Paint(DrawList& out, const std::function<void(DrawList&)>& underlay = {});

    // Draws one text with the theme's look; used for the world-space labels too. `box` is the
    // unrotated rectangle in screen pixels (a zero size lays the text around its corner).
    TextRecord PaintText(DrawList& out, const TextParams& text, platform::Rect box, const Affine& xf,
                         float pixelsPerUnit, float alpha, float outlinePx = -1);
    void PaintSprite(DrawList& out, const std::string& sprite, platform::Rect r, const Affine& xf,
                     platform::Color color, float pixelsPerUnit);

    const std::vector<TextRecord>& texts() const { return texts_; }
    UiLook& look() { return look_; }

  private:
    struct State {
        platform::LayoutFrame frame;
        Affine xf;
        platform::Rect clip;
        float alpha = 1;
        int sortingOrder = 0;
        bool pressed = false;
        platform::Vec2 pivot;     // the frame's pivot on the screen
        bool inModel = false;     // below a widget, in an object without a rectangle
        platform::Mat4 toScreen;  // inModel: the object's local space to screen pixels
    };
    struct Entry {
        const platform::Component* item;
        State state;
        bool overlay;  // drawn after everything of its canvas order (an open drop-down list)
    };

    void Walk(const platform::GameObject& go, State state, bool inCanvas);
    void Emit(DrawList& out, const Entry& e);
    void PaintImage(DrawList& out, const platform::Image& image, const State& s);
    void PaintSlider(DrawList& out, const platform::Slider& slider, const State& s);
    void PaintToggle(DrawList& out, const platform::Toggle& toggle, const State& s);
    void PaintDropdown(DrawList& out, const platform::Dropdown& dropdown, const State& s, bool list);
    void PaintModel(DrawList& out, const platform::Visual& visual, const State& s);
    void Quad(DrawList& out, platform::Rect r, platform::Rect uv, const Affine& xf, const QuadStyle& style);

    UiLook& look_;
    std::vector<Entry> entries_;
    std::vector<TextRecord> texts_;
    std::unordered_set<const platform::GameObject*> pressed_;
    std::unordered_set<const platform::Graphic*> hidden_;
    std::string language_;
};

}  // namespace clientui
