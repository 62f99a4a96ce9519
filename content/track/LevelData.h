#pragma once
// The data of the hand-made levels and of the enemy formations, read from content/data/levels/
// and checked on load: a missing or malformed entry gives an error naming the file and the entry,
// e.g. `levels/level_03.json: roads[4].numberEnemy: missing`.
//
// Hand-made level, levels/level_NN.json (NN = 01 ... 09):
//   { "level": N,
//     "roads": [ exactly 8 road objects; road i (from 1) stands at z = 20 * i ] }
// A road object has "obstacle" and the fields of that obstacle, all required unless noted:
//   "none"                             a plain floor tile
//   "gate"         "isRandomUnit" (bool), "isOneOptionOnly" (bool, optional, default false),
//                  "option1", and "option2" unless isOneOptionOnly; an option is
//                  { "choice": "plus"|"minus"|"multi"|"divine", "value": 1..100,
//                    "unit": "Meelee"|"Ranged" (only when isRandomUnit is false) }
//   "friendly"     "kindOfFriendly" 0..6; kinds 0 and 1 also "numberFriendly" 1..20 and
//                  "position" "left"|"middle"|"right"
//   "enemyMelee"   "numberEnemy" 1..50
//   "enemyRanged"  "numberEnemy" 1..50
//   "turret"       "playerNumberKill" 1..50
//   "trap"         "trap": a trap template name, plus exactly that trap's settings:
//                  TrapSawType1 kind 0..1; TrapSawType2 kind 0..2; TrapWall length 1..8, kind 0..1;
//                  TrapThorn thornNumber 1..10, position 0..2; TrapRamp rampNumber 1..5;
//                  TrapSpinDiskMulti diskNumber 1..10, position 0..2; TrapSpinClubSingle,
//                  TrapSpinClubDouble, TrapSpinClubFour, TrapYellowSpinClubH position 0..1;
//                  TrapSpinDiskPlatform type 0..2; TrapPitGroup pos 0..1; TrapChopBlade position
//                  0..1; TrapHammer type 0..2; TrapYellowSpinClubV, TrapSpikeTrip, TrapFoldBridge,
//                  TrapPingPongpit, TrapSwingBlade none.
// Unknown fields are errors too, so a misspelt setting never passes silently.
//
// Enemy formations, levels/enemy_formations.json, in the format EnemyDataSO::Load reads. Entry
// n - 1 is the formation of level n: the first nine belong to the hand-made levels, the rest to
// generated levels in rising strength (levels past the end use the last). Row 0 is the enemy row
// nearest the player; cells are null or "em1" ... "em10" / "er1" ... "er10".
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "track/KindOfChoice.h"
#include "track/KindOfClass.h"

namespace content {

struct GateOptionDesign {
    KindOfChoice choice = KindOfChoice::plus;
    int value = 0;
    KindOfClass unit = KindOfClass::Meelee;
};

struct RoadDesign {
    enum class Obstacle { None, Gate, Friendly, EnemyMelee, EnemyRanged, Turret, Trap };
    Obstacle obstacle = Obstacle::None;
    // gate
    bool isRandomUnit = true;
    bool isOneOptionOnly = false;
    GateOptionDesign option1, option2;
    // friendly
    int kindOfFriendly = 0;
    int numberFriendly = 0;
    int position = 1;  // 0 left, 1 middle, 2 right
    // enemy groups and turret
    int count = 0;
    // trap
    std::string trap;
    std::map<std::string, int> settings;
};

struct LevelDesign {
    int level = 0;
    std::vector<RoadDesign> roads;
};

inline constexpr int kRoadsPerLevel = 8;
inline constexpr int kFirstLevelCount = 9;
// Returns nothing and fills `error` on failure; `file` is the name used in messages.
std::optional<LevelDesign> ParseLevel(std::string_view json, const std::string& file, std::string& error);

// File readers below `dataDir` (the content data folder); they also log the error.
std::optional<LevelDesign> LoadLevelFile(const std::filesystem::path& dataDir, int level, std::string& error);
// All nine hand-made levels, in order; stops at the first bad file.
std::optional<std::vector<LevelDesign>> LoadFirstLevels(const std::filesystem::path& dataDir,
                                                        std::string& error);

// "levels/level_03.json" for level 3.
std::string LevelFileName(int level);
inline constexpr const char* kFormationsFile = "levels/enemy_formations.json";

}  // namespace content
