#pragma once
// Widget-building helpers shared by the canvas and the result screens.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Vec.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace content::widgets {

// A widget at `pos` (from the anchors at `anchor`) of `size`.
platform::GameObject* Box(const std::string& name, platform::GameObject* parent, platform::Vec2 anchor,
                          platform::Vec2 pos, platform::Vec2 size);
// A picture that takes taps.
platform::Image* Picture(platform::GameObject* go, const std::string& sprite,
                         platform::Color color = platform::Color::White());
// A picture taps pass through.
platform::Image* Decal(platform::GameObject* go, const std::string& sprite,
                       platform::Color color = platform::Color::White());
// A text that taps pass through; it shrinks to fit its box (a translation may be longer).
platform::Text* Label(platform::GameObject* go, const std::string& text, int fontSize);
// A Label showing the translation of `term` in the current language, following every change.
platform::Text* Translated(platform::GameObject* go, const std::string& term, int fontSize);
// A tappable picture with a button on it.
platform::Button* MakeButton(const std::string& name, platform::GameObject* parent, platform::Vec2 anchor,
                             platform::Vec2 pos, platform::Vec2 size, const std::string& sprite);

// Moves `button` (a sibling of `panel`) into the panel's top-right corner, at a close button's size,
// and over everything else of their parent.
void PlaceInCorner(platform::GameObject& button, const platform::GameObject& panel);

}  // namespace content::widgets
