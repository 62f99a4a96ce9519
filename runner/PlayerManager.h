// Minimal: the owning area completes this.
#pragma once
// Hub of the player rig: other areas reach the movers and the crowd through its instance.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/AnimationClip.h"

class PlayerMoveForward;
class PlayerMoveController;
class CharacterNumberControl;
class GridFriendly;

class PlayerManager : public platform::Component {
  public:
    static inline platform::Ref<PlayerManager> instance;

    platform::Ref<PlayerMoveForward> playerMoveForward;
    platform::Ref<PlayerMoveController> playerMoveController;
    platform::Ref<CharacterNumberControl> characterNumberControl;
    int meleeCharRemain = 0;
    int rangedCharRemain = 0;
    std::vector<platform::ClipPtr> victoryAnimationClips;

    void Awake() override;

    // The crowd reached the merge grid: soldier i takes tile i of `emptyPos`; the rest are counted
    // by class and removed.
    void triggerFormationToGrid(std::vector<platform::Ref<GridFriendly>> emptyPos);
};
