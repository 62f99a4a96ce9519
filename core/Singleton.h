#pragma once
// Shared-instance bases: a component type T reached through T::Instance(), which never yields
// nothing: it finds a live T in the loaded scenes or makes one on a new object.
//
//   class AdsConfig : public ZRSDK::Singleton::QSDK_PersistentSingleton<AdsConfig> { ... };
//
// The rules for duplicates and scene changes are applied in Awake; a derived type that has its
// own Awake calls the base's first:  void Awake() override { QSDK_PersistentSingleton::Awake(); ... }
//
// An instance whose object is being destroyed already counts as gone, so a replacement woken in
// the same frame takes over at once.
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace ZRSDK::Singleton {

namespace detail {

// "AdsConfig" for AdsConfig, to name the object Instance() makes.
template <class T>
std::string TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto at = f.find("T = ");
    if (at == std::string_view::npos) return "Singleton";
    f.remove_prefix(at + 4);
    f = f.substr(0, f.find_first_of(";]"));
    return std::string(f);
}

template <class T>
bool Live(const platform::Ref<T>& r) {
    T* t = r.Get();
    return t && !t->IsDestroyRequested() && !t->gameObject().IsDestroyRequested();
}

template <class T>
T* FindOrCreate() {
    for (T* t : platform::FindObjectsOfType<T>())
        if (!t->IsDestroyRequested() && !t->gameObject().IsDestroyRequested()) return t;
    platform::GameObject* go = platform::GameObject::Create(TypeName<T>());
    return go->AddComponent<T>();
}

}  // namespace detail

// The newest wins: every T that wakes becomes the instance; older ones stay where they are.
template <class T>
class QSDK_Singleton : public platform::Component {
  public:
    static T* Instance() {
        if (!detail::Live(_instance)) _instance = detail::FindOrCreate<T>();
        return _instance.Get();
    }

    void Awake() override { _instance = static_cast<T*>(this); }

  protected:
    static inline platform::Ref<T> _instance;
};

// The first wins and survives scene loads; a later T destroys its own object.
template <class T>
class QSDK_PersistentSingleton : public platform::Component {
  public:
    static T* Instance() {
        if (!detail::Live(_instance)) _instance = detail::FindOrCreate<T>();
        return _instance.Get();
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!detail::Live(_instance)) {
            _instance = self;
            platform::DontDestroyOnLoad(&gameObject());
        } else if (_instance.Get() != self) {
            platform::Destroy(&gameObject());
        }
    }

  protected:
    static inline platform::Ref<T> _instance;
};

// The newest wins and survives scene loads: a T that wakes destroys every T that woke earlier.
// The instance only moves to it once the old one is gone.
template <class T>
class QSDK_PersistentHumbleSingleton : public platform::Component {
  public:
    // Seconds since the app started when this object woke.
    float InitializationTime = 0;

    static T* Instance() {
        if (!detail::Live(_instance)) _instance = detail::FindOrCreate<T>();
        return _instance.Get();
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        InitializationTime = static_cast<float>(platform::Time::realtimeSinceStartup());
        platform::DontDestroyOnLoad(&gameObject());
        for (T* other : platform::FindObjectsOfType<T>())
            if (other != self && other->InitializationTime < InitializationTime)
                platform::Destroy(&other->gameObject());
        if (!detail::Live(_instance)) _instance = self;
    }

  protected:
    static inline platform::Ref<T> _instance;
};

}  // namespace ZRSDK::Singleton
