/*
 * Moves a transform along a polyline measured by length. Create builds and registers the tween;
 * Startup later reads the transform's current position and fills the samples and their running
 * distances. Each Apply turns eased progress into a share of that length through PointAt, sets the
 * position and, if asked, a rotation. PointAt depends on what Startup filled, and the same local
 * or world space is used for reading the start and for writing.
 */
#include "platform/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace platform {
namespace {

// The curve runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only bend it. Neighbouring legs
// therefore join exactly at the given points.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

}  // namespace

// A resolution of at least 1 guarantees that every curved leg adds its end point to the samples.
PathTween::PathTween(Key, Transform& t, bool local, std::vector<Vec3> points, float duration, PathType type,
                     PathMode mode, int resolution)
    : Tween(duration),
      transform_(&t),
      local_(local),
      points_(std::move(points)),
      type_(type),
      mode_(mode),
      resolution_(std::clamp(resolution, 1, 1000)) {}

PathHandle PathTween::Create(Transform& t, bool local, std::vector<Vec3> points, float duration,
                             PathType type, PathMode mode, int resolution) {
    auto tw = Register(
        std::make_shared<PathTween>(Key{}, t, local, std::move(points), duration, type, mode, resolution));
    tw->SetTarget(&t.gameObject());
    return tw;
}

PathHandle PathTween::SetLookAt(float lookAhead) {
    // std::clamp would pass NaN through, so a non-finite value is replaced by 0, which turns
    // facing off.
    lookAhead_ = std::isfinite(lookAhead) ? std::clamp(lookAhead, 0.f, 1.f) : 0.f;
    return std::static_pointer_cast<PathTween>(Self());
}

void PathTween::Startup() {
    Vec3 start = local_ ? transform_->localPosition() : transform_->position();
    std::vector<Vec3> way{start};
    // Relative points are all offsets from the start, not from the point before them.
    for (Vec3 p : points_) way.push_back(relative() ? start + p : p);

    samples_.clear();
    samples_.push_back(start);
    for (size_t i = 0; i + 1 < way.size(); ++i) {
        if (type_ == PathType::Linear) {
            samples_.push_back(way[i + 1]);
            continue;
        }
        // Ends repeat their own point, so the curve starts and stops along its first and last legs.
        Vec3 p0 = way[i == 0 ? 0 : i - 1], p1 = way[i], p2 = way[i + 1];
        Vec3 p3 = way[i + 2 < way.size() ? i + 2 : i + 1];
        // k starts at 1 because the previous leg already added this leg's first point. Three
        // points at resolution 10 give 31 samples, the start included.
        for (int k = 1; k <= resolution_; ++k)
            samples_.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(resolution_)));
    }
    length_.assign(samples_.size(), 0.f);
    for (size_t i = 1; i < samples_.size(); ++i)
        length_[i] = length_[i - 1] + Distance(samples_[i - 1], samples_[i]);
}

// With running distances 0, 3 and 7, fraction 0.5 means d = 3.5, which lies 0.125 of the way along
// the second leg. A path of no length gives its last sample, and before Startup the result is a
// default Vec3.
Vec3 PathTween::PointAt(float fraction) const {
    if (samples_.empty()) return {};
    float total = Length();
    if (total <= 0) return samples_.back();
    float d = std::clamp(fraction, 0.f, 1.f) * total;
    // First sample at or beyond d; the point lies on the leg that ends there.
    auto it = std::lower_bound(length_.begin(), length_.end(), d);
    if (it == length_.begin()) return samples_.front();
    if (it == length_.end()) return samples_.back();
    auto i = static_cast<size_t>(it - length_.begin());
    float leg = length_[i] - length_[i - 1];
    float f = leg > 0 ? (d - length_[i - 1]) / leg : 1.f;
    return Lerp(samples_[i - 1], samples_[i], f);
}

void PathTween::Apply(const Sample& s) {
    // Eases that overshoot, such as OutBack, stop at the path's ends here.
    float at = std::clamp(s.eased, 0.f, 1.f);
    Vec3 pos = PointAt(at);
    local_ ? transform_->SetLocalPosition(pos) : transform_->SetPosition(pos);
    if (lookAhead_ <= 0 || mode_ == PathMode::Ignore) return;

    // The look-ahead point is capped at the end, so on arrival both points coincide and the next
    // line looks back instead.
    Vec3 dir = PointAt(std::min(1.f, at + lookAhead_)) - pos;
    if (dir.SqrLength() < 1e-10f) dir = pos - PointAt(std::max(0.f, at - lookAhead_));  // at the very end
    if (mode_ == PathMode::TopDown2D) dir.y = 0;
    if (dir.SqrLength() < 1e-10f) return;  // nowhere to face: keep the last rotation
    Quat q = Quat::LookRotation(dir, Vec3::Up());
    local_ ? transform_->SetLocalRotation(q) : transform_->SetRotation(q);
}

namespace tween {
PathHandle DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type, PathMode mode,
                  int resolution) {
    return PathTween::Create(t, false, std::move(points), duration, type, mode, resolution);
}
PathHandle DOLocalPath(Transform& t, std::vector<Vec3> points, float duration, PathType type, PathMode mode,
                       int resolution) {
    return PathTween::Create(t, true, std::move(points), duration, type, mode, resolution);
}
}  // namespace tween

}  // namespace platform
