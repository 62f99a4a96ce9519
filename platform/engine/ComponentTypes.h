#pragma once
// Component classes by number, so lookups by type ("the Soldier on this object", "every Camera")
// need no dynamic_cast, which compares class names along the class tree on every call.
//
// Each class that AddComponent builds gets a small id on first use. Whether an object of class A
// is also a T (A itself, a base class of A or an interface it implements) is asked of dynamic_cast
// once per pair of classes and remembered with the pointer adjustment it needed; later lookups read
// a table. The table also keeps which per-frame callbacks a class overrides, so the frame loop
// calls only those. Main thread only, like the rest of the engine.
#include <cstdint>
#include <vector>

namespace platform {

using ComponentTypeId = uint32_t;
// Classes not made by AddComponent: their lookups fall back to dynamic_cast.
inline constexpr ComponentTypeId kUnknownComponentType = 0;

// The per-frame callbacks, the trigger callbacks and Start, those a class overrides, as bits.
enum FrameCallback : uint8_t {
    kCallsFixedUpdate = 1,
    kCallsUpdate = 2,
    kCallsLateUpdate = 4,
    kCallsTriggerEnter = 8,
    kCallsTriggerStay = 16,
    kCallsTriggerExit = 32,
    kCallsStart = 64,
};
inline constexpr uint8_t kCallsTriggers = kCallsTriggerEnter | kCallsTriggerStay | kCallsTriggerExit;
// The pointer callbacks a class overrides that make a held finger worth hit-testing, as bits.
enum PointerCallback : uint8_t {
    kCallsPointerHover = 1,  // OnPointerEnter or OnPointerExit
    kCallsPointerHeld = 2,   // OnDrag, OnPointerUp or OnPointerClick, reading what the finger is over
};

class ComponentTypes {
  public:
    static constexpr int32_t kNotA = INT32_MIN;
    static constexpr int32_t kUnasked = INT32_MIN + 1;

    static ComponentTypeId Add(uint8_t callbacks, uint8_t pointerCallbacks = 0xff);
    // Unknown classes get every callback.
    static uint8_t CallbacksOf(ComponentTypeId id) {
        return id - 1 < rows_.size() ? rows_[id - 1].callbacks : 0xff;
    }
    static uint8_t PointerCallbacksOf(ComponentTypeId id) {
        return id - 1 < rows_.size() ? rows_[id - 1].pointerCallbacks : 0xff;
    }
    // Byte offset from an object of class `from` to its `to` part; kNotA, or kUnasked before the
    // first ask.
    static int32_t Offset(ComponentTypeId from, ComponentTypeId to) {
        if (from - 1 >= rows_.size()) return kUnasked;
        const Row& row = rows_[from - 1];
        return to < row.offsets.size() ? row.offsets[to] : kUnasked;
    }
    static void Remember(ComponentTypeId from, ComponentTypeId to, int32_t offset);

  private:
    struct Row {
        uint8_t callbacks = 0;
        uint8_t pointerCallbacks = 0;
        std::vector<int32_t> offsets;
    };
    static inline std::vector<Row> rows_;  // id N is rows_[N - 1]
};

}  // namespace platform
