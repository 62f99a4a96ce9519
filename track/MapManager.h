#pragma once
// Builds the runner track of every generated level: eight roads of one obstacle each, drawn from
// plus (grows the crowd), skill (traps) and minus (shrinks the crowd) templates. Each obstacle's
// strength is tuned against the crowd's predicted count, which the obstacle then updates with what
// the crowd would keep after it.
//
// Also raises the one last obstacle the track-end check asks for on a big crowd.
#include <vector>

#include "core/SharedInstance.h"
#include "platform/engine/Engine.h"
#include "platform/render/ParticleSystem.h"

class ChoiceClaimObstacle;

class MapManager : public platform::Component {
  public:
    inline static platform::Ref<MapManager> instance;

    platform::Ref<platform::GameObject> mapPlatformPool;  // first two children are scene platforms
    platform::Ref<platform::GameObject> mapObstaclePool;
    platform::Ref<platform::ParticleSystem> spawnTrapEffect;
    platform::Template mapTilePrefab;
    platform::Ref<platform::GameObject> arenaPrefab;
    float mapTileBoundZ = 20;

    platform::Template ChoiceObstaclesPrefab;
    platform::Template GroupFriendlyRunPrefab;
    platform::Template TrapSawType1, TrapSawType2, TrapWall, TrapThorn, TrapRamp, TrapSpinDiskMulti;
    platform::Template TrapSpinClubSingle, TrapSpinClubDouble, TrapSpinClubFour;
    platform::Template TrapYellowSpinClubH, TrapYellowSpinClubV, TrapPitGroup;
    platform::Template TrapSpikeTrip, TrapFoldBridge, TrapPingPongpit, TrapSpinDiskPlatform;
    platform::Template TrapSwingBlade, TrapChopBlade, TrapHammer;
    platform::Template GroupEnemyRunMelee;
    platform::Template GroupEnemyRanged;
    platform::Template Turret;

    int totalPlusTemplate = 3;
    int totalSkillTemplate = 3;
    int totalMinusTemplate = 2;

    void Awake() override { SharedInstance::Register(instance, this); }
    void Start() override { mapTileBoundZ = 20; }

    void ClearMap();
    // Returns false when a template or container is missing; the build stops there.
    bool AutoGenLevel();
    void SpawnPlatformMap(int roadNumber, bool isEmpty);
    bool RandomPlusTemplate(int roadNumber);
    bool RandomSkillTemplate(int roadNumber);
    bool RandomMinusTemplate(int roadNumber);
    void SpawnFinalObstacle();

    // The z at which road n (its floor and its obstacle) stands.
    float RoadZ(int roadNumber) const { return mapTileBoundZ * static_cast<float>(roadNumber); }

  private:
    // Creates `t` under the obstacle pool at `position`; logs and returns null when it can't.
    platform::GameObject* SpawnObstacle(const platform::Template& t, const char* what,
                                        platform::Vec3 position);
    ChoiceClaimObstacle* SpawnGate(int roadNumber);
    bool FillMinusGate(ChoiceClaimObstacle& gate, int& p);
};
