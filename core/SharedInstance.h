#pragma once
// The three ways the game's own managers register their static `instance` when they wake:
//
//   void Awake() override { SharedInstance::Register(instance, this); }             // last created wins
//   void Awake() override { if (!SharedInstance::RegisterFirst(instance, this)) return; ... }
//   void Awake() override { if (!SharedInstance::RegisterFirstKept(instance, this)) return; ... }
//
// `instance` is a platform::Ref<T>, so it reads empty once its component is destroyed. A
// duplicate removed by the first-wins rules goes at the end of the frame; code that still runs on
// it in that frame runs, so the Awake that loses should return at once.
#include "platform/engine/Engine.h"

namespace SharedInstance {

template <class T>
void Register(platform::Ref<T>& instance, T* self) {
    instance = self;
}

// Returns false when another instance is already set; this component's object is then destroyed.
template <class T>
bool RegisterFirst(platform::Ref<T>& instance, T* self) {
    if (instance && instance.Get() != self) {
        platform::Destroy(&self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

// As RegisterFirst, and the winner's object survives scene loads.
template <class T>
bool RegisterFirstKept(platform::Ref<T>& instance, T* self) {
    if (!instance) {
        platform::DontDestroyOnLoad(&self->gameObject());
        instance = self;
        return true;
    }
    if (instance.Get() != self) {
        platform::Destroy(&self->gameObject());
        return false;
    }
    return true;
}

}  // namespace SharedInstance
