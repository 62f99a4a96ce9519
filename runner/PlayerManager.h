#pragma once
// Hub of the player rig: other areas reach the movers and the crowd through its instance. At the
// end of the track it lays the crowd onto the merge grid: the soldiers that ran become the units.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/AnimationClip.h"

class PlayerMoveForward;
class PlayerMoveController;
class CharacterNumberControl;
class GridFriendly;

class PlayerManager : public platform::Component {
  public:
    // How long the crowd takes to settle before the merge phase opens.
    static constexpr float kSettleSeconds = 1.0f;
    // Each soldier's flight to its tile takes a random time in this range.
    static constexpr float kMinFlightSeconds = 1.0f;
    static constexpr float kMaxFlightSeconds = 2.0f;

    static inline platform::Ref<PlayerManager> instance;

    platform::Ref<PlayerMoveForward> playerMoveForward;
    platform::Ref<PlayerMoveController> playerMoveController;
    platform::Ref<CharacterNumberControl> characterNumberControl;
    // Soldiers of the last hand-off that found no tile; the pre-battle screen banks them.
    int meleeCharRemain = 0;
    int rangedCharRemain = 0;
    std::vector<platform::ClipPtr> victoryAnimationClips;

    void Awake() override;

    // The crowd reached the merge grid: soldier i flies to tile i of `emptyPos` (the grid's
    // empty-cell order); the rest are counted by class and removed. The merge phase opens 1 s later.
    void triggerFormationToGrid(std::vector<platform::Ref<GridFriendly>> emptyPos);

  private:
    void StopRig();
    platform::Coroutine FinishEngageAfterSettling();
};
