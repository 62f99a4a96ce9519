#pragma once
// The runner-defeat screen: the crowd was wiped out on the track. It pays nothing; its continue
// button starts the same level again 0.2 s later.
#include "platform/engine/Engine.h"
#include "screens/PopUpBase.h"

namespace Quarrytide::Ui_Manager {

class Popup_LoseRun : public PopUpBase {
  public:
    static inline platform::Ref<Popup_LoseRun> instance;

    static constexpr float kContinueDelay = 0.2f;
    static constexpr float kInterstitialDelay = 0.1f;
    static constexpr float kEffectsVolume = 0.5f;

    void Awake() override;
    // The background music pauses, then the screen shows.
    void Open() override;
    void OnEnable() override;
    void OnDisable() override;

    void _Onclick_btn_Continue();

  private:
    platform::Coroutine ContinueLater();

    // The round is already on its way back; further presses do nothing.
    bool continuing_ = false;
};

}  // namespace Quarrytide::Ui_Manager

using Quarrytide::Ui_Manager::Popup_LoseRun;
