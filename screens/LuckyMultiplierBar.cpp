#include "screens/LuckyMultiplierBar.h"

#include <array>
#include <cmath>

#include "platform/tween/Tweening.h"

namespace Quarrytide::Ui_Manager {

namespace {

// Degrees: a little above the noise of a whole angle read back from a rotation.
constexpr double kWholeAngleNoise = 1e-5;

struct ZoneRange {
    int lowest, highest, multiplier;  // whole degrees, both ends inside
};
constexpr std::array<ZoneRange, LuckyMultiplierBar::kZoneCount> kZones{{
    {27, 30, 2},
    {15, 26, 3},
    {6, 14, 4},
    {-3, 5, 5},
    {-12, -4, 4},
    {-24, -13, 3},
    {-31, -25, 2},
}};

}  // namespace

std::optional<LuckyMultiplierBar::Zone> LuckyMultiplierBar::ZoneAt(int degrees) {
    for (int i = 0; i < kZoneCount; ++i) {
        const ZoneRange& z = kZones[static_cast<size_t>(i)];
        if (degrees >= z.lowest && degrees <= z.highest) return Zone{i, z.multiplier};
    }
    return std::nullopt;
}

int LuckyMultiplierBar::RoundAwayFromZero(float degrees) {
    // A whole angle read back from the transform carries float noise (30 may read 30.000002, never
    // more than about 4e-6 off); it must not push the angle into the next degree. Anything further
    // from a whole degree is a real fraction and rounds away from zero.
    const double d = static_cast<double>(degrees);
    const double whole = std::round(d);
    if (std::fabs(d - whole) <= kWholeAngleNoise) return static_cast<int>(whole);
    return static_cast<int>(d > 0 ? std::ceil(d) : std::floor(d));
}

void LuckyMultiplierBar::OnEnable() {
    Sweep(kStartAngle, kEndAngle);
    ischeckclick = false;
    Set_ischeckClicker();
}

void LuckyMultiplierBar::Update() {
    if (ischeckClicker && !ischeckclick) checktextValueGem();
}

void LuckyMultiplierBar::OnDisable() {
    if (platform::RectTransform* needle = rec.Get()) platform::tween::Kill(&needle->gameObject());
    ischeckClicker = false;
    SetNeedleAngle(kRestAngle);
}

void LuckyMultiplierBar::Set_ischeckClicker() {
    ischeckClicker = true;
    if (!ischeckclick) checktextValueGem();
}

void LuckyMultiplierBar::CheckClick() {
    ischeckclick = true;
    ischeckClicker = false;
    if (platform::RectTransform* needle = rec.Get()) platform::tween::Kill(&needle->gameObject());
}

void LuckyMultiplierBar::checktextValueGem() {
    angle = static_cast<float>(RoundAwayFromZero(NeedleAngle()));
    if (auto zone = ZoneAt(static_cast<int>(angle))) {
        ischecktext = true;
        index_lucky = zone->index;
        value = zone->multiplier;
        CheckColorText(zone->index);
        ischecktext = false;
    }
    bonus_spin();
}

void LuckyMultiplierBar::CheckColorText(int zone) {
    if (zone < 0 || static_cast<size_t>(zone) >= Lst_txt_lucky.size()) return;
    platform::Text* lit = Lst_txt_lucky[static_cast<size_t>(zone)].Get();
    if (!lit) return;
    if (!(lit->color == kLit))
        for (const auto& label : Lst_txt_lucky)
            if (platform::Text* text = label.Get()) text->color = kUnlit;
    lit->color = kLit;
}

void LuckyMultiplierBar::Sweep(float from, float to) {
    platform::RectTransform* needle = rec.Get();
    if (!needle) return;
    platform::tween::Kill(&needle->gameObject());
    SetNeedleAngle(from);
    platform::tween::DOLocalRotate(needle->transform(), {0, 0, to}, kSweepSeconds)
        ->SetEase(platform::Ease::Linear)
        ->SetLoops(-1, platform::LoopType::Yoyo);
}

void LuckyMultiplierBar::Restart(float from, float to) {
    Sweep(from, to);
    ischeckclick = false;
    Set_ischeckClicker();
}

int LuckyMultiplierBar::PreviewMultiplier() const {
    auto zone = ZoneAt(static_cast<int>(angle));
    return zone ? zone->multiplier : value_test;
}

}  // namespace Quarrytide::Ui_Manager
