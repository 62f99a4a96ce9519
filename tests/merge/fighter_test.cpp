#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle_arena.h"
#include "merge/Bullet_player.h"
#include "merge/EnemyAttackCheck_Melee.h"
#include "merge/PlayerAttackCheck_Melee.h"
#include "merge/PlayerAttackCheck_Range.h"
#include "merge/pathfinding_Enemy.h"
#include "merge/pathfinding_character.h"
#include "merge_test_support.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/ui/Graphic.h"

using namespace platform;
using battle_test::BattleArena;

namespace {

using battle_test::Must;
using battle_test::MustInChildren;

pathfinding_Base& Movement(GameObject* unit) {
    return Must<pathfinding_Base>(unit);
}
Class_Character& Unit(GameObject* unit) {
    return Must<Class_Character>(unit);
}
Animator& Anim(GameObject* unit) {
    return Must<Animator>(unit);
}

class FighterTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    static const content::MergeAssets& Assets() { return merge_test::Assets(); }

    // The referee's state of a running fight, without letting anyone act yet.
    static void Fight(BattleArena& arena, std::vector<GameObject*> players,
                      std::vector<GameObject*> enemies) {
        arena.Step();
        MoveMerge& referee = *arena.referee;
        referee.lst_character_Autoload.assign(players.begin(), players.end());
        referee.lst_Enemy_autoload.assign(enemies.begin(), enemies.end());
        referee.SumMaxHealthEnemy();
        referee.SumMaxHealthPlayer();
        referee.isCheckStartFight = true;
        referee.isAttack = true;
        arena.ui->isAutoBattle = true;
    }
};

TEST_F(FighterTest, ChoosesTheNearestOpponentAndTheFirstOnATie) {
    struct Case {
        const char* chooser;
        std::vector<Vec3> opponents;
        int expected;
    };
    const Case cases[] = {
        {"pm1", {{0, 0, 9}, {0, 0, 2}, {1, 0, 4}}, 1},  {"pm1", {{3, 0, 0}, {-3, 0, 0}, {0, 0, 5}}, 0},
        {"pm1", {{0, 0, 5}, {0, 0, -3}, {3, 0, 0}}, 1}, {"er2", {{0, 4, 0}, {4, 0, 0}, {0, 0, 4}}, 0},
        {"er2", {{0, 0, 6}, {2, 0, 0}, {0, 0, -2}}, 1},
    };
    for (const Case& c : cases) {
        BattleArena arena(Assets());
        bool player = c.chooser[0] == 'p';
        GameObject* chooser = arena.Place(c.chooser, {});
        std::vector<GameObject*> opponents;
        for (Vec3 at : c.opponents) opponents.push_back(arena.Place(player ? "em1" : "pm1", at));
        if (player)
            Fight(arena, {chooser}, opponents);
        else
            Fight(arena, opponents, {chooser});

        pathfinding_Base& m = Movement(chooser);
        m.MoveToward_character();
        EXPECT_EQ(m.target.Get(), opponents[static_cast<size_t>(c.expected)])
            << c.chooser << " " << c.expected;
        EXPECT_EQ(m.minIndexOf, c.expected);
        EXPECT_FLOAT_EQ(m.minValue, Distance({}, c.opponents[static_cast<size_t>(c.expected)]));
        EXPECT_TRUE(m.isMove);
        EXPECT_TRUE(m.lst_value_distance.empty()) << "scratch emptied after every choice";
    }
}

TEST_F(FighterTest, WithNobodyLeftTheWholeSideStandsStill) {
    BattleArena arena(Assets());
    GameObject* melee = arena.Place("pm1", {});
    GameObject* ranged = arena.Place("pr1", {2, 0, 0});
    Fight(arena, {melee, ranged}, {});
    for (GameObject* unit : {melee, ranged}) {
        Anim(unit).SetBool("IsRun", true);
        Anim(unit).SetBool("isAttacking", true);
    }
    auto& shooter = Must<pathfinding_character>(ranged);
    shooter.Fx_Bullet->SetActive(true);
    shooter.isAttacking_P = true;
    shooter.isMove = true;

    shooter.MoveToward_character();
    EXPECT_FALSE(shooter.Fx_Bullet->activeSelf()) << "the shot effect goes with every choice";
    EXPECT_FALSE(shooter.isMove);
    EXPECT_FALSE(shooter.isAttacking_P);
    EXPECT_TRUE(shooter.target.IsEmpty());
    for (GameObject* unit : {melee, ranged}) {
        EXPECT_FALSE(Anim(unit).GetBool("IsRun")) << unit->name();
        EXPECT_FALSE(Anim(unit).GetBool("isAttacking")) << unit->name();
    }
}

TEST_F(FighterTest, WalksAtSpeedPlusOneUntilItsStopDistance) {
    struct Case {
        const char* id;
        float gap;
        float speed;
        bool walks;
    };
    // Ranged fighters stop at 8, melee ones at minimumDistance (1.3 in the templates).
    const Case cases[] = {
        {"pr1", 8.0f, 2, false}, {"pr1", 8.01f, 2, true}, {"pm1", 1.3f, 2, false},
        {"pm1", 1.31f, 2, true}, {"pm4", 20, 2, true},    {"pm4", 20, 0.5f, true},
    };
    for (const Case& c : cases) {
        BattleArena arena(Assets());
        GameObject* walker = arena.Place(c.id, {});
        GameObject* target = arena.Place("em9", {0, 0, c.gap});
        Movement(walker).speed = c.speed;
        arena.StartFight();
        Movement(target).SetEnabled(false);  // the target stands still

        arena.Step(2);  // one frame to choose, one to close in or stop
        pathfinding_Base& m = Movement(walker);
        float start = walker->transform().position().z;
        EXPECT_EQ(m.isMove, c.walks) << c.id << " at " << c.gap;
        EXPECT_EQ(Anim(walker).GetBool("IsRun"), c.walks);
        EXPECT_EQ(Anim(walker).GetBool("isAttacking"), !c.walks);
        EXPECT_EQ(Must<pathfinding_character>(walker).isAttacking_P, !c.walks);
        if (!c.walks) {
            EXPECT_EQ(start, 0) << "a fighter in reach never moved";
            continue;
        }
        if (c.gap < 10) continue;
        arena.Step(60);
        EXPECT_NEAR(walker->transform().position().z - start, c.speed + 1, 1e-3) << "one second of walking";
    }
}

TEST_F(FighterTest, AFighterAtZeroHealthNoLongerWalks) {
    BattleArena arena(Assets());
    GameObject* walker = arena.Place("pm1", {});
    GameObject* target = arena.Place("em1", {0, 0, 10});
    arena.StartFight();
    Movement(target).SetEnabled(false);
    arena.Step(2);
    ASSERT_TRUE(Movement(walker).isMove);
    Unit(walker).Health = 0;
    Vec3 before = walker->transform().position();
    arena.Step(30);
    EXPECT_EQ(walker->transform().position(), before);
}

TEST_F(FighterTest, AMeleeBlowLandsOnTheTargetAndTheTotalFallsByWhatItHad) {
    enum class Hit { Target, LookAlike, OtherTemplate, OwnSide };
    struct Case {
        const char* attacker;
        const char* victim;
        float victimHealth;
        Hit hit;
        bool lands;
        float totalDrop, healthAfter;
        const char* shown;
    };
    // A "pm1" hits for 6 and an "em1" for 7.
    const Case cases[] = {
        {"pm1", "em1", 4, Hit::Target, true, 4, -2, "6"},
        {"pm1", "em1", 30, Hit::Target, true, 6, 24, "6"},
        {"pm1", "em1", 4, Hit::LookAlike, true, 4, -2, "6"},
        {"pm1", "em1", 4, Hit::OtherTemplate, false, 0, 4, nullptr},
        {"pm1", "em1", 4, Hit::OwnSide, false, 0, 4, nullptr},
        {"pm1", "em1", -1, Hit::Target, true, 0, -1, nullptr},  // already down: only the kill again
        {"em1", "pm1", 5, Hit::Target, true, 5, -2, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attacker) + " on " + c.victim + " hit " +
                     std::to_string(static_cast<int>(c.hit)));
        BattleArena arena(Assets());
        bool player = c.attacker[0] == 'p';
        std::string other = player ? "em2" : "pm2";
        GameObject* attacker = arena.Place(c.attacker, {});
        GameObject* friendly = arena.Place(c.attacker, {1, 0, 0});
        GameObject* victim = arena.Place(c.victim, {0, 0, 1.2f});
        GameObject* lookAlike = arena.Place(c.victim, {0, 0, 3});
        GameObject* stranger = arena.Place(other, {0, 0, 2});
        if (player)
            Fight(arena, {attacker, friendly}, {victim, lookAlike, stranger});
        else
            Fight(arena, {victim, lookAlike, stranger}, {attacker, friendly});
        MoveMerge& referee = *arena.referee;
        float& total = player ? referee.CurMaxHealth_Enemy : referee.CurMaxHealth_Player;
        auto& victims = player ? referee.lst_Enemy_autoload : referee.lst_character_Autoload;
        Unit(victim).Health = c.victimHealth;
        float totalBefore = total;

        MeleeAttackCheck& blow =
            player ? static_cast<MeleeAttackCheck&>(MustInChildren<PlayerAttackCheck_Melee>(attacker))
                   : MustInChildren<EnemyAttackCheck_Melee>(attacker);
        blow.Set_target();
        Movement(attacker).target = victim;
        GameObject* struck = c.hit == Hit::Target      ? victim
                             : c.hit == Hit::LookAlike ? lookAlike
                             : c.hit == Hit::OwnSide   ? friendly
                                                       : stranger;
        blow.OnTriggerEnter(Must<CapsuleCollider>(struck));

        EXPECT_EQ(totalBefore - total, c.totalDrop);
        EXPECT_EQ(Unit(victim).Health, c.healthAfter);
        EXPECT_EQ(Unit(lookAlike).Health, Unit(lookAlike).SO_Character->Health)
            << "the look-alike is never hurt";
        Transform& numbers = Unit(victim).Spawn_Txt_Pos->transform();
        ASSERT_EQ(numbers.childCount(), c.shown ? 1 : 0);
        if (c.shown) {
            Transform* number = numbers.GetChild(0);
            Transform* label = number ? number->GetChild(0) : nullptr;
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(Must<Text>(&label->gameObject()).text, c.shown);
        }

        bool killed = c.lands && c.healthAfter <= 0;
        bool listed = std::find(victims.begin(), victims.end(), Ref<GameObject>(victim)) != victims.end();
        EXPECT_EQ(listed, !killed);
        EXPECT_EQ(Unit(victim).Health_Bar_rotation->activeSelf(), !killed);
        if (!killed) continue;
        EXPECT_EQ(Movement(attacker).target.Get(), stranger)
            << "a melee killer picks the next target at once";
        Ref<GameObject> body(victim);
        arena.Step(50);
        EXPECT_TRUE(body) << "the body stays for its death";
        arena.Step(20);
        EXPECT_FALSE(body) << "and is gone a second after the kill";
    }
}

TEST_F(FighterTest, AStandingMeleeFighterKeepsStrikingThroughItsAnimation) {
    // Close, at the stop distance and nearly on top: every swing of the volume is a fresh blow.
    for (float gap : {0.3f, 0.7f, 1.3f}) {
        BattleArena arena(Assets());
        GameObject* striker = arena.Place("pm1", {});
        GameObject* target = arena.Place("em10", {0, 0, gap});
        arena.StartFight();
        Movement(target).SetEnabled(false);
        arena.Step(4 * 60);
        float lost = Unit(target).SO_Character->Health - Unit(target).Health;
        EXPECT_GE(lost, 3 * 6) << "at least three blows of 6 in four seconds at " << gap;
        EXPECT_EQ(std::fmod(lost, 6.0f), 0);
        EXPECT_EQ(striker->transform().position(), Vec3{}) << "it never had to walk";
    }
}

TEST_F(FighterTest, ARangedFighterNeverHasTwoBulletsInFlight) {
    BattleArena arena(Assets());
    GameObject* shooter = arena.Place("pr1", {});
    GameObject* target = arena.Place("em5", {0, 0, 8});
    arena.StartFight();
    Movement(target).SetEnabled(false);

    std::set<uint64_t> shots;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        arena.Step();
        auto flying = FindObjectsOfType<Bullet_player>();
        ASSERT_LE(flying.size(), 1u) << "frame " << frame;
        if (flying.empty()) continue;
        shots.insert(flying.front()->gameObject().GetInstanceID());
        // An extra shot while one flies is refused.
        MustInChildren<PlayerAttackCheck_Range>(shooter).SpawnBullet();
        ASSERT_EQ(FindObjectsOfType<Bullet_player>(), flying);
    }
    EXPECT_GE(shots.size(), 4u) << "the attack animation keeps firing";
    float lost = Unit(target).SO_Character->Health - Unit(target).Health;
    EXPECT_GT(lost, 0);
    EXPECT_EQ(std::fmod(lost, 8.0f), 0) << "every hit is one 'pr1' shot of 8";
}

TEST_F(FighterTest, AShotNeedsAStandingLivingShooterDuringTheAutoBattle) {
    enum class Block { None, NoAutoBattle, Walking, Dead, NoOpponents, NoFight };
    for (Block block : {Block::None, Block::NoAutoBattle, Block::Walking, Block::Dead, Block::NoOpponents,
                        Block::NoFight}) {
        BattleArena arena(Assets());
        GameObject* shooter = arena.Place("pr2", {});
        GameObject* target = arena.Place("em1", {0, 0, 8});
        Fight(arena, {shooter}, {target});
        Movement(shooter).target = target;
        if (block == Block::NoAutoBattle) arena.ui->isAutoBattle = false;
        if (block == Block::Walking) Movement(shooter).isMove = true;
        if (block == Block::Dead) Unit(shooter).Health = 0;
        if (block == Block::NoOpponents) arena.referee->lst_Enemy_autoload.clear();
        if (block == Block::NoFight) arena.referee->isCheckStartFight = false;

        Unit(shooter).SpawnBullet();  // as the animation calls it
        auto& shot = MustInChildren<PlayerAttackCheck_Range>(shooter);
        EXPECT_EQ(static_cast<bool>(shot.BulletSpawn), block == Block::None) << static_cast<int>(block);
        if (auto* flight = shot.BulletSpawn ? shot.BulletSpawn->GetComponent<Bullet_player>() : nullptr) {
            EXPECT_EQ(flight->player_attack_range.Get(), &shot);
            EXPECT_EQ(flight->target.Get(), target);
            EXPECT_EQ(flight->Parent.Get(), shot.Parent.Get());
            EXPECT_EQ(shot.BulletSpawn->transform().parent(), &shot.spawnBullet->transform());
        }
    }
}

TEST_F(FighterTest, ABulletFliesThroughOtherTemplatesAndBurstsOnALookAlike) {
    struct Case {
        const char* blocker;
        float burstNearZ;
    };
    const Case cases[] = {{"em2", 8}, {"em1", 4}};
    for (const Case& c : cases) {
        BattleArena arena(Assets());
        GameObject* shooter = arena.Place("pr1", {});
        GameObject* target = arena.Place("em1", {0, 0, 8});
        GameObject* blocker = arena.Place(c.blocker, {0, 0, 4});
        arena.StartFight();
        // The blocker stands in the line of fire but is nobody's choice.
        std::erase(arena.referee->lst_Enemy_autoload, Ref<GameObject>(blocker));
        for (GameObject* e : {target, blocker}) Movement(e).SetEnabled(false);

        float lastZ = 0;
        float health = Unit(target).Health;
        for (int frame = 0; frame < 5 * 60 && Unit(target).Health == health; ++frame) {
            if (auto* b = MustInChildren<PlayerAttackCheck_Range>(shooter).BulletSpawn.Get())
                lastZ = b->transform().position().z;
            arena.Step();
        }
        EXPECT_EQ(health - Unit(target).Health, 8) << c.blocker;
        EXPECT_NEAR(lastZ, c.burstNearZ, 0.8f) << c.blocker;
        EXPECT_EQ(Unit(blocker).Health, Unit(blocker).SO_Character->Health);
    }
}

TEST_F(FighterTest, ABulletWhoseTargetIsGoneGoesNextFrame) {
    BattleArena arena(Assets());
    GameObject* shooter = arena.Place("pr1", {});
    GameObject* target = arena.Place("em1", {0, 0, 8});
    Fight(arena, {shooter}, {target});
    Movement(shooter).target = target;
    auto& shot = MustInChildren<PlayerAttackCheck_Range>(shooter);
    shot.SpawnBullet();
    Ref<GameObject> bullet = shot.BulletSpawn;
    ASSERT_TRUE(bullet);
    DestroyImmediate(target);
    arena.Step();
    EXPECT_FALSE(bullet);
}

}  // namespace
