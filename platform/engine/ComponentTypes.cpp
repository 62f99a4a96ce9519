/*
 * Records component classes and the pointer offsets found between them.
 */
#include "platform/engine/ComponentTypes.h"

namespace platform {

ComponentTypeId ComponentTypes::Add(uint8_t callbacks, uint8_t pointerCallbacks) {
    rows_.push_back({callbacks, pointerCallbacks, {}});
    return static_cast<ComponentTypeId>(rows_.size());
}

void ComponentTypes::Remember(ComponentTypeId from, ComponentTypeId to, int32_t offset) {
    // Unsigned wrap turns id 0 into 4294967295, so unknown classes store nothing and get asked
    // again.
    if (from - 1 >= rows_.size()) return;
    auto& offsets = rows_[from - 1].offsets;
    if (to >= offsets.size()) offsets.resize(to + 1, kUnasked);
    offsets[to] = offset;
}

}  // namespace platform
