#pragma once
// The merge arena's helpers: the tutorial's pointing hand and the two support flyers, built under
// the merge grid so they move with the arena from level to level.
//
//   MergeGrid/GuideHand     the tutorial hand of the scene's TutorialManager
//   MergeGrid/AidPlane      the support plane, layer 10, with its coin label "txt_Valuecoin"
//   MergeGrid/FlyGunDam     the support robot, layer 11, with "Sword", "Gun" and the bubble "Buble"
//
// Both flyers circle at 5 to 7 units over the ground between the player's grid and the enemy's,
// where the merge camera sees them clear of the screen's buttons. They start hidden; the pre-battle
// screen shows one of them.
class GridManager;
class TutorialManager;
class AidPlane;
class FlyGunDam;
namespace platform {
class GameObject;
}

namespace content {

// The hand goes under the grid; the manager itself stands with the scene's other managers.
void BuildGuideHand(GridManager& grid, TutorialManager& tutorial);

struct SupportFlyers {
    AidPlane* plane = nullptr;
    FlyGunDam* robot = nullptr;
};
SupportFlyers BuildSupportFlyers(GridManager& grid);

}  // namespace content
