#pragma once
// Shakes and punches: the transform wobbles around where it was when the tween started and comes
// back to exactly that value at the end. The wobble passes through evenly spaced offsets (about
// `vibrato` of them per second); the tween's ease runs along that list.
//
// Shake offsets alternate in sign on every axis with a size drawn from platform::Random, so the
// same seed gives the same shake. randomness (0..180) sets how much the sizes vary: 0 keeps every
// offset at full strength, 90 lets each fall to half, 180 to nothing. fadeOut shrinks them steadily
// towards the end. Rotation offsets are Euler degrees applied on top of the start rotation.
//
// A punch kicks towards `punch` at once and springs back and forth with shrinking swings;
// elasticity (0..1) is how far each swing goes past the start relative to the kick side.
#include "platform/engine/Transform.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

TweenHandle DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
TweenHandle DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace platform::tween
