#pragma once
// What the two multiplier bars of the result screens share: a needle that sweeps across seven
// zones with a tween, and the per-frame reading of the zone under it. The bars differ in the arc
// they sweep after a failed ad and in the screen whose amounts they update (bonus_spin).
//
// Zones, in whole degrees (positive is the side the needle starts on):
//   0: 26 < a <= 30  x2    1: 15 <= a <= 26  x3    2: 6 <= a < 15  x4    3: -3 <= a < 6  x5
//   4: -12 <= a < -3  x4   5: -24 <= a < -12  x3   6: -31 <= a < -24  x2
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "screens/UI_rotation_luckywheel.h"

namespace Quarrytide::Ui_Manager {

class LuckyMultiplierBar : public EndlessRun::UI::UI_rotation_luckywheel {
  public:
    static constexpr float kStartAngle = 30.f;
    static constexpr float kEndAngle = -31.f;
    static constexpr float kSweepSeconds = 0.8f;
    static constexpr int kZoneCount = 7;
    static constexpr platform::Color kLit{0, 0, 1, 1};
    static constexpr platform::Color kUnlit{1, 1, 1, 1};

    struct Zone {
        int index;
        int multiplier;
    };
    // The zone of a whole-degree angle, or nothing between and beyond the zones.
    static std::optional<Zone> ZoneAt(int degrees);
    // Non-zero angles go to the next whole degree away from zero (26.3 -> 27, -3.4 -> -4).
    static int RoundAwayFromZero(float degrees);

    // The needle is being read each frame.
    bool ischeckClicker = false;
    // A zone is being read.
    bool ischecktext = false;
    std::vector<platform::Ref<platform::Text>> Lst_txt_lucky;
    int index_lucky = 0;
    // The multiplier the accept button previews.
    int value_test = 0;

    // Shown: the needle sweeps from 30 to -31 degrees and is read from now on.
    void OnEnable() override;
    void Update() override;
    // Hidden: the needle stops and rests at 49 degrees.
    void OnDisable() override;

    // Starts reading the needle, with a first reading at once so the multiplier is never 0 while
    // the screen's accept button can be pressed.
    void Set_ischeckClicker();
    // Stops the needle where it is; `value` keeps the last reading.
    void CheckClick();
    // One reading: the zone under the needle, its highlighted label, then bonus_spin.
    void checktextValueGem();
    void CheckColorText(int zone);

  protected:
    // The needle jumps to `from` and sweeps to `to` and back for ever; tweens left on it go.
    void Sweep(float from, float to);
    // Sweep, then read the needle again.
    void Restart(float from, float to);
    // The multiplier of the zone under the needle, or `value_test` outside the zones.
    int PreviewMultiplier() const;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::LuckyMultiplierBar;
