#include "platform/render/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {
// Inserts after any element with the same time, so equal times keep the order they were added in.
template <class V, class T>
void InsertByTime(std::vector<V>& v, T item) {
    auto at = std::upper_bound(v.begin(), v.end(), item.time,
                               [](float t, const V& other) { return t < other.time; });
    v.insert(at, std::move(item));
}

Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Vec3Key& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float f = span > 0 ? (time - prev->time) / span : 1.f;
    return Lerp(prev->value, next->value, f);
}
}  // namespace

Vec3 TransformCurve::Sample(float time) const {
    if (hasLast && std::bit_cast<uint32_t>(time) == std::bit_cast<uint32_t>(lastTime)) return lastValue;
    const Vec3 value = SampleKeys(keys, time);
    lastTime = time;
    lastValue = value;
    hasLast = true;
    return value;
}

bool ActiveCurve::Sample(float time) const {
    if (keys.empty()) return true;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ActiveKey& k) { return t < k.time; });
    return next == keys.begin() ? keys.front().active : (next - 1)->active;
}

namespace {
// Whether `pass` whole loops of `len` lead to `seconds`, and with `r` the time into the next. With
// at most 29 bits `pass` times a float's 24 is exact, and so is seconds minus that when the pass
// is the right one, which the remainder landing in [0, len) proves (a wrong pass lands outside).
bool TryPass(double seconds, double len, double pass, double& r) {
    if (!(pass >= 0 && pass < 0x1p29)) return false;
    r = seconds - pass * len;
    return r >= 0 && r < len;
}
}  // namespace

double LoopTime(double seconds, float length, double* pass) {
    const double len = length;
    double r;
    // The clock moves on by less than a loop a frame: the pass is the last one, or the next.
    if (pass) {
        if (TryPass(seconds, len, *pass, r)) return r;
        if (TryPass(seconds, len, *pass + 1, r)) {
            *pass += 1;
            return r;
        }
    }
    const double n = std::floor(seconds / len);
    if (TryPass(seconds, len, n, r)) {
        if (pass) *pass = n;
        return r;
    }
    return std::fmod(seconds, len);
}

AnimationClip::AnimationClip(std::string n, float len, bool looping)
    : name(std::move(n)), length(std::isfinite(len) && len > 0 ? len : 0), loop(looping) {}

float AnimationClip::ClampTime(float t) const {
    return std::clamp(t, 0.f, std::max(length, 0.f));
}

AnimationClip& AnimationClip::AddKey(std::string_view path, AnimatedProperty property, float time,
                                     Vec3 value) {
    if (std::isnan(time)) return *this;
    auto it = std::find_if(transformCurves_.begin(), transformCurves_.end(),
                           [&](const TransformCurve& c) { return c.path == path && c.property == property; });
    if (it == transformCurves_.end()) {
        transformCurves_.push_back({std::string(path), property, {}});
        it = transformCurves_.end() - 1;
    }
    InsertByTime(it->keys, Vec3Key{ClampTime(time), value});
    it->hasLast = false;
    return *this;
}

AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
    if (std::isnan(time)) return *this;
    auto it = std::find_if(activeCurves_.begin(), activeCurves_.end(),
                           [&](const ActiveCurve& c) { return c.path == path; });
    if (it == activeCurves_.end()) {
        activeCurves_.push_back({std::string(path), {}});
        it = activeCurves_.end() - 1;
    }
    InsertByTime(it->keys, ActiveKey{ClampTime(time), active});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(AnimationEvent e) {
    if (std::isnan(e.time)) return *this;
    e.time = ClampTime(e.time);
    InsertByTime(events_, std::move(e));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}

}  // namespace platform
