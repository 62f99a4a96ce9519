#pragma once
// The short full-screen cover shown while an interstitial is being asked for; it hides itself.
#include "platform/engine/Engine.h"

class LoadingInterAds : public platform::Component {
  public:
    static constexpr float kSeconds = 0.5f;

    void OnEnable() override { StartCoroutine(HideLater()); }

  private:
    platform::Coroutine HideLater() {
        co_await platform::WaitForSeconds{kSeconds};
        gameObject().SetActive(false);
    }
};
