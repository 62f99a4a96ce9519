#pragma once
// Touches and pointer routing of the current World.

namespace platform {

struct PointerEventData {};

class InputSystem {
  public:
    // Turns queued touches into this frame's touches and pointer events.
    void BeginFrame();
};

}  // namespace platform
