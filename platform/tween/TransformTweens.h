#pragma once
// Tweens of a Transform: move, rotate, scale, jump. Each sets the transform's object as the
// tween's target, so the tween stops with the object and tween::Kill(&object) finds it.
// World-space versions (DOMove, DORotate) follow the parent as it is each frame; DOLocal... ones
// work in the parent's space. Start values are read when the tween starts.
#include "platform/engine/Transform.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

// Fast: turn the short way to the given Euler angles (at most 180 degrees).
// FastBeyond360: move each Euler angle from its current value by the literal difference, so
// (0, 720, 0) from rest spins twice. Current angles read back in 0..360.
enum class RotateMode { Fast, FastBeyond360 };

TweenHandle DOMove(Transform& t, Vec3 to, float duration);
TweenHandle DOMoveX(Transform& t, float to, float duration);
TweenHandle DOMoveY(Transform& t, float to, float duration);
TweenHandle DOMoveZ(Transform& t, float to, float duration);
TweenHandle DOLocalMove(Transform& t, Vec3 to, float duration);
TweenHandle DOLocalMoveX(Transform& t, float to, float duration);
TweenHandle DOLocalMoveY(Transform& t, float to, float duration);
TweenHandle DOLocalMoveZ(Transform& t, float to, float duration);

TweenHandle DORotate(Transform& t, Vec3 eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform& t, Vec3 eulerDegrees, float duration,
                          RotateMode mode = RotateMode::Fast);

// Local scale.
TweenHandle DOScale(Transform& t, Vec3 to, float duration);
TweenHandle DOScale(Transform& t, float to, float duration);

// Moves to endPosition while hopping numJumps times (at least 1), each hop rising jumpPower above
// the straight line from start to end. The ease applies to the whole motion.
TweenHandle DOJump(Transform& t, Vec3 endPosition, float jumpPower, int numJumps, float duration);
TweenHandle DOLocalJump(Transform& t, Vec3 endPosition, float jumpPower, int numJumps, float duration);

}  // namespace platform::tween
