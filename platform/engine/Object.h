#pragma once
// Base of everything the scene owns (objects and components) and the weak reference to it.
//
// Every Object registers in a slot table with a generation. Ref<T> stores {slot, generation}:
// once the object is gone its slot's generation moves on, so the Ref reads as empty instead of
// dangling. Game fields such as a fighter's `target` are Refs for exactly this reason.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/ObjectPool.h"

namespace platform {

struct Handle {
    uint32_t index = 0;  // 0 is the null slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

class HandleTable {
  public:
    static Handle Add(Object* object);
    static void Remove(Handle handle);
    // Inline: every Ref read goes through here, thousands of times a frame.
    static Object* Get(Handle handle) {
        // Slot 0 never holds an object, so the null handle reads empty without a test of its own.
        if (handle.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[handle.index];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    static size_t LiveCount() { return live_; }
    // Counts the objects removed: a Ref that was alive stays alive while it is unchanged.
    static uint64_t removals() { return removals_; }

  private:
    friend class Object;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Constant-initialized, so they outlive every object with static storage.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> free_;
    static inline size_t live_ = 0;
    static inline uint64_t removals_ = 0;
    static inline uint64_t nextInstanceId_ = 1;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come from the pool (ObjectPool.h); their owners still delete them.
    static void* operator new(size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* p, size_t size) noexcept { ObjectPool::Release(p, size); }
    static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

    Handle GetHandle() const { return handle_; }
    // Unique for the life of the process, never reused.
    uint64_t GetInstanceID() const { return instanceId_; }
    // True once Destroy was requested; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

  private:
    friend class World;
    Handle handle_;
    uint64_t instanceId_;
    bool destroyRequested_ = false;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->GetHandle() : Handle{}) {}
    // Only towards a base (Ref<Actor> to Ref<Component>); the other way is RefCast.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}

    T* Get() const { return static_cast<T*>(HandleTable::Get(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() { handle_ = {}; }
    Handle GetHandle() const { return handle_; }

    // Two empty refs compare equal, as do two refs to the same live object.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* p) { return a.Get() == p; }

  private:
    Handle handle_;
};

// The checked way down or across: empty unless the object is alive and a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& from) {
    return Ref<T>(dynamic_cast<T*>(from.Get()));
}

}  // namespace platform
