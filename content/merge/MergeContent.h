#pragma once
// The merge arena's scene data: the character roster and reinforcement lists read from
// content/data/merge/, a unit template for every character id and for the two reinforcement
// units, the enemy formations of content/data/levels/, and the arena's two 5 x 4 tile grids.
//
// Units made from one template share their object name (the fighters tell targets apart by it):
// a roster unit is named after its id ("pm3"), the reinforcement units "GunDam_Melee" and
// "GunDam_Range".
//
// Grid layout, in the grid's local space: four columns across x (column 0 on the left), rows along
// z. The player's row 0 is nearest the enemy, the enemy's row 0 nearest the player. The crowd
// trigger lies just before the player grid, clear of every tile, so units standing on the tiles
// never set it off.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "merge/CharacterRoster.h"
#include "merge/EnemyDataSO.h"
#include "platform/engine/Engine.h"

class GridManager;

namespace content {

struct MergeAssets {
    Quarrytide::Character::CharacterRoster roster;
    Quarrytide::Character::ReinforcementLists reinforcements;
    std::map<std::string, platform::Template, std::less<>> units;  // every roster id
    platform::Template meleeReinforcement, rangedReinforcement;

    // An invalid template for an id outside the roster.
    platform::Template Unit(std::string_view id) const;
    // GridManager's player lists: levels 1 to 10, then the reinforcement unit.
    std::vector<platform::Template> PlayerList(Quarrytide::Character::MyClass cls) const;
    // GridManager's enemy lists: levels 1 to 10.
    std::vector<platform::Template> EnemyList(Quarrytide::Character::MyClass cls) const;
};

inline constexpr const char* kRosterFile = "merge/characters.json";
inline constexpr const char* kReinforcementFile = "merge/reinforcements.json";

// Reads and checks the roster and the reinforcement lists below `dataDir` and builds every unit
// template. Nothing (and the error, also logged) when a file is bad.
std::optional<MergeAssets> LoadMergeAssets(const std::filesystem::path& dataDir, std::string& error);

// The level formations below `dataDir`, each cell resolved to its enemy unit template.
std::optional<EnemyDataSO::List> LoadEnemyFormations(const std::filesystem::path& dataDir,
                                                     const MergeAssets& assets, std::string& error);

// The damage number shown over a unit that is hit.
platform::Template FloatingTextTemplate();

// Builds the arena grid under `parent`: GridManager with its pools, the crowd trigger, 5 x 4
// player tiles with merge hints and 5 x 4 enemy tiles, and every unit list set from `assets`.
GridManager* BuildMergeGrid(const MergeAssets& assets, platform::GameObject* parent = nullptr);

}  // namespace content
