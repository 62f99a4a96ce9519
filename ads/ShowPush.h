// Minimal: the owning area completes this.
#pragma once
// Decides after a won level whether the cross-promotion popup comes up.
#include "platform/engine/Engine.h"

class ShowPush : public platform::Component {
  public:
    static inline platform::Ref<ShowPush> instance;

    void Awake() override { instance = this; }
    void ShowPushs() {}
};
