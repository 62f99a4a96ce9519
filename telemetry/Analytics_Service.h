// Minimal: the owning area completes this.
#pragma once
// Starts the analytics and remote-config services and holds the one remote setting.
#include "platform/engine/Engine.h"

class Analytics_Service : public platform::Component {
  public:
    static inline platform::Ref<Analytics_Service> current;

    bool isInitAnalytics = false;
    // True: the end-of-level interstitial check runs when the battle ends; false: from the result
    // screens' buttons.
    bool showInterEndGame = true;

    void Awake() override {
        if (current && current.Get() != this) {
            platform::Destroy(&gameObject());
            return;
        }
        current = this;
    }
};
