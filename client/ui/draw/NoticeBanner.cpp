/*
 * Keeps one message and its age, and lays out its panel in a fixed 720 by 1280 space that Paint
 * scales to the real screen. Show restarts the clock; time, a press or Dismiss hides the panel.
 * TakePress and Paint both use Box, so the area that reacts is the one drawn.
 */
#include "client/ui/draw/NoticeBanner.h"

namespace clientui {

using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {
constexpr float kRefWidth = 720, kRefHeight = 1280;
constexpr float kMargin = 24, kTop = 150, kHeight = 330, kPad = 28;
}  // namespace

void NoticeBanner::Show(std::string title, std::string message) {
    title_ = std::move(title);
    message_ = std::move(message);
    // An empty message also hides a notice that was showing.
    shown_ = !message_.empty();
    age_ = 0;
}

void NoticeBanner::Advance(double seconds) {
    if (!shown_) return;
    age_ += seconds > 0 ? seconds : 0;
    if (age_ >= kShownSeconds) shown_ = false;
}

bool NoticeBanner::TakePress(Vec2 point) {
    if (!shown_ || !Box().Contains(point)) return false;
    shown_ = false;
    return true;
}

// The constants give a lower-left corner at (24, 800), since 1280 - 150 - 330 = 800, and a size of
// 672 by 330.
Rect NoticeBanner::Box() {
    // Below the coin bar and the settings button, so the top of the home screen stays readable.
    return {{kMargin, kRefHeight - kTop - kHeight}, {kRefWidth - 2 * kMargin, kHeight}};
}

void NoticeBanner::Paint(DrawList& out, WidgetPainter& painter, Rect screen) const {
    if (!shown_) return;
    // The height alone sets the scale for both axes, so the panel keeps its shape.
    const float k = screen.size.y / kRefHeight;
    auto scaled = [&](Rect r) {
        return Rect{{screen.min.x + r.min.x * k, screen.min.y + r.min.y * k}, {r.size.x * k, r.size.y * k}};
    };
    out.SetClip(screen);
    const Rect box = Box();
    const Affine none;
    // The panel the game's own notices are drawn on.
    painter.PaintSprite(out, "panel", scaled(box), none, Color::White(), k);

    TextParams title;
    title.text = title_;
    title.fontSize = 38;
    title.fontStyle = platform::FontStyle::Bold;
    title.color = Color{1, 0.93f, 0.55f, 1};
    title.wrap = false;
    title.bestFit = true;
    title.minSize = 20;
    const Rect titleBox{{box.min.x + kPad, box.max().y - kPad - 50}, {box.size.x - 2 * kPad, 50}};
    painter.PaintText(out, title, scaled(titleBox), none, k, 1);

    TextParams body;
    body.text = message_;
    body.fontSize = 24;
    body.alignment = platform::TextAnchor::UpperLeft;
    body.color = Color::White();
    body.bestFit = true;
    body.minSize = 14;
    // In reference pixels the hint spans y 822 to 858, the body 868 to 1042 and the title 1052 to
    // 1102, which leaves gaps of 10.
    const Rect bodyBox{{box.min.x + kPad, box.min.y + kPad + 40},
                       {box.size.x - 2 * kPad, box.size.y - 2 * kPad - 100}};
    painter.PaintText(out, body, scaled(bodyBox), none, k, 1);

    TextParams hint;
    hint.text = "Tap here to close";
    hint.fontSize = 24;
    hint.color = Color{1, 0.93f, 0.55f, 1};
    hint.wrap = false;
    const Rect hintBox{{box.min.x + kPad, box.min.y + kPad - 6}, {box.size.x - 2 * kPad, 36}};
    painter.PaintText(out, hint, scaled(hintBox), none, k, 1);
}

}  // namespace clientui
