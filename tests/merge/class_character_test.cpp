/*
 * Runs units in a live test world: each test instantiates one from a template, pushes it through
 * calls, events or camera moves, steps time and reads back what changed. Damage is followed along
 * two paths, the unit's own Health with its bar and floating number, and the side totals that
 * MoveMerge holds and the screen's sliders show. Bar rotation is checked against a probe object
 * turned by a reference formula. Values can be read right after instantiation, but they are taken
 * again on start, so a test that overrides Health must either step first or finish its checks
 * before stepping.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/MoveMerge.h"
#include "merge_test_support.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "screens/Popup_HomeStartMerge.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// PlayerPrefs is closed both before and after each test because some tests write to the store,
// such as the reinforcement level, and the next test should not meet it still open.
class ClassCharacterTest : public test_support::WorldTest {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }

    // The object belongs to the world, so the reference is good only until the unit is destroyed.
    // The result of GetComponent is dereferenced unchecked: the template must carry
    // Class_Character on its root object.
    Class_Character& Make(const Template& t) {
        GameObject* go = Instantiate(t);
        return *go->GetComponent<Class_Character>();
    }
    Class_Character& Make(std::string_view id) { return Make(merge_test::Assets().Unit(id)); }
};

TEST_F(ClassCharacterTest, TakesItsValuesFromItsDefinitionAndStartsWithAFullHiddenBar) {
    Class_Character& unit = Make("em3");
    EXPECT_EQ(unit.ID, "em3");
    EXPECT_EQ(unit.Name, "Captain America");
    EXPECT_EQ(unit.myType, MyType::Enemy);
    EXPECT_EQ(unit.myClass, MyClass::Melee);
    EXPECT_EQ(unit.Level, 3);
    EXPECT_EQ(unit.Health, 225);
    EXPECT_EQ(unit.Attack, 35);
    // The fields above are readable straight after instantiation, while the bar is read only after
    // 0.22 seconds of stepping.
    StepThrough(0.22);
    EXPECT_EQ(unit.slider->maxValue(), 225);
    EXPECT_EQ(unit.slider->value(), 225);
    EXPECT_FALSE(unit.slider->gameObject().activeSelf());

    // A new activation starts at full health again.
    unit.TakeDamage(100);
    // The hit leaves 225 - 100 = 125, so the 225 read below has to come from the switch off and
    // on.
    unit.gameObject().SetActive(false);
    unit.gameObject().SetActive(true);
    EXPECT_EQ(unit.Health, 225);
}

TEST_F(ClassCharacterTest, TakeDamageSubtractsAllOfItAndShowsTheNumber) {
    struct Case {
        float health, damage, left;
        const char* shown;
    };
    // The first two rows hit for more than the unit has: Health goes below zero (10 - 14 = -4) and
    // the number shows the full 14, not the 10 that were left. The third row covers a fraction in
    // both the health and the text.
    const Case cases[] = {{10, 14, -4, "14"}, {4, 6, -2, "6"}, {50, 2.5f, 47.5f, "2.5"}};
    for (const Case& c : cases) {
        Class_Character& unit = Make("pm2");
        StepThrough(0.22);
        // Overwritten only after stepping, because start takes the values from the definition
        // again and would undo an earlier assignment.
        unit.Health = c.health;
        unit.TakeDamage(c.damage);
        EXPECT_EQ(unit.Health, c.left);
        // Health may be negative but the bar stops at 0: with -4 left it reads 0, with 47.5 left
        // it reads 47.5. No step lies between the hit and this check.
        EXPECT_EQ(unit.slider->value(), std::max(c.left, 0.0f)) << "the bar follows at once";

        Transform& at = unit.Spawn_Txt_Pos->transform();
        // Each case makes its own unit, so exactly one child means this hit spawned one number and
        // nothing is left from the case before.
        ASSERT_EQ(at.childCount(), 1);
        GameObject& number = at.GetChild(0)->gameObject();
        EXPECT_EQ(number.transform().position(), at.position());
        EXPECT_EQ(number.transform().GetChild(0)->gameObject().GetComponent<Text>()->text, c.shown);
        // A Ref turns false once its object is destroyed, which the plain reference above cannot
        // report. The 1.12 seconds stepped next are the one second of life plus a margin.
        Ref<GameObject> alive(&number);
        StepThrough(1.12);
        EXPECT_FALSE(alive) << "the number goes after a second";
    }
}

TEST_F(ClassCharacterTest, SideTotalsFallAndEndTheFightAtZero) {
    GameObject* referee = GameObject::Create("MoveMerge");
    auto* moveMerge = referee->AddComponent<MoveMerge>();
    GameObject* screenObject = GameObject::Create("Popup_HomeStartMerge");
    auto* screen = screenObject->AddComponent<Popup_HomeStartMerge>();
    screen->slider_enemy = GameObject::Create("slider_enemy", screenObject)->AddComponent<Slider>();
    screen->slide_player = GameObject::Create("slide_player", screenObject)->AddComponent<Slider>();
    // The maximum is raised before the value is set, so that 10 lies inside the slider's range.
    screen->slider_enemy->SetMaxValue(100);
    screen->slide_player->SetMaxValue(100);
    screen->slider_enemy->SetValue(10);
    moveMerge->CurMaxHealth_Enemy = 10;
    moveMerge->CurMaxHealth_Player = 50;
    moveMerge->isAttack = true;

    // A "pm1" (attack 6) hits an "em1" with 4 health left: its side loses what it had.
    Class_Character& victim = Make("em1");
    Class_Character& attacker = Make("pm1");
    // No step comes before the Health check below, so start has no chance to put the full value
    // back over this 4.
    victim.Health = 4;
    // min(4, 6) = 4 comes off the side total, 10 - 4 = 6, while the unit itself takes the full 6
    // and ends at -2. The order matters: after TakeDamage the minimum would be -2 and the total
    // would not fall.
    victim.TakeDamageSumEnemy(std::min(victim.Health, attacker.Attack));
    victim.TakeDamage(attacker.Attack);
    EXPECT_EQ(moveMerge->CurMaxHealth_Enemy, 6);
    EXPECT_EQ(victim.Health, -2);
    EXPECT_TRUE(moveMerge->isAttack);
    // The total has already changed at this point; the screen's slider is given 0.22 seconds
    // before it is compared.
    StepThrough(0.22);
    EXPECT_EQ(screen->slider_enemy->value(), 6);

    // The method name tells which side loses health, not who calls it: here a player unit lowers
    // the enemy total, 6 - 6 = 0, and reaching zero clears isAttack.
    attacker.TakeDamageSumEnemy(6);
    EXPECT_EQ(moveMerge->CurMaxHealth_Enemy, 0);
    EXPECT_FALSE(moveMerge->isAttack);

    // Raised again because the enemy total reaching zero has just cleared it. The player total
    // goes from 50 to 30, still above zero, so the flag has to stay up.
    moveMerge->isAttack = true;
    victim.TakeDamageSumPlayer(20);
    EXPECT_EQ(moveMerge->CurMaxHealth_Player, 30);
    EXPECT_TRUE(moveMerge->isAttack);
    StepThrough(0.22);
    EXPECT_EQ(screen->slide_player->value(), 30);

    // Without a referee there is no total to lower.
    Destroy(referee);
    // Destroy is carried out during the step, so MoveMerge is gone before the last call. That call
    // has no expectation after it; the test passes if it simply returns.
    Step();
    victim.TakeDamageSumPlayer(20);
}

TEST_F(ClassCharacterTest, PlayerUnitsFollowThePhasesOfTheRound) {
    Class_Character& player = Make("pr4");
    Class_Character& enemy = Make("er4");
    Class_Character& resting = Make("pm1");
    // The three units run one frame while active, so the one switched off next has been live
    // before, rather than never having started.
    Step();
    resting.gameObject().SetActive(false);

    // The events are raised in the order of a round. The first turns the player's collider into a
    // trigger and leaves the enemy's solid, the second switches dragging on, the third switches it
    // off.
    EventManager::OnStartEngageMergeBattleZone.Raise();
    EXPECT_TRUE(player.capsuleCollider->isTrigger);
    EXPECT_FALSE(enemy.capsuleCollider->isTrigger);
    EventManager::OnFinishEngageMergeBattleZone.Raise();
    EXPECT_TRUE(player.dragScript->enabled());
    EXPECT_FALSE(resting.dragScript->enabled()) << "a unit switched off follows nothing";
    EventManager::OnStartAutoBattle.Raise();
    EXPECT_FALSE(player.dragScript->enabled());
}

TEST_F(ClassCharacterTest, ReinforcementTakesItsLevelFromTheStore) {
    const auto& assets = merge_test::Assets();
    struct Case {
        const Template* unit;
        int index;
        int level;
        float health, attack;
        MyClass cls;
        int errors;
    };
    const Case cases[] = {
        {&assets.meleeReinforcement, 3, 3, 224, 34, MyClass::Melee, 0},
        {&assets.rangedReinforcement, 9, 9, 16118, 7510, MyClass::Range, 0},
        {&assets.rangedReinforcement, 1, 1, 16, 8, MyClass::Range, 0},
        // Past the end of the list: an error, and the highest level the list has.
        {&assets.meleeReinforcement, 12, 10, 88452, 13230, MyClass::Melee, 1},
        {&assets.meleeReinforcement, 0, 1, 40, 6, MyClass::Melee, 1},
    };
    for (const Case& c : cases) {
        // Has to be stored before Make, because the level is already checked on the fresh unit,
        // before the first step.
        VariableSystem::IndexLevelHelp(c.index);
        LogCapture log;
        Class_Character& unit = Make(*c.unit);
        EXPECT_EQ(unit.Level, c.level) << c.index;
        EXPECT_EQ(unit.Health, c.health) << c.index;
        EXPECT_EQ(unit.Attack, c.attack) << c.index;
        EXPECT_EQ(unit.ID, "null");
        EXPECT_EQ(unit.Name, "GunDam");
        EXPECT_EQ(unit.myClass, c.cls);
        EXPECT_EQ(unit.myType, MyType::Player);
        EXPECT_EQ(unit.SO_Character->Level, c.level);
        Step();  // the values are taken again on start
        EXPECT_EQ(unit.Level, c.level) << c.index;
        // Counted after both the instantiation and the start, so an index outside the list, such
        // as 12 or 0, must log one error over the two readings and not one for each.
        EXPECT_EQ(log.Count(LogKind::Error), c.errors) << c.index;
    }
}

// The turn the bars have always made, step by step on the transform: face the camera, keep the
// pitch, and take as the yaw the quaternions' y parts read as angles.
Quat TurnedAsAlways(Transform& probe, const Transform& unit, Vec3 camera) {
    // The yaw below is qb - (qu - 180) with both y parts between -1 and 1, so it stays between 178
    // and 182 degrees. For a unit turned by 75 degrees qu is about 0.609, which gives qb +
    // 179.391.
    probe.LookAt(camera);
    const float pitch = probe.eulerAngles().x;
    const float qb = probe.rotation().y;
    const float qu = unit.rotation().y;
    // Pitch and qb are copied out first because this call replaces the rotation they are read
    // from. Roll is forced to 0.
    probe.SetEulerAngles({pitch, qb - (qu - 180.0f), 0.0f});
    // The local rotation can be compared with the bar's because the probe hangs on the unit and is
    // placed at the bar's local position.
    return probe.localRotation();
}

TEST_F(ClassCharacterTest, TheHealthBarTurnsAsItAlwaysHasWhateverMoved) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 12, -9});
    Class_Character& unit = Make("pm1");
    Transform& body = unit.transform();
    Transform& bar = unit.Health_Bar_rotation->transform();
    // A stand-in for the bar beside it, turned the old way after every frame.
    GameObject* probe = GameObject::Create("probe", &unit.gameObject());
    // LookAt depends on where an object stands, so the probe has to share the bar's position. The
    // case that moves the bar moves the probe by the same amount for this reason.
    probe->transform().SetLocalPosition(bar.localPosition());
    Step();
    unit.ShowHealthBar();

    struct Case {
        const char* what;
        std::function<void()> move;
    };
    // The moves add up: each case starts from what the earlier ones left behind, and the last one
    // relies on the camera sitting on the bar. With the camera exactly there, LookAt has no
    // direction to face.
    const Case cases[] = {
        {"nothing moved", [] {}},
        {"the camera moved",
         [&] {
             eye->transform().SetPosition({3, 10, -7});
         }},
        {"the unit walked",
         [&] {
             body.SetPosition({1.5f, 0, 4});
         }},
        {"the unit turned",
         [&] {
             body.SetEulerAngles({0, 75, 0});
         }},
        {"the bar was turned by something else", [&] { bar.SetLocalRotation(Quat::Euler(10, 20, 30)); }},
        {"the bar moved on the unit",
         [&] {
             bar.SetLocalPosition({0.2f, 3, 0.1f});
             probe->transform().SetLocalPosition({0.2f, 3, 0.1f});
         }},
        {"the camera came down onto the bar", [&] { eye->transform().SetPosition(bar.position()); }},
        {"the camera left it again",
         [&] {
             eye->transform().SetPosition({-2, 9, -8});
         }},
    };
    for (const Case& c : cases) {
        c.move();
        // The unit turns its bar within this frame, and the wanted rotation is worked out
        // afterwards from the same positions, so the two can be compared without tolerance.
        Step();
        const Quat want = TurnedAsAlways(probe->transform(), body, eye->transform().position());
        const Quat got = bar.localRotation();
        // Compares bits, not values: even 0.0 against -0.0 would count as a difference.
        EXPECT_TRUE(std::memcmp(&want, &got, sizeof want) == 0)
            << c.what << ": (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w << ") instead of ("
            << want.x << ", " << want.y << ", " << want.z << ", " << want.w << ")";
    }
}

// Hidden bars are not turned; whichever way a bar comes into view, it faces the camera at once,
// as the turn of every frame would have left it.
TEST_F(ClassCharacterTest, AHiddenBarTurnsTheMomentItShows) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    eye->transform().SetPosition({0, 12, -9});
    // A parent above the unit lets the bar come into view through an ancestor, without a change to
    // the unit's own active flag.
    GameObject* grid = GameObject::Create("Grid");
    Class_Character& unit = Make("pm1");
    unit.transform().SetParent(&grid->transform());
    Transform& body = unit.transform();
    Transform& bar = unit.Health_Bar_rotation->transform();
    GameObject* probe = GameObject::Create("probe", &unit.gameObject());
    probe->transform().SetLocalPosition(bar.localPosition());
    Step();  // starts with the bar hidden

    GameObject& slider = unit.slider->gameObject();
    struct Case {
        const char* what;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"shown by the start button", [&] { unit.ShowHealthBar(); }},
        {"shown while the unit was off, then the unit switched on",
         [&] {
             unit.gameObject().SetActive(false);
             unit.ShowHealthBar();
             // The unit moves after ShowHealthBar but before it is switched on, so a rotation
             // worked out in that call would be out of date. The grid case does the same with the
             // camera.
             body.SetPosition({-1, 0, 2});
             unit.gameObject().SetActive(true);
         }},
        {"shown while the grid was off, then the grid switched on",
         [&] {
             grid->SetActive(false);
             unit.ShowHealthBar();
             eye->transform().SetPosition({4, 9, -6});
             grid->SetActive(true);
         }},
    };
    float x = 0;
    for (const Case& c : cases) {
        slider.SetActive(false);
        const Quat before = bar.localRotation();
        // Camera and unit both change in each round, with x at 1.5, 3 and 4.5 and the yaw at 30,
        // 60 and 90 degrees, so a rotation kept from an earlier round would not match.
        eye->transform().SetPosition({x += 1.5f, 11, -8});
        body.SetEulerAngles({0, x * 20, 0});
        Step();
        const Quat after = bar.localRotation();
        EXPECT_TRUE(std::memcmp(&before, &after, sizeof before) == 0)
            << c.what << ": a hidden bar is left as it was";

        // No step follows before the comparison, so the bar has to be turned inside the call that
        // reveals it, not in the next frame.
        c.show();
        ASSERT_TRUE(slider.activeInHierarchy()) << c.what;
        const Quat want = TurnedAsAlways(probe->transform(), body, eye->transform().position());
        const Quat got = bar.localRotation();
        EXPECT_TRUE(std::memcmp(&want, &got, sizeof want) == 0) << c.what;
    }
}

// A bar skipped as hidden is looked at again whenever it may show: switched on without the start
// button's turn, or gone so that the holder is what shows, or swapped for another bar.
TEST_F(ClassCharacterTest, ABarSkippedAsHiddenTurnsOnceItCanBeSeenAgain) {
    GameObject* eye = GameObject::Create("Camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    struct Case {
        const char* what;
        std::function<void(Class_Character&)> reveal;
    };
    const Case cases[] = {
        {"the bar switched on directly", [](Class_Character& u) { u.slider->gameObject().SetActive(true); }},
        {"the bar object destroyed", [](Class_Character& u) { DestroyImmediate(&u.slider->gameObject()); }},
        {"the slider component destroyed", [](Class_Character& u) { DestroyImmediate(u.slider.Get()); }},
        {"the unit given no bar", [](Class_Character& u) { u.slider = nullptr; }},
    };
    float x = 0;
    for (const Case& c : cases) {
        // A fresh unit for each case, since three of the reveals destroy or drop the bar and could
        // not be undone for the next.
        Class_Character& unit = Make("pm1");
        Transform& bar = unit.Health_Bar_rotation->transform();
        GameObject* probe = GameObject::Create("probe", &unit.gameObject());
        probe->transform().SetLocalPosition(bar.localPosition());
        eye->transform().SetPosition({x += 1.5f, 11, -8});
        Step(3);  // hidden since Start
        const Quat hidden = bar.localRotation();

        c.reveal(unit);
        eye->transform().SetPosition({x += 1.5f, 10, -7});
        Step();
        const Quat want = TurnedAsAlways(probe->transform(), unit.transform(), eye->transform().position());
        const Quat got = bar.localRotation();
        // Makes sure the bar has really moved. Without it, a wanted rotation equal to the hidden
        // one would let a bar that was never turned pass.
        EXPECT_FALSE(std::memcmp(&hidden, &got, sizeof got) == 0) << c.what << ": still as it was";
        EXPECT_TRUE(std::memcmp(&want, &got, sizeof want) == 0) << c.what;
        Destroy(&unit.gameObject());
        Step();
    }
}

TEST(ShortestNumberTextTest, WritesTheShortestRoundTripForm) {
    using Quarrytide::Character::ShortestNumberText;
    EXPECT_EQ(ShortestNumberText(14), "14");
    EXPECT_EQ(ShortestNumberText(2.5f), "2.5");
    // The nearest float to 0.1 is slightly more than 0.1, so printing it with too many digits
    // would give a longer text; the shortest form that reads back to the same float is wanted.
    EXPECT_EQ(ShortestNumberText(0.1f), "0.1");
    EXPECT_EQ(ShortestNumberText(13230), "13230");
    EXPECT_EQ(ShortestNumberText(-3), "-3");
}

}  // namespace
