/*
 * Builds a level as a row of numbered roads, each pairing an obstacle with a floor piece, and
 * separately raises one last obstacle at a fixed distance. ClearMap refills three template
 * counters, which AutoGenLevel spends through RandomPlusTemplate, RandomSkillTemplate and
 * RandomMinusTemplate. Those three share the crowd's predictChacNumber: each reads it, adjusts it
 * by the expected gain or loss and writes it back, so roads have to be generated in running order.
 * SpawnFinalObstacle works from the crowd's actual child count instead.
 */
#include "track/MapManager.h"

#include <algorithm>
#include <string>

#include "core/VariableSystem.h"
#include "platform/tween/TransformTweens.h"
#include "runner/ChapChopBlade.h"
#include "runner/GroupEnemyRun.h"
#include "runner/GroupFriendlyRun.h"
#include "runner/TrapEnemyRange.h"
#include "runner/TrapHammer.h"
#include "runner/TrapPitGroup.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSawType1.h"
#include "runner/TrapSawType2.h"
#include "runner/TrapSentry.h"
#include "runner/TrapSpin.h"
#include "runner/TrapSpinDiskMulti.h"
#include "runner/TrapThorn.h"
#include "runner/TrapWallGroup.h"
#include "track/ChoiceClaimObstacle.h"
#include "track/Crowd.h"
#include "track/RandomByWeight.h"

using platform::GameObject;
using platform::Random;
using platform::Ref;
using platform::Template;
using platform::Vec3;

namespace {

// Whole number from lo to hi, both included; lo when the range is empty.
int RandomInclusive(int lo, int hi) {
    // The integer Range leaves out its upper bound, hence the + 1.
    return Random::Range(lo, hi + 1);
}

// The shrink of a trap: a big crowd loses k tenths, a small one is capped at c.
void Cut(int& p, int k, int c) {
    // Callers pass c = 10 - k, so both rules agree around ten soldiers. With k = 3 and c = 7, a
    // crowd of 20 becomes 14, one of 9 becomes 7, and one of 5 stays 5.
    if (p > 10)
        p = p - p * k / 10;
    else if (p > c)
        p = c;
}

// One to five tenths of p, rounded down but at least 1. For p = 7 and r = 5 it gives 35 / 10 = 3;
// for p = 4 and r = 2 the division would give 0, so the result is 1.
int SmallAmount(int p) {
    int r = RandomInclusive(1, 5);
    return p * r < 10 ? 1 : std::min(p, p * r / 10);
}

// The same idea in percent, 30 to 60 of them: p = 20 with r = 45 gives 900 / 100 = 9. A product
// below 100 would round to 0 and yields 1 instead.
int LargeAmount(int p) {
    int r = RandomInclusive(30, 60);
    return p * r < 100 ? 1 : std::min(p, p * r / 100);
}

// The best a plus-or-multiply pair can give: the crowd takes the better gate.
int PlusOrMultiplyGain(int p, int v, int m) {
    // Returns the increase, not the new size. With p = 5, v = 10, m = 2 the plus gate wins, 15
    // against 10, and the gain is 10; with p = 20 multiplying wins, 40 against 30, and the gain is
    // 20.
    return p + v > p * m ? v : p * (m - 1);
}

// Only a predicted crowd below six can be offered x4 or x5; from six on the factor is 2 or 3,
// which limits how fast the prediction grows.
int DrawMultiplier(int p) {
    return p < 6 ? RandomInclusive(2, 5) : RandomInclusive(2, 3);
}

KindOfClass DrawClass() {
    return static_cast<KindOfClass>(RandomInclusive(0, 1));
}

// Raises w by one so the two gates never show the same number.
int Distinct(int v, int w) {
    // The raised number may pass the top of the caller's draw: two draws of 10 from 1 to 10 show
    // as 10 and 11.
    return w == v ? w + 1 : w;
}

// Accepts null, so a failed spawn can be passed straight in.
template <class T>
T* Find(GameObject* go) {
    return go ? go->GetComponentInChildren<T>(true) : nullptr;
}

// Returns false so that a bool method can report the problem and give up in one statement.
bool Missing(const char* what) {
    platform::Debug::LogError(std::string("MapManager: ") + what + " is not set");
    return false;
}

// The component an obstacle template must carry; a missing one is reported with the template.
// A null object was already reported when it could not be made.
template <class T>
T* Need(GameObject* go, const char* templateName) {
    if (!go) return nullptr;
    T* t = Find<T>(go);
    if (!t) Missing((std::string("the component of ") + templateName).c_str());
    return t;
}

// Destroys the children from index keep onwards, last one first, and leaves the earlier ones
// untouched. A parent with no more than keep children loses nothing.
void DestroyChildrenFrom(GameObject& parent, size_t keep) {
    // Snapshot first: destroying edits the child list.
    std::vector<Ref<GameObject>> doomed;
    for (size_t i = keep; i < parent.children().size(); ++i) doomed.emplace_back(parent.children()[i].get());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        if (*it) platform::DestroyImmediate(it->Get());
}

}  // namespace

// Has to run before each AutoGenLevel, which counts these totals down to zero. The first two
// children of the platform pool survive, so whatever must outlast a level has to sit at index 0 or
// 1. The arena is shown from level 10 on. The totals add up to eight roads: three plus, three
// skill and two minus.
void MapManager::ClearMap() {
    if (mapPlatformPool) DestroyChildrenFrom(*mapPlatformPool, 2);
    if (arenaPrefab) arenaPrefab->SetActive(VariableSystem::currentLevel() > 9);
    totalPlusTemplate = 3;
    totalSkillTemplate = 3;
    totalMinusTemplate = 2;
}

bool MapManager::AutoGenLevel() {
    // Without the floor the track would lose its one-child-per-road shape: refuse to start.
    if (!mapPlatformPool) return Missing("mapPlatformPool");
    if (!mapTilePrefab.Valid()) return Missing("mapTilePrefab");
    // Roads 1 and 2 are fixed as one plus and one skill template, which leaves two of each sort
    // for roads 3 to 8.
    if (!RandomPlusTemplate(1) || !RandomSkillTemplate(2)) return false;
    // a and b pick the loop passes that get the remaining plus templates: a = 4 and b = 7 give i =
    // 1 and j = 4, so the second and fifth passes. Starting b at a + 2 keeps at least one other
    // pass between them.
    int a = RandomInclusive(3, 5);
    int b = RandomInclusive(a + 2, 8);
    int road = 3;
    int i = a - 3;
    int j = b - 3;
    // i and j each pass 0 exactly once, in different passes: those take the two plus templates.
    // Stopping on "nothing left above 0" rather than "all exactly 0" keeps a second call without
    // ClearMap from looping for ever.
    while (totalPlusTemplate > 0 || totalSkillTemplate > 0 || totalMinusTemplate > 0) {
        // 3 asks for a minus template and 2 for a skill template. If that sort is used up, the
        // pass places nothing and road does not advance, so the road numbers stay without gaps.
        int k = RandomInclusive(2, 3);
        bool ok = true;
        if (i == 0 || j == 0) {
            ok = RandomPlusTemplate(road++);
        } else if (k == 3 && totalMinusTemplate >= 1) {
            ok = RandomMinusTemplate(road++);
        } else if (k == 2 && totalSkillTemplate >= 1) {
            ok = RandomSkillTemplate(road++);
        }
        // Stops at the first failure; the roads spawned before it stay in the scene.
        if (!ok) return false;
        // Both count passes, not roads, so they also go down when a pass has placed nothing.
        --i;
        --j;
    }
    return true;
}

// Adds exactly one child to the platform pool per successful call, either a real tile or a bare
// placeholder at the same position.
void MapManager::SpawnPlatformMap(int roadNumber, bool isEmpty) {
    if (!mapPlatformPool) {
        Missing("mapPlatformPool");
        return;
    }
    Vec3 at{0, 0, RoadZ(roadNumber)};
    if (isEmpty) {
        // Keeps one child per road in the platform pool while the trap brings its own floor.
        GameObject* slot = GameObject::Create("EmptyPlatform", mapPlatformPool.Get());
        slot->transform().SetPosition(at);
        return;
    }
    if (!mapTilePrefab.Valid()) {
        Missing("mapTilePrefab");
        return;
    }
    platform::Instantiate(mapTilePrefab, at, platform::Quat{}, mapPlatformPool.Get());
}

// Shared entry for road obstacles and the final one. It checks the pool and the template before
// creating anything, and reports a failure under the name in what; callers only have to test for
// null.
GameObject* MapManager::SpawnObstacle(const Template& t, const char* what, Vec3 position) {
    if (!mapObstaclePool) {
        Missing("mapObstaclePool");
        return nullptr;
    }
    if (!t.Valid()) {
        Missing(what);
        return nullptr;
    }
    return platform::Instantiate(t, position, platform::Quat{}, mapObstaclePool.Get());
}

// The gate comes back with its template settings. The caller fills in the options and then calls
// DisplayInformation, otherwise the labels would not match the values.
ChoiceClaimObstacle* MapManager::SpawnGate(int roadNumber) {
    GameObject* go = SpawnObstacle(ChoiceObstaclesPrefab, "ChoiceObstaclesPrefab", {0, 0, RoadZ(roadNumber)});
    return Need<ChoiceClaimObstacle>(go, "ChoiceObstaclesPrefab");
}

// Places something that enlarges the crowd and adds the expected gain to the prediction. The
// obstacle is made before the floor, and the counter and prediction change last, so a failure
// leaves both as they were.
bool MapManager::RandomPlusTemplate(int roadNumber) {
    auto* crowd = FindCrowd();
    if (!crowd) return Missing("the crowd");
    int p = crowd->predictChacNumber;
    int gain = 0;
    // Weights 40, 30 and 30 stand for a gate pair acting on any soldier, a gate pair acting on one
    // class, and a group of friendly runners.
    int choice = RandomByWeight::Range({40, 30, 30});
    if (choice == 0 || choice == 1) {
        ChoiceClaimObstacle* gate = SpawnGate(roadNumber);
        if (!gate) return false;
        SpawnPlatformMap(roadNumber, false);
        gate->isRandomUnit = choice == 0;
        gate->Option1Choice = KindOfChoice::plus;
        if (choice == 1) gate->Option1Unit = DrawClass();
        int v = RandomInclusive(1, 10);
        gate->option1Value = v;
        if (choice == 1 && roadNumber == 1) {
            // The first road offers two plus gates, so the very first choice is never a loss.
            gate->Option2Choice = KindOfChoice::plus;
            gate->Option2Unit = DrawClass();
            int w = Distinct(v, RandomInclusive(1, 10));
            gate->option2Value = w;
            // The prediction assumes the crowd takes the larger plus, so later roads are sized for
            // a player who chooses well.
            gain = std::max(v, w);
        } else {
            gate->Option2Choice = KindOfChoice::multi;
            if (choice == 1) gate->Option2Unit = DrawClass();
            int m = DrawMultiplier(p);
            gate->option2Value = m;
            gain = PlusOrMultiplyGain(p, v, m);
        }
        // Only now are all options set, so the labels, materials and icons are drawn from the
        // final values.
        gate->DisplayInformation();
    } else {
        GameObject* go =
            SpawnObstacle(GroupFriendlyRunPrefab, "GroupFriendlyRunPrefab", {0, 0, RoadZ(roadNumber)});
        auto* group = Need<GroupFriendlyRun>(go, "GroupFriendlyRunPrefab");
        if (!group) return false;
        SpawnPlatformMap(roadNumber, false);
        int kind = RandomInclusive(0, 6);
        group->kindOfFriendly = static_cast<GroupFriendlyRun::KindOfFriendly>(kind);
        if (kind <= 1) {
            group->numberFriendly = RandomInclusive(1, 5);
            gain = group->numberFriendly;
        } else {
            // Only kinds 0 and 1 get a drawn head count. For the others the prediction uses a
            // fixed gain: 10 for kinds 2 to 4, 3 for kinds 5 and 6.
            gain = kind <= 4 ? 10 : 3;
        }
    }
    --totalPlusTemplate;
    crowd->predictChacNumber = p + gain;
    return true;
}

namespace {

// The two trap lists: the first thirteen are drawn with weight 70, the last six with weight 30.
enum SkillTrap {
    // These values index kSkillTraps, so the order here and the order of the rows there have to
    // change together.
    SawType1,
    SawType2,
    Wall,
    Thorn,
    Ramp,
    SpinDiskMulti,
    SpinClubSingle,
    SpinClubDouble,
    SpinClubFour,
    YellowSpinClubH,
    YellowSpinClubV,
    SpinDiskPlatform,
    PitGroup,
    SpikeTrip,
    FoldBridge,
    PingPongpit,
    SwingBlade,
    ChopBlade,
    Hammer,
    SkillTrapCount
};
// The first list runs from 0 to PitGroup, which makes 12 + 1 = 13 entries. A trap added to that
// list has to go before PitGroup, or this constant has to name the new last entry.
constexpr int kFirstListSize = PitGroup + 1;

// The prefab is held as a pointer to member, so the table can be a compile-time constant while the
// template itself is read from the MapManager instance at spawn time.
struct SkillEntry {
    Template MapManager::*prefab;
    const char* name;
    bool emptyFloor;  // pit-like traps bring their own floor
};

// One row per SkillTrap, in the same order. A row left out at the end would still compile, but
// would hold a null member pointer and a null name.
constexpr SkillEntry kSkillTraps[SkillTrapCount] = {
    {&MapManager::TrapSawType1, "TrapSawType1", false},
    {&MapManager::TrapSawType2, "TrapSawType2", false},
    {&MapManager::TrapWall, "TrapWall", false},
    {&MapManager::TrapThorn, "TrapThorn", false},
    {&MapManager::TrapRamp, "TrapRamp", false},
    {&MapManager::TrapSpinDiskMulti, "TrapSpinDiskMulti", false},
    {&MapManager::TrapSpinClubSingle, "TrapSpinClubSingle", false},
    {&MapManager::TrapSpinClubDouble, "TrapSpinClubDouble", false},
    {&MapManager::TrapSpinClubFour, "TrapSpinClubFour", false},
    {&MapManager::TrapYellowSpinClubH, "TrapYellowSpinClubH", false},
    {&MapManager::TrapYellowSpinClubV, "TrapYellowSpinClubV", false},
    {&MapManager::TrapSpinDiskPlatform, "TrapSpinDiskPlatform", false},
    {&MapManager::TrapPitGroup, "TrapPitGroup", true},
    {&MapManager::TrapSpikeTrip, "TrapSpikeTrip", false},
    {&MapManager::TrapFoldBridge, "TrapFoldBridge", true},
    {&MapManager::TrapPingPongpit, "TrapPingPongpit", true},
    {&MapManager::TrapSwingBlade, "TrapSwingBlade", false},
    {&MapManager::TrapChopBlade, "TrapChopBlade", false},
    {&MapManager::TrapHammer, "TrapHammer", false},
};

// Writes the trap's settings and updates the prediction; false when the template lacks its component.
bool SetUpSkillTrap(SkillTrap which, GameObject* go, int& p) {
    const char* name = kSkillTraps[which].name;
    // Each case draws the trap's variant and lowers p by the loss expected from it. The stronger
    // the drawn setting, the larger the cut, so the trap and the prediction have to be changed
    // together.
    switch (which) {
        case SawType1: {
            auto* t = Need<TrapSawType1>(go, name);
            if (!t) return false;
            t->kind = static_cast<TrapSawType1::KindSawType1>(RandomInclusive(0, 1));
            Cut(p, 3, 7);
            return true;
        }
        case SawType2: {
            auto* t = Need<TrapSawType2>(go, name);
            if (!t) return false;
            t->kind = static_cast<TrapSawType2::KindOfSawType2>(RandomInclusive(0, 2));
            int before = p;
            Cut(p, 6, 4);
            // Logs the crowd left and the crowd lost: 20 loses six tenths and prints 8-12. Crowds
            // of ten or fewer are not logged.
            if (before > 10) platform::Debug::Log(std::to_string(p) + "-" + std::to_string(before - p));
            return true;
        }
        case Wall: {
            auto* t = Need<TrapWallGroup>(go, name);
            if (!t) return false;
            int w = RandomInclusive(1, 8);
            t->length = w;
            t->kind = static_cast<TrapWallGroup::KindOfTrapWall>(RandomInclusive(0, 1));
            // The length is also the number of tenths lost: with w = 4 a crowd of 20 drops to 12,
            // and one of 9 is capped at 6.
            Cut(p, w, 10 - w);
            return true;
        }
        case Thorn: {
            auto* t = Need<TrapThorn>(go, name);
            if (!t) return false;
            int n = RandomInclusive(1, 5);
            t->thornNumber = n;
            // 3 is outside the named lanes; the trap treats it as the middle.
            t->position = static_cast<TrapThorn::Position>(RandomInclusive(0, 3));
            Cut(p, n, 10 - n);
            return true;
        }
        case Ramp: {
            auto* t = Need<TrapRamp>(go, name);
            if (!t) return false;
            int r = RandomInclusive(1, 4);
            t->rampNumber = r;
            // Runs the other way round from the walls: more ramps mean a smaller loss. One ramp
            // costs eight tenths, four ramps cost two.
            Cut(p, 10 - 2 * r, 2 * r);
            return true;
        }
        case SpinDiskMulti: {
            auto* t = Need<TrapSpinDiskMulti>(go, name);
            if (!t) return false;
            int d = RandomInclusive(1, 8);
            t->diskNumber = d;
            t->position = static_cast<TrapSpinDiskMulti::Position>(RandomInclusive(0, 2));
            Cut(p, d, 10 - d);
            return true;
        }
        case SpinClubSingle:
        case SpinClubDouble:
        case SpinClubFour:
        case YellowSpinClubH: {
            auto* t = Need<TrapSpin>(go, name);
            if (!t) return false;
            t->position = static_cast<TrapSpin::Position>(RandomInclusive(0, 1));
            Cut(p, 5, 5);
            return true;
        }
        // Neither this trap nor SpinDiskPlatform has a setting to write, so no component is looked
        // up and the setup cannot fail.
        case YellowSpinClubV:
            Cut(p, 2, 8);
            return true;
        case SpinDiskPlatform:
            Cut(p, 3, 7);
            return true;
        case PitGroup: {
            auto* t = Need<TrapPitGroup>(go, name);
            if (!t) return false;
            t->pos = TrapPitGroup::position::left;
            Cut(p, 5, 5);
            return true;
        }
        // Placed without settings and without any predicted loss.
        case SpikeTrip:
        case FoldBridge:
            return true;
        case PingPongpit:
            p = p >= 10 ? p * 5 / 10 : 5;
            return true;
        case SwingBlade:
            // However large the crowd, five are expected to get through; smaller predictions stay
            // as they are.
            if (p >= 6) p = 5;
            return true;
        case ChopBlade: {
            auto* t = Need<ChapChopBlade>(go, name);
            if (!t) return false;
            t->position = static_cast<ChapChopBlade::Position>(RandomInclusive(0, 1));
            if (p >= 6) p = 5;
            return true;
        }
        case Hammer: {
            auto* t = Need<TrapHammer>(go, name);
            if (!t) return false;
            t->type = static_cast<TrapHammer::Type>(RandomInclusive(0, 2));
            if (p >= 7) p = 6;
            return true;
        }
        case SkillTrapCount:
            break;
    }
    // Reached only for a value that names no trap, which the caller treats as a failed setup.
    return false;
}

}  // namespace

// Places one trap from the table and applies its expected loss. The setup works on a local copy of
// the prediction, which is written back, together with the counter, only after the trap is
// complete.
bool MapManager::RandomSkillTemplate(int roadNumber) {
    auto* crowd = FindCrowd();
    if (!crowd) return Missing("the crowd");
    int list = RandomByWeight::Range({70, 30});
    // The list is drawn first, then a trap evenly within it: indexes 0 to 12 or 13 to 18. At 70 /
    // 13 and 30 / 6 a single trap has a chance of about 5.4 or 5 in 100, so the two lists come out
    // nearly even per trap.
    auto which = static_cast<SkillTrap>(list == 0 ? Random::Range(0, kFirstListSize)
                                                  : Random::Range(kFirstListSize, SkillTrapCount));
    const SkillEntry& entry = kSkillTraps[which];
    GameObject* go = SpawnObstacle(this->*entry.prefab, entry.name, {0, 0, RoadZ(roadNumber)});
    if (!go) return false;
    int p = crowd->predictChacNumber;
    if (!SetUpSkillTrap(which, go, p)) return false;
    // The floor waits until the setup has succeeded, so a failed trap adds no child to the
    // platform pool.
    SpawnPlatformMap(roadNumber, entry.emptyFloor);
    crowd->predictChacNumber = p;
    --totalSkillTemplate;
    return true;
}

// Chooses between two minus gates and two divide gates, and lowers p by the loss it expects.
// Predictions below ten get minus gates only.
bool MapManager::FillMinusGate(ChoiceClaimObstacle& gate, int& p) {
    bool anySoldier = Random::Value() < 0.5f;
    gate.isRandomUnit = anySoldier;
    if (!anySoldier) {
        gate.Option1Unit = DrawClass();
        gate.Option2Unit = DrawClass();
    }
    auto bothMinus = [&](int v, int w) {
        gate.Option1Choice = KindOfChoice::minus;
        gate.option1Value = v;
        gate.Option2Choice = KindOfChoice::minus;
        gate.option2Value = w;
        // Any soldier: assume the crowd picks the worse gate; one class: the milder one.
        p -= anySoldier ? std::max(v, w) : std::min(v, w);
    };
    if (p < 10) {
        if (anySoldier) {
            int v = SmallAmount(p);
            // Both amounts are worked out before bothMinus runs, so the second draw still sees p
            // before the loss is taken off.
            bothMinus(v, Distinct(v, SmallAmount(p)));
        } else {
            auto draw = [&] {
                int r = RandomInclusive(1, 5);
                return p * r < 1 ? 1 : std::min(p, p * r);
            };
            int v = draw();
            bothMinus(v, Distinct(v, draw()));
        }
    } else if (Random::Value() < 0.5f) {
        // p is at least 10 here, so 30 to 60 percent never rounds to zero: p = 20 gives 6 to 12.
        int v = LargeAmount(p);
        bothMinus(v, Distinct(v, LargeAmount(p)));
    } else {
        gate.Option1Choice = KindOfChoice::divine;
        gate.Option2Choice = KindOfChoice::divine;
        gate.option1Value = anySoldier ? 2 : 4;
        gate.option2Value = anySoldier ? 3 : 6;
        // Counts on the crowd taking the first gate, which has the smaller divisor: p = 24 becomes
        // 12 for any soldier or 6 for one class.
        p = p / gate.option1Value;
    }
    gate.DisplayInformation();
    return true;
}

// Places a gate pair, melee enemies, ranged enemies or a sentry, with equal chances. Each return
// on failure comes before the counter and the shared prediction are touched.
bool MapManager::RandomMinusTemplate(int roadNumber) {
    auto* crowd = FindCrowd();
    if (!crowd) return Missing("the crowd");
    int p = crowd->predictChacNumber;
    Vec3 at{0, 0, RoadZ(roadNumber)};
    switch (Random::Range(0, 4)) {
        case 0: {
            ChoiceClaimObstacle* gate = SpawnGate(roadNumber);
            if (!gate) return false;
            SpawnPlatformMap(roadNumber, false);
            FillMinusGate(*gate, p);
            break;
        }
        case 1: {
            auto* group = Need<GroupEnemyRun>(SpawnObstacle(GroupEnemyRunMelee, "GroupEnemyRunMelee", at),
                                              "GroupEnemyRunMelee");
            if (!group) return false;
            SpawnPlatformMap(roadNumber, false);
            // A big crowd meets 30-60 % of itself; no floor of one enemy here.
            group->numberEnemy = p > 9 ? p * RandomInclusive(30, 60) / 100 : SmallAmount(p);
            // Each enemy is assumed to cost the crowd one soldier.
            p -= group->numberEnemy;
            break;
        }
        case 2: {
            auto* group = Need<TrapEnemyRange>(SpawnObstacle(GroupEnemyRanged, "GroupEnemyRanged", at),
                                               "GroupEnemyRanged");
            if (!group) return false;
            SpawnPlatformMap(roadNumber, false);
            group->numberEnemy = p < 10 ? SmallAmount(p) : LargeAmount(p);
            p -= group->numberEnemy;
            break;
        }
        default: {
            auto* sentry = Need<TrapSentry>(SpawnObstacle(Turret, "Turret", at), "Turret");
            if (!sentry) return false;
            SpawnPlatformMap(roadNumber, false);
            // The number of soldiers the sentry may take is both its setting and the predicted
            // loss, so the two stay equal.
            sentry->playerNumberKill = p < 10 ? SmallAmount(p) : LargeAmount(p);
            p -= sentry->playerNumberKill;
            break;
        }
    }
    crowd->predictChacNumber = p;
    --totalMinusTemplate;
    return true;
}

// Raises a single obstacle out of the ground at z 190, using the crowd as it is now. It adds no
// floor and leaves the counters and the prediction alone. If the template or its component is
// missing, it returns before the rise and the effect.
void MapManager::SpawnFinalObstacle() {
    auto* crowd = FindCrowd();
    if (!crowd) {
        Missing("the crowd");
        return;
    }
    int n = crowd->gameObject().transform().childCount();
    const float z = 190;
    Vec3 below{0, -5, z};
    GameObject* go = nullptr;

    if (Random::Value() > 0.5f) {
        // An opponent sized to leave the crowd about ten soldiers (or half of a small crowd).
        int x = 0;
        int divisor = 0;
        if (n > 20) {
            x = n - 10;
            // The division rounds up, so dividing leaves ten or fewer: for n = 45 the minus gate
            // takes 35 and leaves 10, while the divisor is 5 and leaves 9.
            divisor = (n + 9) / 10;
        } else {
            // Range leaves out the upper bound, so n = 20 draws from 10 to 12 and gives 10 or 11.
            x = Random::Range(n * 50 / 100, n * 60 / 100);
        }
        switch (Random::Range(0, 4)) {
            case 0: {
                go = SpawnObstacle(ChoiceObstaclesPrefab, "ChoiceObstaclesPrefab", below);
                auto* gate = Need<ChoiceClaimObstacle>(go, "ChoiceObstaclesPrefab");
                if (!gate) return;
                gate->isRandomUnit = true;
                gate->Option1Choice = KindOfChoice::minus;
                gate->option1Value = x;
                gate->Option2Choice = KindOfChoice::divine;
                // divisor is still 0 for a crowd of 20 or fewer, so a small crowd draws 2 or 3
                // here instead.
                gate->option2Value = n > 20 ? divisor : RandomInclusive(2, 3);
                gate->DisplayInformation();
                break;
            }
            case 1: {
                go = SpawnObstacle(GroupEnemyRunMelee, "GroupEnemyRunMelee", below);
                auto* group = Need<GroupEnemyRun>(go, "GroupEnemyRunMelee");
                if (!group) return;
                group->numberEnemy = x;
                break;
            }
            case 2: {
                go = SpawnObstacle(GroupEnemyRanged, "GroupEnemyRanged", below);
                auto* group = Need<TrapEnemyRange>(go, "GroupEnemyRanged");
                if (!group) return;
                group->numberEnemy = x;
                break;
            }
            default: {
                go = SpawnObstacle(Turret, "Turret", below);
                auto* sentry = Need<TrapSentry>(go, "Turret");
                if (!sentry) return;
                sentry->playerNumberKill = x;
                break;
            }
        }
    } else if (n > 20) {
        // Big crowds meet the harsh settings only: by the figures in SetUpSkillTrap, each of these
        // four costs six to eight tenths of the crowd.
        switch (Random::Range(0, 4)) {
            case 0: {
                // The leading :: reaches the component class, because inside MapManager the plain
                // name means the template member. The assignment to go keeps the object for the
                // rise at the end.
                auto* t = Need<::TrapSawType2>(go = SpawnObstacle(TrapSawType2, "TrapSawType2", below),
                                               "TrapSawType2");
                if (!t) return;
                t->kind = static_cast<::TrapSawType2::KindOfSawType2>(RandomInclusive(0, 2));
                break;
            }
            case 1: {
                auto* t = Need<TrapWallGroup>(go = SpawnObstacle(TrapWall, "TrapWall", below), "TrapWall");
                if (!t) return;
                t->length = RandomInclusive(6, 8);
                t->kind = static_cast<TrapWallGroup::KindOfTrapWall>(RandomInclusive(0, 1));
                break;
            }
            case 2: {
                auto* t = Need<::TrapRamp>(go = SpawnObstacle(TrapRamp, "TrapRamp", below), "TrapRamp");
                if (!t) return;
                t->rampNumber = 1;
                break;
            }
            default: {
                auto* t = Need<::TrapSpinDiskMulti>(
                    go = SpawnObstacle(TrapSpinDiskMulti, "TrapSpinDiskMulti", below), "TrapSpinDiskMulti");
                if (!t) return;
                t->diskNumber = RandomInclusive(6, 8);
                t->position = static_cast<::TrapSpinDiskMulti::Position>(RandomInclusive(0, 2));
                break;
            }
        }
    } else {
        // Crowds of 20 or fewer get traps whose settings cost five or six tenths by the same
        // figures.
        switch (Random::Range(0, 5)) {
            case 0: {
                auto* t = Need<::TrapThorn>(go = SpawnObstacle(TrapThorn, "TrapThorn", below), "TrapThorn");
                if (!t) return;
                t->thornNumber = 5;
                t->position = static_cast<::TrapThorn::Position>(RandomInclusive(0, 3));
                break;
            }
            case 1: {
                auto* t = Need<TrapWallGroup>(go = SpawnObstacle(TrapWall, "TrapWall", below), "TrapWall");
                if (!t) return;
                t->length = RandomInclusive(5, 6);
                t->kind = static_cast<TrapWallGroup::KindOfTrapWall>(RandomInclusive(0, 1));
                break;
            }
            case 2: {
                auto* t = Need<::TrapSpinDiskMulti>(
                    go = SpawnObstacle(TrapSpinDiskMulti, "TrapSpinDiskMulti", below), "TrapSpinDiskMulti");
                if (!t) return;
                t->diskNumber = RandomInclusive(5, 6);
                t->position = static_cast<::TrapSpinDiskMulti::Position>(RandomInclusive(0, 2));
                break;
            }
            case 3: {
                auto* t = Need<TrapSpin>(go = SpawnObstacle(TrapSpinClubFour, "TrapSpinClubFour", below),
                                         "TrapSpinClubFour");
                if (!t) return;
                t->position = static_cast<TrapSpin::Position>(RandomInclusive(0, 1));
                break;
            }
            default:
                // No setting is written to this one, so only the spawned object itself is checked.
                go = SpawnObstacle(TrapYellowSpinClubH, "TrapYellowSpinClubH", below);
                if (!go) return;
                break;
        }
    }
    // Rises out of the road in front of the crowd.
    platform::tween::DOMove(go->transform(), Vec3{0, 0, z}, 0.3f);
    if (spawnTrapEffect) spawnTrapEffect->Play();
}
