#pragma once
// Haptic feedback, gated by the persisted vibration switch (isVibration).
//
// There is no haptics device in the platform layer yet; what would play is counted here, so the
// client and tests can see it.
#include "platform/engine/Engine.h"

class Vibrationsoft : public platform::Component {
  public:
    static inline platform::Ref<Vibrationsoft> instance;

    // The soft vibration's length and strength.
    static constexpr int kSoftMilliseconds = 15;
    static constexpr int kSoftAmplitude = 10;

    int lightImpacts = 0;
    int softVibrations = 0;

    void Awake() override;

    // The light-impact preset, when vibration is on.
    void CallbackVibration();
    // Writes "Vibrated" to the log `timeDelay` seconds later; it does not vibrate.
    void CallbackVibration(float timeDelay);
    // 15 ms at amplitude 10, when vibration is on.
    void CallbackVibrationSoft();

    // The same two, whatever the switch says.
    void PlayerVibration();
    void PlayerVibrationSoft();

  private:
    platform::Coroutine LogVibrated(float timeDelay);
};
