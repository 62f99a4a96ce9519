#pragma once
// A friendly soldier on the track; it joins the crowd the first time a crowd member touches it.
#include "platform/engine/Engine.h"

class MotionController;
namespace platform {
class Collider;
}

class FriendlyRun : public platform::Component {
  public:
    enum class KindOfFriendly : int { melee = 0, ranged = 1 };

    platform::Ref<MotionController> motionController;
    bool isTriggered = false;
    KindOfFriendly kindOfFriendly = KindOfFriendly::melee;
    // A trigger used only to notice the crowd; it goes once the soldier has joined, so the soldier
    // then touches traps and the grid with its own body like every crowd member.
    platform::Ref<platform::Collider> joinTrigger;

    void OnTriggerEnter(platform::Collider& other) override;
};
