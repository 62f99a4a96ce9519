#include "platform/tween/TweenManager.h"

namespace platform {
void TweenManager::Update(float, float) {}
}  // namespace platform
