/*
 * Draws a random coin bonus whenever the component is enabled, stores it and shows it on a label.
 * Update then keeps that label turned with the camera.
 */
#include "merge/RewardHelpXWing.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/VariableSystem.h"
#include "platform/input/Camera.h"
#include "platform/random/Random.h"
#include "screens/Formatting_Number.h"

std::pair<int, int> RewardHelpXWing::CoinRange(int coinWinReward) {
    // Widened to 64 bits so that the multiplications cannot overflow before clamping.
    const int64_t c = coinWinReward;
    auto clamp = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, 0, std::numeric_limits<int>::max()));
    };
    // An amount is never negative, and the range never empty.
    const int lo = clamp(4 * c - 1600);
    // A reward of 100 gives 0 to 3000, since 400 - 1600 is clamped to 0. A reward of 1000 gives
    // 2400 to 8400.
    const int hi = std::max(clamp(6 * c + 2400), lo + 1);
    return {lo, hi};
}

void RewardHelpXWing::OnEnable() {
    const auto [lo, hi] = CoinRange(VariableSystem::CoinWinreward());
    const int amount = platform::Random::Range(lo, hi);
    // Stored before the label is looked up, so the offer has its amount even without a label.
    VariableSystem::valueCoinExtra(amount);
    if (platform::Text* label = txt_Valuecoin.Get())
        label->text = "+" + Formatting_Number::prettyCurrency(static_cast<uint64_t>(amount));
}

void RewardHelpXWing::Update() {
    platform::Text* label = txt_Valuecoin.Get();
    const platform::Camera* camera = platform::Camera::main();
    if (!label || !camera) return;
    // Face the camera: look along the camera's own view direction.
    platform::Transform& t = label->transform();
    t.LookAt(t.position() + camera->transform().forward());
}
