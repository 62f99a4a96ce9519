#pragma once
// Tweens of plain values, timers and empty timelines.
//
//   float volume = 0;
//   tween::To<float>([&] { return volume; }, [&](float v) { volume = v; }, 1.f, 2.f);
//   tween::Float(0, 100, 1.f, [&](float v) { bar.SetValue(v); });
//   tween::DelayedCall(0.5f, [&] { Open(); });
//
// Colour and alpha wrappers for other modules are one line each: give To() (or ToAlpha()) a
// getter and setter on the owner's colour and make the owner the target, so the tween stops when
// the owner is destroyed and Kill/Rewind/Restart by owner find it:
//
//   TweenHandle DOColor(Image& i, Color to, float d) {
//       return tween::To<Color>([&i] { return i.color(); }, [&i](Color c) { i.SetColor(c); }, to, d)
//           ->SetTarget(&i);
//   }
//   TweenHandle DOFade(Image& i, float alpha, float d) {
//       return tween::ToAlpha([&i] { return i.color(); }, [&i](Color c) { i.SetColor(c); }, alpha, d)
//           ->SetTarget(&i);
//   }
//
// (For a material property, the getter and setter read and write the named colour or float.)
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/math/Color.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

namespace platform::tween {

// Tweens whatever the getter reads to endValue (float, Vec2, Vec3, Color, Quat). Write the type when
// the end value is a literal of another type: To<float>(..., 1, ...).
template <Tweenable T>
std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                               std::type_identity_t<std::function<void(T)>> setter, T endValue,
                               float duration) {
    return Tweener<T>::Create(std::move(getter), std::move(setter), endValue, duration);
}

// Tweens only the alpha of a colour; red, green and blue stay as they are each frame (others may
// change them meanwhile).
std::shared_ptr<Tweener<float>> ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter,
                                        float endAlpha, float duration);

// Calls onUpdate with a value going from `from` to `to`.
std::shared_ptr<Tweener<float>> Float(float from, float to, float duration,
                                      std::function<void(float)> onUpdate);

// Calls `callback` once after `delay` seconds of game time (or real time when ignoreTimeScale).
TweenHandle DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

// An empty sequence to fill with Append, Join, Insert, AppendInterval and AppendCallback.
SequenceHandle NewSequence();

}  // namespace platform::tween
