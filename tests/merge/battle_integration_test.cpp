/*
 * Plays whole fights with the shipped units and checks how they end against the referee's own
 * books. A formation is laid on the tiles of a BattleArena, StartFight fills the referee's lists
 * from the units already placed, and RunToDecision steps the world until a result screen opens.
 * The health totals, the survivor lists and the pools must then agree with one another. Further
 * tests replay a fight from the same seed, bring a soldier from the running crowd into battle, and
 * pit a full unmergeable grid against the last shipped formation.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "battle_arena.h"
#include "content/scenes/MainScene.h"
#include "core/EventManager.h"
#include "merge/BulletBase.h"
#include "merge/EnemyDataSO.h"
#include "merge_test_support.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"

using namespace platform;
using battle_test::BattleArena;

namespace {

using Ids = std::vector<std::string>;

Ids Repeat(const std::string& id, int n) {
    return Ids(static_cast<size_t>(n), id);
}
Ids Join(std::initializer_list<Ids> parts) {
    Ids all;
    for (const Ids& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Units are listed in tile order, row by row. The name appears in the trace of a failing check.
struct Formation {
    const char* name;
    Ids players, enemies;
    int winner;  // +1 the player, -1 the enemy, 0 not fixed in advance
};

// The full grids must stay last, because the replay test takes its formation with back(). They
// hold 6 + 4 + 6 + 3 + 1 = 20 players and 6 + 4 + 5 + 5 = 20 enemies.
std::vector<Formation> Formations() {
    return {
        {"one on one", {"pm1"}, {"em1"}, 0},
        {"strong player", {"pm3", "pm3", "pr3", "pr2"}, {"em1", "em1", "er1"}, +1},
        {"weak player", {"pm1", "pr1"}, {"em4", "em4", "er3", "em3"}, -1},
        {"melee mirror", Repeat("pm2", 4), Repeat("em2", 4), 0},
        {"ranged mirror", Repeat("pr2", 4), Repeat("er2", 4), 0},
        {"full grids",
         Join({Repeat("pm1", 6), Repeat("pm2", 4), Repeat("pr1", 6), Repeat("pr2", 3), {"pm4"}}),
         Join({Repeat("em2", 6), Repeat("em1", 4), Repeat("er2", 5), Repeat("er1", 5)}), 0},
    };
}

// Must throws if an entry no longer leads to a character, so a dead unit left in the list fails
// the test instead of being skipped.
float HealthOf(const std::vector<Ref<GameObject>>& list) {
    float sum = 0;
    for (const auto& r : list) sum += battle_test::Must<Class_Character>(r.Get()).Health;
    return sum;
}

struct Snapshot {
    std::map<uint64_t, Vec3> positions;
    std::map<uint64_t, float> health;
    float enemyTotal = 0, playerTotal = 0;
    size_t bullets = 0;
    // Compares floats exactly, with no tolerance: a unit that moves by the smallest step makes two
    // snapshots differ.
    bool operator==(const Snapshot&) const = default;
};

// Walks the pools rather than the referee's lists, so it also sees units the referee has dropped.
// Bullets are counted across the whole world.
Snapshot Take(BattleArena& arena) {
    Snapshot s;
    for (GameObject* pool : {arena.grid->friendPool.Get(), arena.grid->enemyPool.Get()})
        for (const auto& unit : pool->children()) {
            s.positions[unit->GetInstanceID()] = unit->transform().position();
            s.health[unit->GetInstanceID()] = battle_test::Must<Class_Character>(unit.get()).Health;
        }
    s.enemyTotal = arena.referee->CurMaxHealth_Enemy;
    s.playerTotal = arena.referee->CurMaxHealth_Player;
    s.bullets = FindObjectsOfType<BulletBase>().size();
    return s;
}

class BattleIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::Close();
        // Fixes the fights that don't seed for themselves, so a failure can be repeated.
        Random::InitState(20240611);
    }
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(BattleIntegrationTest, EveryFormationFightsToADecisionThatTheTotalsExplain) {
    for (const Formation& f : Formations()) {
        SCOPED_TRACE(f.name);
        // A new arena for each formation brings its own world, so no unit or bullet carries over
        // to the next fight.
        BattleArena arena(merge_test::Assets());
        arena.PlaceOnTiles(f.players, f.enemies);
        arena.StartFight();
        ASSERT_TRUE(arena.RunToDecision(240)) << "the fight never ended";

        MoveMerge& referee = *arena.referee;
        // Exactly one result screen may have opened; both at once would fail here.
        EXPECT_NE(arena.Won(), arena.Lost());
        if (f.winner != 0) {
            EXPECT_EQ(arena.Won(), f.winner > 0);
        }
        const auto& winners = arena.Won() ? referee.lst_character_Autoload : referee.lst_Enemy_autoload;
        const auto& losers = arena.Won() ? referee.lst_Enemy_autoload : referee.lst_character_Autoload;
        float winnerTotal = arena.Won() ? referee.CurMaxHealth_Player : referee.CurMaxHealth_Enemy;
        float loserTotal = arena.Won() ? referee.CurMaxHealth_Enemy : referee.CurMaxHealth_Player;
        EXPECT_EQ(loserTotal, 0) << "exactly 0, never below";
        EXPECT_TRUE(losers.empty());
        // Every survivor lost what its side's total lost for it.
        EXPECT_EQ(winnerTotal, HealthOf(winners));
        // Summed from the roster, not from the units, which are hurt or gone by now. For "strong
        // player" it is twice the health of em1 plus that of er1.
        float enemyStart = 0;
        for (const auto& id : f.enemies) enemyStart += merge_test::Assets().roster.Find(id)->Health;
        EXPECT_EQ(referee.Maxhealt_lose_Enemy, enemyStart) << "the start total is kept for the defeat screen";
        for (const auto& w : winners) EXPECT_GT(battle_test::Must<Class_Character>(w.Get()).Health, 0);
        size_t pooled = arena.grid->friendPool->children().size() + arena.grid->enemyPool->children().size();
        EXPECT_EQ(pooled, winners.size()) << "the dead are gone";

        // The result screen is hidden: from then on nobody acts.
        referee.isCheckStartFight = false;
        referee.isAttack = false;
        // Taken after both flags are cleared. The 300 frames that follow must then leave
        // positions, health, totals and the bullet count untouched.
        Snapshot before = Take(arena);
        arena.Step(5 * 60);
        EXPECT_TRUE(Take(arena) == before);
    }
}

TEST_F(BattleIntegrationTest, TheSameFormationAndSeedGiveTheSameFight) {
    // A copy is needed: Formations returns a temporary, and a reference into it would dangle after
    // this line.
    const Formation f = Formations().back();
    auto play = [&f] {
        // Seeded inside the lambda, so the second fight doesn't continue the random sequence where
        // the first left it.
        Random::InitState(7);
        BattleArena arena(merge_test::Assets());
        arena.PlaceOnTiles(f.players, f.enemies);
        arena.StartFight();
        arena.RunToDecision(240);
        std::vector<Vec3> survivors;
        for (GameObject* pool : {arena.grid->friendPool.Get(), arena.grid->enemyPool.Get()})
            for (const auto& unit : pool->children()) survivors.push_back(unit->transform().position());
        // The frame count is part of the result, so both fights must be decided on the same frame
        // and not merely end alike.
        return std::make_tuple(arena.world.frameCount(), arena.Won(), arena.referee->CurMaxHealth_Player,
                               arena.referee->CurMaxHealth_Enemy, survivors);
    };
    EXPECT_TRUE(play() == play());
}

TEST_F(BattleIntegrationTest, ASoldierThatRanToTheGridWalksStrikesAndShowsItsHealthBar) {
    BattleArena arena(merge_test::Assets());
    GameObject::Create("LevelContainer")->AddComponent<EventManager>();
    content::PlayerRig rig = content::BuildPlayerRig(content::CrowdSoldierTemplates(merge_test::Assets()));
    arena.Step();  // the crowd's first soldier, the default character
    rig.crowd->PlusChacracter(1, KindOfClass::Meelee);
    arena.Step();
    ASSERT_EQ(rig.crowd->SoldierCount(), 2);
    // Child 0 is the crowd's first soldier and child 1 the one just added. A Ref is held because
    // the unit may die in the fight, and the loop below checks it before each use.
    Ref<GameObject> runner(&rig.crowd->transform().GetChild(1)->gameObject());
    ASSERT_EQ(runner->name(), "pm1");
    rig.manager->triggerFormationToGrid(arena.grid->EmptyFriendlyTiles());
    arena.Step(150);  // landed and settled on the grid

    const auto& tiles = arena.grid->gridEnemy;
    Ref<GameObject> enemy(arena.Place("em1", tiles[0][3]->transform().position()));
    arena.StartFight();
    arena.screen->SetSliderHealth();  // the start button shows the bars
    auto& unit = battle_test::Must<Class_Character>(runner.Get());
    ASSERT_TRUE(unit.slider);
    EXPECT_TRUE(unit.slider->gameObject().activeInHierarchy());

    const Vec3 start = runner->transform().position();
    float walked = 0;
    bool struck = false;  // a damage number of the pm1's attack over the enemy
    // The limit counts from the creation of the world, so the time spent settling on the grid is
    // part of the 60 seconds.
    while (!arena.Decided() && arena.world.time() < 60) {
        arena.Step();
        // Keeps the greatest distance from the start, not the length of the path, so pacing back
        // and forth on the spot would not pass.
        if (runner) walked = std::max(walked, Distance(start, runner->transform().position()));
        // The number can be seen only while the enemy still exists, so every frame is searched and
        // one sighting is kept.
        if (GameObject* e = enemy.Get())
            for (Text* t : e->GetComponentsInChildren<Text>()) struck = struck || t->text == "6";
    }
    EXPECT_GT(walked, 2.f);
    EXPECT_TRUE(struck);
    EXPECT_TRUE(arena.Won());
}

// A grid holding one unit of every id has no pair left to merge and no free tile to buy onto:
// from there only fights can move the game on, so the formation every later level uses must fall
// to it.
TEST_F(BattleIntegrationTest, TheGridThatCannotMergeBeatsTheLastFormation) {
    std::string error;
    auto formations = EnemyDataSO::Load(
        merge_test::kDataDir / "levels" / "enemy_formations.json",
        [](std::string_view id) { return merge_test::Assets().Unit(id); }, error);
    ASSERT_TRUE(formations) << error;
    ASSERT_FALSE(formations->empty());
    Ids players, enemies;
    // Ten levels of two kinds give 20 units, strongest first. On rows of four tiles, the first row
    // gets pm10, pr10, pm9 and pr9.
    for (int level = 10; level >= 1; --level) {
        players.push_back("pm" + std::to_string(level));
        players.push_back("pr" + std::to_string(level));
    }
    // Empty cells are skipped and PlaceOnTiles fills tiles without gaps, so the enemies keep their
    // order but not their exact places. A row of unit, gap, unit puts the second unit on the
    // second tile.
    for (const auto& row : formations->back()->enemyPos)
        for (const Template& t : row)
            if (t.Valid()) enemies.push_back(t.name());
    BattleArena arena(merge_test::Assets());
    arena.PlaceOnTiles(players, enemies);
    arena.StartFight();
    ASSERT_TRUE(arena.RunToDecision(240));
    EXPECT_TRUE(arena.Won());
}

}  // namespace
