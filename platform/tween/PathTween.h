#pragma once
// Moves a transform along a path at constant speed: from where it is when the tween starts,
// through each given point in order. Linear paths run straight between points; CatmullRom paths
// curve smoothly through them, each segment sampled in `resolution` steps (10 is plenty for the
// camera and flyers of the game).
//
// Orientation: after SetLookAt(lookAhead) the object turns each frame to face the point
// lookAhead (a fraction of the whole path, 0..1) further along; at the end of the path it keeps
// facing along the last stretch. PathMode picks how it turns: Full3D (pitch and yaw), TopDown2D
// (yaw only, staying upright) or Ignore (no turning even with a look-ahead).
//
//   tween::DOLocalPath(t, points, 8, PathType::CatmullRom)->SetLookAt(0.01f)->SetEase(Ease::Linear);
#include <memory>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace platform {

enum class PathType { Linear, CatmullRom };
enum class PathMode { Full3D, TopDown2D, Ignore };

class PathTween;
using PathHandle = std::shared_ptr<PathTween>;

class PathTween final : public Tween {
  public:
    PathTween(Key, Transform& t, bool local, std::vector<Vec3> points, float duration, PathType type,
              PathMode mode, int resolution);
    static PathHandle Create(Transform& t, bool local, std::vector<Vec3> points, float duration,
                             PathType type, PathMode mode, int resolution);

    // lookAhead in 0..1 (clamped); 0 turns orientation off.
    PathHandle SetLookAt(float lookAhead);

    // The point a fraction (0..1) of the path's length from its start. Known once the tween started.
    Vec3 PointAt(float fraction) const;
    float Length() const { return length_.empty() ? 0.f : length_.back(); }

  protected:
    void Startup() override;
    void Apply(const Sample& s) override;

  private:
    Transform* transform_;
    bool local_;
    std::vector<Vec3> points_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    float lookAhead_ = 0;
    std::vector<Vec3> samples_;  // the path as a polyline
    std::vector<float> length_;  // distance from the start to each sample
};

namespace tween {
PathHandle DOPath(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::Linear,
                  PathMode mode = PathMode::Full3D, int resolution = 10);
PathHandle DOLocalPath(Transform& t, std::vector<Vec3> points, float duration,
                       PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                       int resolution = 10);
}  // namespace tween

}  // namespace platform
