/*
 * Tracks which pointer owns the single finger and passes its events on as finger 0. Press sets the
 * owner, Move and Release act only for that owner, and Release or Cancel frees it for the next
 * press.
 */
#include "client/input/PointerInput.h"

#include "platform/input/InputSystem.h"

namespace client {

void PointerInput::Press(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                         platform::InputSystem& input) {
    if (owner_) return;
    auto point = box.ToGame(window);
    if (!point) return;
    // The mouse is stored with id 0 whatever id is passed, matching Owns.
    owner_ = Owner{source, source == Source::Touch ? touchId : 0};
    taken_ = takesPress && takesPress(*point);
    if (!taken_) input.Press(*point, 0);
}

bool PointerInput::Owns(Source source, int64_t touchId) const {
    return owner_ && *owner_ == Owner{source, source == Source::Touch ? touchId : 0};
}

void PointerInput::Move(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                        platform::InputSystem& input) {
    if (!Owns(source, touchId) || taken_) return;
    input.Move(box.ToGameClamped(window), 0);
}

void PointerInput::Release(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                           platform::InputSystem& input) {
    if (!Owns(source, touchId)) return;
    owner_.reset();
    // A taken press never reached the input system, so its release is withheld too.
    if (!taken_) input.Release(box.ToGameClamped(window), 0);
}

void PointerInput::Cancel(platform::InputSystem& input) {
    if (!owner_) return;
    owner_.reset();
    if (!taken_) input.Cancel(0);
}

}  // namespace client
