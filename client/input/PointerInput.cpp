#include "client/input/PointerInput.h"

#include "platform/input/InputSystem.h"

namespace client {

void PointerInput::Press(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                         platform::InputSystem& input) {
    if (owner_) return;
    auto point = box.ToGame(window);
    if (!point) return;
    owner_ = Owner{source, source == Source::Touch ? touchId : 0};
    input.Press(*point, 0);
}

void PointerInput::Move(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                        platform::InputSystem& input) {
    if (!owner_ || !(*owner_ == Owner{source, source == Source::Touch ? touchId : 0})) return;
    input.Move(box.ToGameClamped(window), 0);
}

void PointerInput::Release(Source source, int64_t touchId, platform::Vec2 window, const Letterbox& box,
                           platform::InputSystem& input) {
    if (!owner_ || !(*owner_ == Owner{source, source == Source::Touch ? touchId : 0})) return;
    owner_.reset();
    input.Release(box.ToGameClamped(window), 0);
}

void PointerInput::Cancel(platform::InputSystem& input) {
    if (!owner_) return;
    owner_.reset();
    input.Cancel(0);
}

}  // namespace client
