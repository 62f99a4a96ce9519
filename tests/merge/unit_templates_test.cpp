/*
 * Checks that the merge units are assembled correctly from the shared assets, by instantiating
 * their templates in a fresh world and inspecting the result. The roster ids drive the broad
 * tests, so a new roster unit is covered without editing them. Further tests look at the attack
 * sound, at which templates for bullets, impacts and floating text are shared between copies, and
 * at the order of the lists the grid indexes by level. The assets outlive the individual worlds,
 * while the objects made from them belong to the world of one test.
 */
#include <gtest/gtest.h>

#include "merge/Bullet.h"
#include "merge/Bullet_player.h"
#include "merge/CharacterId.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/EnemyAttackCheck_Melee.h"
#include "merge/EnemyAttackCheck_Range.h"
#include "merge/HelpFriendlyGumdam.h"
#include "merge/MeleeAttackCheck.h"
#include "merge/PlayerAttackCheck_Melee.h"
#include "merge/PlayerAttackCheck_Range.h"
#include "merge/RangeAttackCheck.h"
#include "merge/pathfinding_Enemy.h"
#include "merge/pathfinding_character.h"
#include "merge_test_support.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "runner/MotionController.h"
#include "screens/Music.h"
#include "tests/support/stepper.h"

using namespace platform;
using namespace Quarrytide::Character;

namespace {

TEST(UnitTemplatesTest, EveryRosterUnitIsBuiltFromItsDefinition) {
    PlayerPrefs::Close();
    World world;
    for (const std::string& id : AllRosterIds()) {
        GameObject* go = Instantiate(merge_test::Assets().Unit(id));
        ASSERT_NE(go, nullptr) << id;
        auto* unit = go->GetComponent<Class_Character>();
        ASSERT_NE(unit, nullptr) << id;
        // These two flags decide which parts are expected below. A unit has the pathfinding and
        // attack parts of its own side, and a drag script only if it is the player's.
        bool player = unit->myType == MyType::Player;
        bool ranged = unit->myClass == MyClass::Range;
        EXPECT_EQ(go->name(), id);
        EXPECT_EQ(unit->ID, id);
        EXPECT_EQ(unit->Health, merge_test::Assets().roster.Find(id)->Health) << id;
        EXPECT_TRUE(go->CompareTag(player ? "Player" : "Enemy")) << id;
        EXPECT_TRUE(unit->capsuleCollider && !unit->capsuleCollider->isTrigger) << id;
        EXPECT_TRUE(unit->slider && unit->Health_Bar_rotation && unit->Spawn_Txt_Pos) << id;
        EXPECT_TRUE(unit->Floating_txt_prefab.Valid()) << id;
        EXPECT_NE(go->GetComponent<Animator>(), nullptr) << id;
        EXPECT_NE(go->GetComponent<MotionController>(), nullptr) << id;
        EXPECT_EQ(unit->dragScript.Get() != nullptr, player) << id;
        if (player) {
            EXPECT_NE(go->GetComponent<pathfinding_character>(), nullptr) << id;
            // The equality works both ways: a ranged unit must have the range reference and no
            // melee check, and a melee unit the reverse. A unit carrying both would fail as surely
            // as one carrying neither.
            EXPECT_EQ(unit->player_attack_range.Get() != nullptr, ranged) << id;
            EXPECT_EQ(go->GetComponentInChildren<PlayerAttackCheck_Melee>() != nullptr, !ranged) << id;
        } else {
            EXPECT_NE(go->GetComponent<pathfinding_Enemy>(), nullptr) << id;
            EXPECT_EQ(unit->enemy_attack_range.Get() != nullptr, ranged) << id;
            EXPECT_EQ(go->GetComponentInChildren<EnemyAttackCheck_Melee>() != nullptr, !ranged) << id;
        }
    }
    // Reinforcements are reached through their own templates, not by a roster id. Their ID is
    // "null", the same word the grid string uses for an empty cell.
    for (const Template* t :
         {&merge_test::Assets().meleeReinforcement, &merge_test::Assets().rangedReinforcement}) {
        auto* unit = Instantiate(*t)->GetComponent<Class_Character>();
        EXPECT_TRUE(unit->helpGundam) << t->name();
        EXPECT_EQ(unit->ID, "null");
    }
}

TEST(UnitTemplatesTest, EveryUnitsAttackIsHeardAtFullVolume) {
    PlayerPrefs::Close();
    World world;
    const test_support::Stepper frames(world);
    Music* music = GameObject::Create("Music")->AddComponent<Music>();
    for (const std::string& id : AllRosterIds()) {
        SCOPED_TRACE(id);
        GameObject* go = Instantiate(merge_test::Assets().Unit(id));
        frames.Step();
        // Forgets whatever sounded while the unit was spawning, so that the first entry after the
        // attack is the attack's own sound.
        music->played.clear();
        // Starting from a low volume proves that playing the attack sound sets the source back to
        // 1; with a full volume beforehand the check below would pass on its own.
        music->audioSrc_Btn_click->SetVolume(0.3f);  // as a screen leaves it
        go->GetComponent<MotionController>()->SetBoolAtk(true);
        frames.Step(50);
        // Only sounds Music knows are recorded as played.
        ASSERT_FALSE(music->played.empty());
        EXPECT_EQ(music->played.front(), go->GetComponent<MotionController>()->Music_Name_Attack);
        EXPECT_FLOAT_EQ(music->audioSrc_Btn_click->volume(), 1);
        // Removed before the next id, so an attacker still swinging cannot add its sound to the
        // following unit's record.
        Destroy(go);
    }
}

// What a unit spawns (bullets, impacts, floating numbers) is made once per unit kind and shared by
// its copies, never across kinds: a player's bullet must not fly from an enemy.
TEST(UnitTemplatesTest, UnitsOfOneKindShareWhatTheySpawnAndOtherKindsDoNot) {
    PlayerPrefs::Close();
    World world;
    const auto& assets = merge_test::Assets();
    struct Spawned {
        Template bullet, impact, text;
    };
    // Instantiates a new copy on each call and collects the templates it would spawn from. A unit
    // without a ranged or a melee check leaves the matching template invalid, which the Valid()
    // checks below depend on.
    auto spawned = [&](const std::string& id) {
        GameObject* go = Instantiate(assets.Unit(id));
        Spawned s;
        if (auto* shot = go->GetComponentInChildren<RangeAttackCheck>(true)) s.bullet = shot->bullet;
        if (auto* blow = go->GetComponentInChildren<MeleeAttackCheck>(true)) s.impact = blow->Fx_Impact;
        s.text = go->GetComponent<Class_Character>()->Floating_txt_prefab;
        return s;
    };
    for (const char* id : {"pm1", "pr1", "em2", "er2"}) {
        SCOPED_TRACE(id);
        const Spawned a = spawned(id), b = spawned(id);
        // The second letter of the id tells the attack kind: "pr1" and "er2" are ranged, "pm1" and
        // "em2" melee.
        const bool ranged = std::string(id)[1] == 'r';
        EXPECT_EQ(a.bullet.Valid(), ranged);
        EXPECT_EQ(a.impact.Valid(), !ranged);
        // The two copies are separate objects, so a common recipe can only come from the unit's
        // template. Just the template that fits the attack kind is compared, as the other one is
        // invalid.
        EXPECT_TRUE(ranged ? a.bullet.SharesRecipeWith(b.bullet) : a.impact.SharesRecipeWith(b.impact));
        EXPECT_TRUE(a.text.SharesRecipeWith(b.text));
    }
    const Spawned player = spawned("pr1"), enemy = spawned("er1"), other = spawned("pr2");
    // Sharing must stop at the unit kind, both across sides (pr1 and er1) and between levels of
    // one side (pr1 and pr2).
    EXPECT_FALSE(player.bullet.SharesRecipeWith(enemy.bullet));
    EXPECT_FALSE(player.bullet.SharesRecipeWith(other.bullet)) << "each kind makes its own";
    EXPECT_EQ(player.bullet.name(), "Bullet_player");
    EXPECT_EQ(enemy.bullet.name(), "Bullet");
    EXPECT_NE(Instantiate(player.bullet)->GetComponent<Bullet_player>(), nullptr);
    EXPECT_NE(Instantiate(enemy.bullet)->GetComponent<Bullet>(), nullptr);
    EXPECT_FALSE(spawned("pm1").impact.SharesRecipeWith(spawned("em1").impact));
}

TEST(UnitTemplatesTest, GridListsHoldTheLevelsInOrderAndTheReinforcementLast) {
    const auto& assets = merge_test::Assets();
    auto melee = assets.PlayerList(MyClass::Melee);
    auto ranged = assets.PlayerList(MyClass::Range);
    // Ten levels and one reinforcement make 11 entries. A level sits at its number minus one, so
    // index 4 holds pr5 and index 10 the reinforcement.
    ASSERT_EQ(melee.size(), 11u);
    ASSERT_EQ(ranged.size(), 11u);
    EXPECT_EQ(melee[0].name(), "pm1");
    EXPECT_EQ(melee[9].name(), "pm10");
    EXPECT_EQ(melee[10].name(), "GunDam_Melee");
    EXPECT_EQ(ranged[4].name(), "pr5");
    EXPECT_EQ(ranged[10].name(), "GunDam_Range");
    EXPECT_EQ(assets.EnemyList(MyClass::Range)[2].name(), "er3");
    // An id past the last level yields an invalid template, so the reinforcement at index 10 does
    // not double as level 11.
    EXPECT_FALSE(assets.Unit("pm11").Valid());
}

}  // namespace
