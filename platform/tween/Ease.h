#pragma once
// Easing curves: map linear progress t in 0..1 to eased progress. Every curve gives 0 at t = 0 and
// 1 at t = 1; Back and Elastic leave 0..1 in between (overshoot). Inputs outside 0..1 are clamped.
//
// The default ease of every value tween is kDefaultEase (OutQuad): quick start, soft landing.
// Sequences default to Linear instead, so their own timeline runs at the clock's pace.
#include <optional>
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Back overshoot is 1.70158 (InOutBack 1.70158 * 1.525); Elastic has amplitude 1 and period 0.3
// (0.45 for InOutElastic).
float Evaluate(Ease ease, float t);

// The name as written in code ("OutBack"), for logs and data files, and back. An unknown name
// gives nullopt rather than a guess.
const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace platform
