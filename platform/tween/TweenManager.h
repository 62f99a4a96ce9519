#pragma once
// Runs every tween of the current World once per frame.

namespace platform {

class TweenManager {
  public:
    void Update(float dt, float unscaledDt);
};

}  // namespace platform
