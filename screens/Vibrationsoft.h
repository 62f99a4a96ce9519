// Minimal: the owning area completes this.
#pragma once
// Haptic feedback, gated by the persisted vibration switch.
//
// Minimal form: there is no haptics device yet; a vibration that would play is counted.
#include "platform/engine/Engine.h"

class Vibrationsoft : public platform::Component {
  public:
    static inline platform::Ref<Vibrationsoft> instance;

    int lightImpacts = 0;
    int softVibrations = 0;

    void Awake() override { instance = this; }

    // The light-impact preset, when vibration is on (isVibration).
    void CallbackVibration();
    // Writes "Vibrated" to the log `timeDelay` seconds later; it does not vibrate.
    void CallbackVibration(float timeDelay);
    // 15 ms at amplitude 10, when vibration is on.
    void CallbackVibrationSoft();

  private:
    platform::Coroutine LogVibrated(float timeDelay);
};
