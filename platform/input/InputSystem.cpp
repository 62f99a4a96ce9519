#include "platform/input/InputSystem.h"

namespace platform {
void InputSystem::BeginFrame() {}
}  // namespace platform
