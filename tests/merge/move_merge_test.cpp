/*
 * Drives the fight's referee through a battle arena: collecting the units, summing their health,
 * running the play clock and closing the fight. A typical test places units, starts the fight,
 * lands a fatal blow by hand and then steps the arena until the interface records a result call.
 * Times are game seconds read from the arena's world, so the checks depend on the number of steps
 * taken and not on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle_arena.h"
#include "merge/FightRules.h"
#include "merge/pathfinding_Enemy.h"
#include "merge/pathfinding_character.h"
#include "merge_test_support.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "telemetry/Analytics_Service.h"

using namespace platform;
using battle_test::BattleArena;

namespace {

// PlayerPrefs is reached through static calls and does not belong to an arena, so the fixture
// closes it on both sides of each test.
class MoveMergeTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    // Each arena has its own World, so a time scale a test sets ends with it.
    void TearDown() override { PlayerPrefs::Close(); }
    static const content::MergeAssets& Assets() { return merge_test::Assets(); }
};

Class_Character& Unit(GameObject* unit) {
    return battle_test::Must<Class_Character>(unit);
}

TEST_F(MoveMergeTest, CollectsBothPoolsSumsTheirHealthAndWakesTheMovement) {
    BattleArena arena(Assets());
    std::vector<GameObject*> players = {arena.Place("pm3", {0, 0, 0}), arena.Place("pr1", {2, 0, 0})};
    std::vector<GameObject*> enemies = {arena.Place("er2", {0, 0, 9}), arena.Place("em1", {2, 0, 9}),
                                        arena.Place("em10", {4, 0, 9})};
    arena.Step();
    MoveMerge& referee = *arena.referee;
    referee.lst_character_Autoload.emplace_back(enemies[0]);  // stale entries are dropped
    referee.SetListCharacter();
    referee.SetListEnemy();
    // Had the planted enemy been kept, the first list would hold 3 entries and not 2. ASSERT also
    // stops the test before the indexed loops could run past a short list.
    ASSERT_EQ(referee.lst_character_Autoload.size(), players.size());
    ASSERT_EQ(referee.lst_Enemy_autoload.size(), enemies.size());
    for (size_t i = 0; i < players.size(); ++i)
        EXPECT_EQ(referee.lst_character_Autoload[i].Get(), players[i]);
    for (size_t i = 0; i < enemies.size(); ++i) EXPECT_EQ(referee.lst_Enemy_autoload[i].Get(), enemies[i]);

    EXPECT_FALSE(battle_test::Must<pathfinding_character>(players[0]).enabled()) << "idle until the fight";
    referee.Enable_Script();
    for (GameObject* p : players) EXPECT_TRUE(battle_test::Must<pathfinding_character>(p).enabled());
    for (GameObject* e : enemies) EXPECT_TRUE(battle_test::Must<pathfinding_Enemy>(e).enabled());

    referee.SumMaxHealthEnemy();
    referee.SumMaxHealthPlayer();
    // er2, em1 and em10 bring 39, 41 and 88453, which makes 88533. pm3 and pr1 bring 224 and 16,
    // which makes 240.
    EXPECT_EQ(referee.CurMaxHealth_Enemy, 39 + 41 + 88453);
    EXPECT_EQ(referee.Maxhealt_lose_Enemy, 39 + 41 + 88453);
    EXPECT_EQ(referee.CurMaxHealth_Player, 224 + 16);
    // The similarly named SumMaxHealth fields take no part in the sums above and must still read
    // 0.
    EXPECT_EQ(referee.SumMaxHealth_Enemy, 0);
    EXPECT_EQ(referee.SumMaxHealth_Player, 0);

    // Without the pre-battle screen there is nothing to collect.
    Destroy(&arena.screen->gameObject());
    arena.Step();
    // The list still holds the two players from above, so an empty result also proves that old
    // entries are cleared when there is no screen.
    referee.SetListCharacter();
    EXPECT_TRUE(referee.lst_character_Autoload.empty());
}

// 60 steps make one game second. The second batch of 60 runs with isTime off and must leave the
// clock where it stood.
TEST_F(MoveMergeTest, ThePlayClockRunsOnlyWhileSet) {
    BattleArena arena(Assets());
    arena.referee->isTime = true;
    arena.Step(60);
    EXPECT_NEAR(arena.referee->TimeLogLine, 1.0, 1e-4);
    arena.referee->isTime = false;
    arena.Step(60);
    EXPECT_NEAR(arena.referee->TimeLogLine, 1.0, 1e-4);
}

// Exact halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14 and 2.5 gives 2. The last
// row starts at 2.6 with the clock running, gains one frame of about 0.017 and still rounds to 3.
TEST_F(MoveMergeTest, TheDecisionRoundsTheClockHalfToEvenAndStopsIt) {
    struct Case {
        float seconds;
        bool running;
        int reported;
    };
    // A running clock still counts the frame in which the fight is decided.
    const Case cases[] = {{12.5f, false, 12}, {13.5f, false, 14}, {2.5f, false, 2},
                          {3.49f, false, 3},  {0, false, 0},      {2.6f, true, 3}};
    for (auto [seconds, running, reported] : cases) {
        BattleArena arena(Assets());
        MoveMerge& referee = *arena.referee;
        referee.TimeLogLine = seconds;
        referee.isTime = running;
        // A started fight with isAttack down is the state in which the referee decides, so a
        // single step is enough and no units are needed.
        referee.isCheckStartFight = true;
        referee.isAttack = false;  // a total has just run out
        arena.Step();
        // Two fields differ only in their first letter: timeLogLine is the rounded whole number,
        // TimeLogLine the running clock that goes back to 0.
        EXPECT_EQ(referee.timeLogLine, reported) << seconds;
        EXPECT_EQ(referee.TimeLogLine, 0);
        EXPECT_FALSE(referee.isTime);
        EXPECT_TRUE(referee.isAttack) << "the closing sequence starts once";
        EXPECT_TRUE(arena.ui->WasCalled("Open_PopupInternet"));
    }
}

// Game seconds from `from` until `happened` first holds, stepping the arena; nothing after `limit`.
std::optional<double> SecondsUntil(BattleArena& arena, double from, const std::function<bool()>& happened,
                                   double limit = 8) {
    while (arena.world.time() - from < limit) {
        // Steps before it asks, so the shortest possible answer is one frame, even for a condition
        // that already holds on entry. The limit is tested before the step, so an answer can lie
        // up to a step beyond it.
        arena.Step();
        if (happened()) return arena.world.time() - from;
    }
    return std::nullopt;
}

TEST_F(MoveMergeTest, TheClosingSequenceOpensTheResultOnItsTimeline) {
    enum class End { EnemyOut, PlayerOut, BothOut };
    struct Case {
        End end;
        bool interstitialAtEnd;
        bool victory;
        double screenAfter, interstitialAfter;
    };
    const Case cases[] = {
        {End::EnemyOut, true, true, 4.6, 3.01},
        {End::PlayerOut, true, false, 2.8, 2.01},
        {End::BothOut, true, false, 2.8, 2.01},
        {End::EnemyOut, false, true, 4.6, 0},
    };
    // At 60 frames a second this is about 0.042 seconds, so a victory screen due at 4.6 may come
    // as late as 4.642.
    constexpr double kSlack = 2.5 * BattleArena::kFrame;  // the referee notices on its next frame
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        BattleArena arena(Assets());
        Analytics_Service* analytics = GameObject::Create("Analytics")->AddComponent<Analytics_Service>();
        analytics->SetEnabled(false);  // no SDK start-up to overwrite the case's remote setting
        analytics->showInterEndGame = c.interstitialAtEnd;
        GameObject* player = arena.Place("pm1", {0, 0, 0});
        GameObject* enemy = arena.Place("em1", {0, 0, 1.2f});
        arena.StartFight();
        // Set before the blow, so that the check for a time scale of 1 further down has something
        // to undo.
        Time::SetTimeScale(2);  // the battle-speed button was on
        MoveMerge& referee = *arena.referee;

        // The deciding blows, outside any fighter's frame.
        const double t0 = arena.world.time();
        // Kill runs only when Strike returns true. PlayerOut skips this blow, EnemyOut skips the
        // next one, and BothOut lands both before the referee gets a frame.
        if (c.end != End::PlayerOut && battle::Strike(battle::MyType::Player, Unit(enemy), 1000))
            battle::Kill(battle::MyType::Player, *enemy);
        if (c.end != End::EnemyOut && battle::Strike(battle::MyType::Enemy, Unit(player), 1000))
            battle::Kill(battle::MyType::Enemy, *player);
        // No step has run since the blows, so the flag has to drop within the blow itself.
        EXPECT_FALSE(referee.isAttack);

        LogCapture log;
        auto logged = [&log] {
            for (const auto& line : log.Lines())
                if (line.text == "ShowInterAdsEndGame") return true;
            return false;
        };
        const char* screenCall = c.victory ? "Open_Victory" : "Open_LoseMerge";
        const char* otherCall = c.victory ? "Open_LoseMerge" : "Open_Victory";
        std::optional<double> inter;
        // The same poll notes the first frame on which the interstitial is logged, so one run
        // measures both delays. The log is read before the screen call, which catches an
        // interstitial logged on the screen's own frame.
        std::optional<double> screen = SecondsUntil(arena, t0, [&] {
            if (!inter && logged()) inter = arena.world.time() - t0;
            return arena.ui->WasCalled(screenCall);
        });

        ASSERT_TRUE(screen);
        EXPECT_GE(*screen, c.screenAfter - 1e-6);
        EXPECT_LE(*screen, c.screenAfter + kSlack);
        EXPECT_FALSE(arena.ui->WasCalled(otherCall));
        EXPECT_EQ(Time::timeScale(), 1) << "the speed-up is undone";
        EXPECT_FALSE(arena.screen->SpeedUp->activeSelf());
        EXPECT_EQ(inter.has_value(), c.interstitialAtEnd);
        if (inter) {
            EXPECT_GE(*inter, c.interstitialAfter - 1e-6);
            EXPECT_LE(*inter, c.interstitialAfter + kSlack);
        }
        if (c.end == End::EnemyOut) {
            // The survivor danced, turned round to the camera and stands solid again.
            EXPECT_TRUE(battle_test::Must<Animator>(player).IsInState("Dance"));
            EXPECT_NEAR(player->transform().eulerAngles().y, 180, 1e-3);
            EXPECT_FALSE(Unit(player).capsuleCollider->isTrigger);
        }
    }
}

// Three frames are enough for the surviving enemy to be dancing. The fallen player must keep the
// facing it had before the blow.
TEST_F(MoveMergeTest, TheLosersDanceAtOnceWhenThePlayerSideIsOut) {
    BattleArena arena(Assets());
    GameObject* player = arena.Place("pm1", {0, 0, 0});
    GameObject* enemy = arena.Place("em1", {0, 0, 1.2f});
    arena.StartFight();
    Vec3 facing = player->transform().eulerAngles();
    if (battle::Strike(battle::MyType::Enemy, Unit(player), 1000))
        battle::Kill(battle::MyType::Enemy, *player);
    arena.Step(3);
    EXPECT_TRUE(battle_test::Must<Animator>(enemy).IsInState("Dance"));
    EXPECT_EQ(player->transform().eulerAngles(), facing) << "no turn-round without survivors";
}

TEST_F(MoveMergeTest, AResultScreenHiddenEarlySuppressesTheNextOne) {
    BattleArena arena(Assets());
    arena.Place("pm1", {0, 0, 0});
    GameObject* enemy = arena.Place("em1", {0, 0, 1.2f});
    arena.StartFight();
    const double t0 = arena.world.time();
    if (battle::Strike(battle::MyType::Player, Unit(enemy), 1000))
        battle::Kill(battle::MyType::Player, *enemy);
    // 90 steps are 1.5 seconds, well before the victory screen due at 4.6.
    arena.Step(90);
    arena.referee->isCheckStartFight = false;  // what hiding a result screen does
    arena.referee->isAttack = false;
    // The 6 seconds count from the blow, not from here, so the wait still runs past 4.6.
    EXPECT_FALSE(SecondsUntil(
        arena, t0, [&] { return arena.Decided(); }, 6));
}

}  // namespace

// The second blow lands half a second into a victory closing. The outcome is read late, when both
// totals are 0, so the fight ends as a defeat, and 8 more seconds leave time for a second screen
// to show up.
TEST_F(MoveMergeTest, ALateBlowDuringTheClosingOpensNoSecondScreen) {
    BattleArena arena(Assets());
    GameObject* player = arena.Place("pm1", {0, 0, 0});
    GameObject* enemy = arena.Place("em1", {0, 0, 1.2f});
    arena.StartFight();
    if (battle::Strike(battle::MyType::Player, Unit(enemy), 1000))
        battle::Kill(battle::MyType::Player, *enemy);
    arena.Step(30);
    // A blow from the dying side still lands and empties the player's total too.
    if (battle::Strike(battle::MyType::Enemy, Unit(player), 1000))
        battle::Kill(battle::MyType::Enemy, *player);
    arena.Step(8 * 60);
    auto screens = std::count_if(arena.ui->calls.begin(), arena.ui->calls.end(), [](const std::string& call) {
        return call == "Open_Victory" || call == "Open_LoseMerge";
    });
    EXPECT_EQ(screens, 1);
    EXPECT_TRUE(arena.Lost()) << "both totals at 0 when the outcome is decided";
}
