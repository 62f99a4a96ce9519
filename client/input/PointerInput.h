#pragma once
// The left mouse button and the touch screen as the game's one finger (finger 0): press, move and
// release in the game's screen space, with the letter-box bars mapped out. A press on a bar is
// ignored; a finger dragged onto a bar stays at the picture's edge. While the mouse holds the
// finger a touch is ignored, and the other way round; a second touch is ignored too.
#include <cstdint>
#include <functional>
#include <optional>

#include "client/window/Letterbox.h"
#include "platform/math/Vec.h"

namespace platform {
class InputSystem;
}

namespace client {

class PointerInput {
  public:
    enum class Source { Mouse, Touch };

    // Window points in the letter-box's units (touch points already scaled to the window).
    void Press(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
               platform::InputSystem& input);
    void Move(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
              platform::InputSystem& input);
    void Release(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                 platform::InputSystem& input);
    // Focus lost or window hidden: the finger is lifted without a click.
    void Cancel(platform::InputSystem& input);

    bool down() const { return owner_.has_value(); }

    // Asked with the game point of each press: true keeps that press, its moves and its release
    // from the game (a notice of the client's own took the tap).
    std::function<bool(platform::Vec2)> takesPress;

  private:
    struct Owner {
        Source source;
        int64_t touchId;
        bool operator==(const Owner&) const = default;
    };
    bool Owns(Source source, int64_t touchId) const;
    bool taken_ = false;  // the finger down now was taken by takesPress
    std::optional<Owner> owner_;
};

}  // namespace client
