#pragma once
// The track's scene data: floor tiles, gate pairs, groups, traps, turret and arena templates, the
// track container with its two scene platforms, the backgrounds with the world bend, and the nine
// hand-made level templates built from content/data/levels/.
//
// Geometry: the road is 10 wide, centred on x = 0; road n stands at z = 20 n; the start platform
// runs from z = -30 to 10 under the crowd, the end platform from 170 to 200 under the last
// obstacle (z = 190); the arena stands at z = 220 with the merge grid's place 2.4 before it.
#include <string>
#include <vector>

#include "content/track/LevelData.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"

class MapManager;

namespace content {

// The materials of the track, shared by every template. All of them carry the world bend.
struct TrackMaterials {
    platform::MaterialPtr floorSide[4], floorTop[4];  // Default, Galaxy, Lava, Rainbow
    platform::MaterialPtr good, bad, goodLight, badLight, goodParticle, badParticle;
    platform::MaterialPtr frame, metal, blade, pit, wall, button, enemy, friendly, arena, ground;
    std::vector<platform::MaterialPtr> All() const;
};
const TrackMaterials& Materials();

platform::Template MapTileTemplate();
platform::Template ChoiceObstaclesTemplate();
platform::Template GroupFriendlyRunTemplate();
// The crowd's own soldier templates, used as the body of the friendly soldiers so that those who
// join the crowd become full units on the grid. Until set, friendly soldiers are plain figures.
void SetFriendlySoldierTemplates(platform::Template melee, platform::Template ranged);
platform::Template GroupEnemyRunMeleeTemplate();
platform::Template GroupEnemyRangedTemplate();
platform::Template TurretTemplate();
// By the template field name used on MapManager ("TrapSawType1" ... "TrapHammer"); an invalid
// template for an unknown name.
platform::Template TrapTemplate(const std::string& name);
// A wall of the wall trap, `length` wide ("Wall1m" ... "Wall8m").
platform::Template WallTemplate(int length);
// The arena; its child "GridPlace" marks where the merge grid stands (2.4 before the arena).
platform::Template ArenaTemplate();

// Every template field of the track assembly.
void AssignTemplates(MapManager& map);

// The track container: MapManager with the platform pool (two scene platforms), the obstacle pool
// (ObstaclesManager), the arena shown from level 10 on, and the track-end check.
platform::GameObject* BuildTrack(platform::GameObject* parent = nullptr);
// Five backgrounds (listed Default, Galaxy, Lava, Rain, Rainbow) with their fog tints and the
// world bend over the track materials.
platform::GameObject* BuildEnvironment(platform::GameObject* parent = nullptr);
// The land either side of the road from the start platform to the arena. Built switched off: the
// level loader switches it on once the first level stands (its default platforms).
platform::GameObject* BuildDefaultMap(platform::GameObject* parent = nullptr);

// One hand-made level: its eight roads with floors and obstacles, and its own arena, under a root
// carrying FirstLevels.
platform::Template HandMadeLevelTemplate(const LevelDesign& level);
// The nine hand-made levels read from `dataDir`; empty (with `error` set) when a file is bad.
std::vector<platform::Template> FirstLevelTemplates(const std::filesystem::path& dataDir, std::string& error);

}  // namespace content
