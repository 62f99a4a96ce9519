#pragma once
// Templates and builders of the runner phase: the crowd soldiers, the player rig with its crowd
// and steering surface, and the game camera that follows the crowd.
#include <functional>
#include <string>

#include "merge/SO_Character.h"
#include "platform/engine/Engine.h"

class CameraFollow;
class CharacterNumberControl;
class PlayerManager;
class PlayerMoveController;
class PlayerMoveForward;

namespace content {

// The layer the steering surface lies on; touch rays look only at it.
constexpr int kSteeringLayer = 9;

// A crowd soldier made from a character definition: tagged "Player", with its unit component, a
// capsule body, an animator driven by MotionController, a spawn and a death effect and a visual.
// `extra` lets the scene add more (the grid and battle parts) to the same recipe.
platform::Template SoldierTemplate(std::string name, Quarrytide::Character::SO_CharacterPtr definition,
                                   std::function<void(platform::GameObject&)> extra = {});

struct RunnerTemplates {
    platform::Template defaultCharacter;
    platform::Template meleePrefab;
    platform::Template rangedPrefab;
};

struct PlayerRig {
    platform::GameObject* rig = nullptr;
    PlayerManager* manager = nullptr;
    PlayerMoveForward* forward = nullptr;
    PlayerMoveController* steering = nullptr;
    CharacterNumberControl* crowd = nullptr;
    platform::GameObject* steeringSurface = nullptr;
};

// The rig at the start of the track: PlayerManager, PlayerMoveForward and PlayerMoveController on
// the root; the crowd object and the steering surface (the control panel) below it. The crowd
// makes its first soldier when it starts.
PlayerRig BuildPlayerRig(const RunnerTemplates& soldiers, platform::GameObject* parent = nullptr);

// The main camera behind and above the crowd, following `target` (the crowd object). The
// steering controller, when given, takes it as its touch camera.
CameraFollow* BuildGameCamera(platform::GameObject& target, PlayerMoveController* steering = nullptr);

}  // namespace content
