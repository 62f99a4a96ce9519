#pragma once
// A friendly soldier on the track; it joins the crowd the first time a crowd member touches it.
#include "platform/engine/Engine.h"

class MotionController;

class FriendlyRun : public platform::Component {
  public:
    enum class KindOfFriendly : int { melee = 0, ranged = 1 };

    platform::Ref<MotionController> motionController;
    bool isTriggered = false;
    KindOfFriendly kindOfFriendly = KindOfFriendly::melee;

    void OnTriggerEnter(platform::Collider& other) override;
};
