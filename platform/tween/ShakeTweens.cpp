/*
 * Plays back a list of offsets that is worked out when the tween is made. ShakeOffsets or
 * PunchOffsets builds the list, and one tween class adds its interpolated values to the local
 * position, rotation or scale read in Startup. Random numbers are drawn only while the list is
 * built, so loops and restarts repeat the same wobble.
 */
#include "platform/tween/ShakeTweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/random/Random.h"

namespace platform::tween {
namespace {

enum class Channel { LocalPosition, LocalRotation, LocalScale };

// Plays a list of offsets from the channel's start value; the first and last offsets are zero.
class OffsetTween final : public Tween {
  public:
    OffsetTween(Key, Transform& t, Channel channel, std::vector<Vec3> offsets, float duration)
        : Tween(duration), transform_(&t), channel_(channel), offsets_(std::move(offsets)) {}

    // Sets the target in the same chain as registering because the tween holds a bare pointer: the
    // base class calls Startup and Apply only while the target object is alive.
    static TweenHandle Create(Transform& t, Channel channel, std::vector<Vec3> offsets, float duration) {
        auto tw = std::make_shared<OffsetTween>(Key{}, t, channel, std::move(offsets), duration);
        return Register(std::move(tw))->SetTarget(&t.gameObject());
    }

  protected:
    // Runs once in the tween's life, so a Restart wobbles around these first values even if the
    // transform has moved since.
    void Startup() override {
        startVector_ =
            channel_ == Channel::LocalPosition ? transform_->localPosition() : transform_->localScale();
        startRotation_ = transform_->localRotation();
    }

    void Apply(const Sample& s) override {
        Vec3 offset = OffsetAt(s.eased);
        // Writes start plus offset, not a change to the current value, so errors do not build up;
        // anything else written to the same channel meanwhile is overwritten.
        switch (channel_) {
            case Channel::LocalPosition:
                transform_->SetLocalPosition(startVector_ + offset);
                break;
            case Channel::LocalScale:
                transform_->SetLocalScale(startVector_ + offset);
                break;
            case Channel::LocalRotation:
                // At rest the exact start rotation comes back, not a round trip through Euler angles.
                transform_->SetLocalRotation(offset == Vec3{} ? startRotation_
                                                              : startRotation_ * Quat::Euler(offset));
                break;
        }
    }

  private:
    // With 7 offsets there are 6 spans: progress 0.25 gives 1.5, halfway between offsets 1 and 2.
    // Eases that leave 0..1 are held at the zero ends.
    Vec3 OffsetAt(float progress) const {
        if (offsets_.size() < 2) return {};
        double span = static_cast<double>(offsets_.size() - 1);
        double at = std::clamp(static_cast<double>(progress), 0.0, 1.0) * span;
        auto i = static_cast<size_t>(std::floor(at));
        if (i >= offsets_.size() - 1) return offsets_.back();
        return Lerp(offsets_[i], offsets_[i + 1], static_cast<float>(at - static_cast<double>(i)));
    }

    Transform* transform_;
    Channel channel_;
    std::vector<Vec3> offsets_;
    Vec3 startVector_{};
    Quat startRotation_{};
};

// Counts the swings between the two zero ends: 0.5 s at vibrato 10 gives 5, while 0.1 s gives 1
// and is raised to 2. The product is taken in double so a large one cannot overflow before the
// clamp.
int KeyCount(float duration, int vibrato) {
    double n = std::round(static_cast<double>(std::max(vibrato, 1)) * std::max(duration, 0.f));
    // At least a swing each way; at most what a screen could show for a very long shake.
    return static_cast<int>(std::clamp(n, 2.0, 10000.0));
}

std::vector<Vec3> ShakeOffsets(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    int n = KeyCount(duration, vibrato);
    float spread = std::clamp(std::isfinite(randomness) ? randomness : 0.f, 0.f, 180.f) / 180.f;
    float sign[3];
    for (float& s : sign) s = Random::Value() < 0.5f ? -1.f : 1.f;
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(n) + 2);
    out.push_back({});
    for (int i = 0; i < n; ++i) {
        float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.f;
        float size[3];
        for (int a = 0; a < 3; ++a) {
            // Spread 0.5 with a draw of 0.4 gives 0.8; on the second of 5 fading swings that is
            // times 4/5, so 0.64. A number is drawn even when spread is 0.
            size[a] = sign[a] * (1 - spread * Random::Value()) * fade;
            sign[a] = -sign[a];
        }
        out.push_back({strength.x * size[0], strength.y * size[1], strength.z * size[2]});
    }
    out.push_back({});
    return out;
}

std::vector<Vec3> PunchOffsets(float duration, Vec3 punch, int vibrato, float elasticity) {
    int n = KeyCount(duration, vibrato);
    float back = std::clamp(std::isfinite(elasticity) ? elasticity : 0.f, 0.f, 1.f);
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(n) + 2);
    out.push_back({});
    for (int i = 0; i < n; ++i) {
        // For 5 swings at elasticity 0.5 the factors are 1, -0.4, 0.6, -0.2 and 0.2. At elasticity
        // 0 the odd swings stop at the start value.
        float decay = static_cast<float>(n - i) / static_cast<float>(n);
        out.push_back(punch * (decay * (i % 2 == 0 ? 1.f : -back)));
    }
    out.push_back({});
    return out;
}

}  // namespace

TweenHandle DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return OffsetTween::Create(t, Channel::LocalRotation,
                               ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration);
}
TweenHandle DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return OffsetTween::Create(t, Channel::LocalPosition,
                               ShakeOffsets(duration, strength, vibrato, randomness, fadeOut), duration);
}
// The punch is added to the scale, not multiplied: 0.5 on a scale of 2 swings out to 2.5.
TweenHandle DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween::Create(t, Channel::LocalScale, PunchOffsets(duration, punch, vibrato, elasticity),
                               duration);
}
TweenHandle DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return OffsetTween::Create(t, Channel::LocalPosition, PunchOffsets(duration, punch, vibrato, elasticity),
                               duration);
}

}  // namespace platform::tween
