#pragma once
// An animation clip: what happens over `length` seconds when an animator plays it. It can move,
// turn and scale objects below the animator's object (named by a path such as "Body/Arm"; an
// empty path is the animator's own object), switch objects on and off, and raise named events.
// Clips are shared, read-only once built; build them with the Add... calls, which keep every
// track sorted by time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

namespace platform {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Vec3Key {
    float time = 0;
    Vec3 value;
};

// Linear between keys, held flat before the first and after the last. Euler angles blend per
// component, so a key pair 0 -> 270 turns the long way, as authored.
struct TransformCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Vec3Key> keys;  // change them through AnimationClip::AddKey, which forgets the last
    Vec3 Sample(float time) const;

    // The last sample, given again for the same time: a crowd that started together samples its
    // shared clip at one time, soldier after soldier (the main thread's, like every scene read).
    mutable float lastTime = 0;
    mutable Vec3 lastValue{};
    mutable bool hasLast = false;
};

struct ActiveKey {
    float time = 0;
    bool active = true;
};

// Steps: the state of the last key at or before the time (the first key's before it).
struct ActiveCurve {
    std::string path;
    std::vector<ActiveKey> keys;
    bool Sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop = false);

    std::string name;
    float length;
    bool loop;

    // Times outside 0..length are clamped into it; NaN keys are dropped.
    AnimationClip& AddKey(std::string_view path, AnimatedProperty property, float time, Vec3 value);
    AnimationClip& AddActiveKey(std::string_view path, float time, bool active);
    AnimationClip& AddEvent(AnimationEvent e);
    AnimationClip& AddEvent(float time, std::string functionName);

    const std::vector<TransformCurve>& transformCurves() const { return transformCurves_; }
    const std::vector<ActiveCurve>& activeCurves() const { return activeCurves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

  private:
    float ClampTime(float t) const;
    std::vector<TransformCurve> transformCurves_;
    std::vector<ActiveCurve> activeCurves_;
    std::vector<AnimationEvent> events_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// std::fmod(seconds, length) to the bit, for seconds >= 0 into a looping clip, at a fraction of its
// cost (every animator wraps its clip's time every frame). `pass`, when given, is the whole loops
// the last call found for this clock: the next call starts from it, and updates it.
double LoopTime(double seconds, float length, double* pass = nullptr);

}  // namespace platform
