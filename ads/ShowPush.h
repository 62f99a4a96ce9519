#pragma once
// Decides after a won level whether the cross-promotion popup comes up: first on the victory of
// level `levelStartShowPush` (the rating prompt gives way), then every `indexShowPush` victories
// unless the rating prompt is up; never for a featured game already downloaded.
#include "platform/engine/Engine.h"

class ShowPush : public platform::Component {
  public:
    static inline platform::Ref<ShowPush> instance;

    void Awake() override;
    void ShowPushs();
};
