#pragma once
// Binds the settings screen's music and vibration switches to the persisted flags.
#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"

class SettingManager : public platform::Component {
  public:
    static inline platform::Ref<SettingManager> instance;

    platform::Ref<platform::Toggle> switch_Music_toggle;
    platform::Ref<platform::Toggle> switch_vibration_toggle;

    void Awake() override;
    void Start() override;

    // Shows isMusic on the music switch.
    void checkdataMusic();
    // Vibration follows the device: on unless the device is weak (this runs at start and on every
    // opening of the settings screen, so a player's "off" lasts until then).
    void checkdataVibration();
    void _OnclickBtnMusic();
    void _OnclickBtnVibraiton();
};
