/*
 * Gives each Object a slot on construction and takes it back on destruction.
 */
#include "platform/engine/Object.h"

namespace platform {

Handle HandleTable::Add(Object* object) {
    if (slots_.empty()) slots_.push_back({});  // slot 0 stays null
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void HandleTable::Remove(Handle h) {
    if (h.index == 0 || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    // A handle that was already removed fails here, so a slot can't enter the free list twice.
    if (s.generation != h.generation) return;
    s.object = nullptr;
    // Once slot 3 goes from generation 1 to 2, an old handle {3, 1} reads empty even after reuse.
    ++s.generation;
    free_.push_back(h.index);
    --live_;
    ++removals_;
}

Object::Object() : handle_(HandleTable::Add(this)), instanceId_(HandleTable::nextInstanceId_++) {}
Object::~Object() {
    HandleTable::Remove(handle_);
}

}  // namespace platform
