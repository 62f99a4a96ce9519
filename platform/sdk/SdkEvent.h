#pragma once
// SDK callbacks are lists of listeners like widget events: a listener added with an owner is
// dropped once that owner is destroyed, so an answer for a component that is gone never runs.
#include "platform/ui/UiEvent.h"

namespace platform::sdk {

template <class... Args>
using SdkEvent = UiEvent<Args...>;

}  // namespace platform::sdk
