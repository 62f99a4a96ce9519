/*
 * Puts a crowd of soldiers through growth, multiplication, subtraction, division, kills, restarts
 * and re-formation, and checks what is left after it. The crowd's size is its number of child
 * transforms; beside that it keeps a melee and a ranged list, and the starting soldier is in
 * neither. The fixture wires up the scene and takes one step so that the starting soldier exists,
 * and the tests then call the crowd directly and step simulated time. Stepping matters because
 * bodies, the lose screen, the restarted soldier and the bounds all arrive after a delay, so many
 * checks sit just before and just after one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/runner/RunnerTemplates.h"
#include "merge/Class_Character.h"
#include "merge/MoveMerge.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerMoveController.h"
#include "screens/UiManager.h"
#include "tests/runner/RunnerTestSupport.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

// Fixture with the scene the crowd works in: a UiManager whose recorded calls can be counted, a
// MoveMerge, and the crowd as a child of the steering rig.
class CrowdOpsTest : public test_support::WorldTest {
  protected:
    CrowdOpsTest() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override {
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        referee = GameObject::Create("MoveMerge")->AddComponent<MoveMerge>();
        GameObject* rig = GameObject::Create("PlayerRig");
        steering = rig->AddComponent<PlayerMoveController>();
        GameObject* crowdGo = GameObject::Create("Crowd", rig);
        crowd = crowdGo->AddComponent<CharacterNumberControl>();
        steering->allCharacterGo = crowdGo;
        // All three templates have to be set before the Step below, because the crowd makes its
        // starting soldier then, from this one. Its class is Default, which keeps it off both
        // lists.
        crowd->defaultCharacter =
            content::SoldierTemplate("Steve", runner_test::Definition(MyClass::Default));
        crowd->meleePrefab = content::SoldierTemplate("Melee", runner_test::Definition(MyClass::Melee));
        crowd->rangedPrefab = content::SoldierTemplate("Ranged", runner_test::Definition(MyClass::Range));
        Step();  // Start: the starting soldier
    }

    // The index is the child's place among its siblings, so it shifts down when an earlier soldier
    // leaves. Keep the pointer or a Ref to follow one soldier across a removal.
    GameObject* Soldier(int i) const { return &crowd->transform().GetChild(i)->gameObject(); }
    int Count() const { return crowd->transform().childCount(); }
    static MyClass ClassOf(const GameObject* go) { return go->GetComponent<Class_Character>()->myClass; }
    int Calls(std::string_view name) const {
        return static_cast<int>(std::count(ui->calls.begin(), ui->calls.end(), name));
    }
    // Grows the one-soldier crowd to n soldiers.
    void GrowTo(int n) { crowd->PlusChacracterRandom(n - Count()); }

    UiManager* ui = nullptr;
    MoveMerge* referee = nullptr;
    PlayerMoveController* steering = nullptr;
    CharacterNumberControl* crowd = nullptr;
    LogCapture log;
};

TEST(CrowdFormationTest, RowsOfTenCentredAndSteppingBack) {
    World world;
    CharacterNumberControl* c = GameObject::Create("Crowd")->AddComponent<CharacterNumberControl>();
    // Place 0 is the centre; odd places go left and even ones right, half a unit further out per
    // pair. Place 7 is the fourth on the left, at -2. Place 9 has no partner on the right, and
    // place 10 starts again at the centre of the next row.
    const float xs[] = {0, -0.5f, 0.5f, -1, 1, -1.5f, 1.5f, -2, 2, -2.5f, 0, -0.5f};
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        const Vec3 p = c->CharacterPosition(n);
        EXPECT_FLOAT_EQ(p.x, xs[n]);
        EXPECT_FLOAT_EQ(p.y, 0);
        EXPECT_FLOAT_EQ(p.z, n < 10 ? 0.f : -0.5f);
    }
    // 25 / 10 = 2 full rows in front, each 0.5 deep, so z is -1.
    EXPECT_FLOAT_EQ(c->CharacterPosition(25).z, -1.0f);
    // destinyPopulation is the spacing between neighbours: place 9 is five steps to the left, so
    // it moves from -2.5 to -5 when the step becomes 1.
    c->destinyPopulation = 1;
    EXPECT_FLOAT_EQ(c->CharacterPosition(9).x, -5);
}

TEST_F(CrowdOpsTest, StartsWithOneUnlistedPlayerSoldier) {
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(Soldier(0)->CompareTag("Player"));
    EXPECT_EQ(Soldier(0)->name(), "Steve");
    EXPECT_TRUE(crowd->meleeList().empty());
    EXPECT_TRUE(crowd->rangedList().empty());
}

TEST_F(CrowdOpsTest, RandomPlusAlternatesMeleeAndRangedIntoTheNextPlaces) {
    crowd->PlusChacracterRandom(3);
    ASSERT_EQ(Count(), 4);
    const MyClass expected[] = {MyClass::Melee, MyClass::Range, MyClass::Melee};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        GameObject* s = Soldier(i);
        EXPECT_EQ(ClassOf(s), expected[i - 1]);
        EXPECT_TRUE(s->CompareTag("Player"));
        // The starting soldier holds place 0, so a newcomer's child index is also its place in the
        // formation.
        EXPECT_EQ(s->transform().localPosition(), crowd->CharacterPosition(i));
        EXPECT_TRUE(s->GetComponent<Animator>()->GetBool("IsRun"));
    }
    ASSERT_EQ(crowd->meleeList().size(), 2u);
    ASSERT_EQ(crowd->rangedList().size(), 1u);
    EXPECT_EQ(crowd->meleeList()[0].Get(), Soldier(1));
    EXPECT_EQ(crowd->rangedList()[0].Get(), Soldier(2));
    EXPECT_EQ(crowd->meleeList()[1].Get(), Soldier(3));
}

TEST_F(CrowdOpsTest, TwelveSoldiersFillARowAndStartASecond) {
    GrowTo(12);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(Soldier(i)->transform().localPosition().z, 0) << i;
    EXPECT_EQ(Soldier(10)->transform().localPosition(), (Vec3{0, 0, -0.5f}));
    EXPECT_EQ(Soldier(11)->transform().localPosition(), (Vec3{-0.5f, 0, -0.5f}));
}

// The operation is a plain function pointer, so the lambdas in the table can't capture anything
// and get the crowd as their argument.
struct CountCase {
    const char* name;
    int start;  // soldiers before, the starting one included
    void (*apply)(CharacterNumberControl&);
    int after;
};

TEST_F(CrowdOpsTest, AnySoldierOperationsChangeTheCountByTheirArithmetic) {
    // Multiply and divide name the size that remains, not the number moved: 3 on 4 adds 8 to reach
    // 12, and 4 on 7 keeps 7 / 4 = 1 and removes 6. Subtraction stops at zero, and a divisor of 0
    // leaves the crowd as it was.
    const CountCase cases[] = {
        {"multiply 3 on 4", 4, [](CharacterNumberControl& c) { c.MultiCharacterRandom(3); }, 12},
        {"multiply 1 on 5", 5, [](CharacterNumberControl& c) { c.MultiCharacterRandom(1); }, 5},
        {"divide 3 on 10", 10, [](CharacterNumberControl& c) { c.DivideCharacterRandom(3); }, 3},
        {"divide 4 on 7 truncates", 7, [](CharacterNumberControl& c) { c.DivideCharacterRandom(4); }, 1},
        {"divide 1 removes nothing", 6, [](CharacterNumberControl& c) { c.DivideCharacterRandom(1); }, 6},
        {"divide 0 is ignored", 6, [](CharacterNumberControl& c) { c.DivideCharacterRandom(0); }, 6},
        {"minus 2 on 5", 5, [](CharacterNumberControl& c) { c.MinusCharacterRandom(2); }, 3},
        {"minus stops at empty", 3, [](CharacterNumberControl& c) { c.MinusCharacterRandom(9); }, 0},
        {"plus 0", 2, [](CharacterNumberControl& c) { c.PlusChacracterRandom(0); }, 2},
    };
    for (const CountCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one crowd. A restart empties it and brings the single soldier back after
        // a short delay, which the 0.2 s outlasts; GrowTo would otherwise start from the last
        // case's size and could ask for a negative number.
        crowd->RestartNumberCharater();
        StepSeconds(0.2);
        GrowTo(k.start);
        ASSERT_EQ(Count(), k.start);
        k.apply(*crowd);
        EXPECT_EQ(Count(), k.after);
    }
}

TEST_F(CrowdOpsTest, ClassOperationsActOnlyOnTheirList) {
    crowd->PlusChacracter(3, KindOfClass::Meelee);
    crowd->PlusChacracter(2, KindOfClass::Ranged);
    // Three melee, two ranged and the starting soldier, who counts in the crowd but in neither
    // list.
    ASSERT_EQ(Count(), 6);
    EXPECT_EQ(crowd->meleeList().size(), 3u);
    EXPECT_EQ(crowd->rangedList().size(), 2u);

    crowd->MultiCharacter(3, KindOfClass::Ranged);  // (3 - 1) x 2 more ranged
    EXPECT_EQ(crowd->rangedList().size(), 6u);
    EXPECT_EQ(crowd->meleeList().size(), 3u);
    EXPECT_EQ(Count(), 10);

    crowd->DivideCharacter(2, KindOfClass::Meelee);  // 3 - 3 / 2 = 2 removed
    // Integer division decides how many stay: 3 / 2 = 1.
    EXPECT_EQ(crowd->meleeList().size(), 1u);
    EXPECT_EQ(Count(), 8);

    crowd->MinusCharacter(5, KindOfClass::Meelee);  // only one listed melee left
    EXPECT_TRUE(crowd->meleeList().empty());
    // Five were asked for and one went. The shortfall is not made up from the ranged soldiers or
    // the starting one.
    EXPECT_EQ(Count(), 7);
    for (int i = 0; i < Count(); ++i) EXPECT_NE(ClassOf(Soldier(i)), MyClass::Melee);
}

TEST_F(CrowdOpsTest, ClassMinusWithAnEmptyListChangesNothingAndDoesNotLose) {
    crowd->PlusChacracter(2, KindOfClass::Meelee);
    crowd->MinusCharacter(2, KindOfClass::Ranged);
    crowd->DivideCharacter(2, KindOfClass::Ranged);
    crowd->MultiCharacter(4, KindOfClass::Ranged);
    EXPECT_EQ(Count(), 3);
    // A second is longer than the delay before the lose screen, so a loss wrongly reported by one
    // of the three calls would have shown by now.
    StepSeconds(1);
    EXPECT_EQ(Calls("Open_LoseRun"), 0);
    EXPECT_FALSE(log.Contains("ShowInterLoseRun"));
}

// Both lists are empty here, so there is nothing to remove and nothing to multiply, and the crowd
// stays at one.
TEST_F(CrowdOpsTest, TheStartingSoldierIsOutOfReachOfClassOperations) {
    crowd->MinusCharacter(3, KindOfClass::Meelee);
    crowd->DivideCharacter(2, KindOfClass::Ranged);
    crowd->MultiCharacter(5, KindOfClass::Meelee);
    EXPECT_EQ(Count(), 1);
}

TEST_F(CrowdOpsTest, RandomRemovalLeavesAtOnceAndTheBodyStaysASecond) {
    GrowTo(3);
    GameObject* last = Soldier(2);
    // The Ref turns false once the object is destroyed, which the raw pointer can't tell. The
    // pointer is used only while the body still exists.
    Ref<GameObject> body(last);
    const Vec3 where = last->transform().position();
    crowd->MinusCharacterRandom(1);

    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(last->parent(), nullptr);
    EXPECT_TRUE(last->activeSelf()) << "still visible for the death animation";
    // Leaving the parent must not move the body: its world position is kept, so it falls where it
    // stood while the crowd runs on.
    EXPECT_EQ(last->transform().position(), where);
    EXPECT_TRUE(last->GetComponent<Animator>()->GetBool("Die"));
    // Two soldiers remain but only one is listed, since the other is the starting soldier.
    EXPECT_EQ(crowd->meleeList().size() + crowd->rangedList().size(), 1u);
    EXPECT_TRUE(log.Lines().back().kind == LogKind::Warning);
    EXPECT_EQ(log.Lines().back().text, "CharacterNumberControl");

    // The two checks bracket the body's life: still there at 0.9 s, gone by 1.1 s.
    StepSeconds(0.9);
    EXPECT_TRUE(body);
    StepSeconds(0.2);
    EXPECT_FALSE(body);
}

// Unlike random removal, which leaves the body in view to play its death, removal by class
// deactivates it immediately. The object itself is still destroyed only about a second later.
TEST_F(CrowdOpsTest, ClassRemovalHidesTheSoldierAtOnce) {
    crowd->PlusChacracter(1, KindOfClass::Ranged);
    Ref<GameObject> body(Soldier(1));
    crowd->MinusCharacter(1, KindOfClass::Ranged);
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->parent(), nullptr);
    EXPECT_EQ(Count(), 1);
    StepSeconds(1.1);
    EXPECT_FALSE(body);
}

TEST_F(CrowdOpsTest, KilledSoldierLeavesListAndCrowdWithItsColliderOff) {
    crowd->PlusChacracter(2, KindOfClass::Meelee);
    GameObject* victim = Soldier(1);
    Ref<GameObject> body(victim);
    crowd->DestroyAndRemoveFromList(victim);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(victim->parent(), nullptr);
    // The body outlives the kill by about a second, and with its collider on it could go on
    // setting off triggers in that time.
    EXPECT_FALSE(victim->GetComponent<CapsuleCollider>()->enabled());
    ASSERT_EQ(crowd->meleeList().size(), 1u);
    // The second melee soldier has moved up to child index 1, which the victim held.
    EXPECT_EQ(crowd->meleeList()[0].Get(), Soldier(1));

    // A second report of the same body, as two traps in one step would make, changes nothing.
    crowd->DestroyAndRemoveFromList(victim);
    // The object still exists at this point, so the repeated call gets a valid pointer. The count
    // would be 1 if it had taken another soldier.
    EXPECT_EQ(Count(), 2);
    StepSeconds(1.1);
    EXPECT_FALSE(body);
}

// Kills come one trigger at a time; whatever happens between them, each list keeps the order in
// which the survivors joined and the class operations see only the living.
TEST_F(CrowdOpsTest, SoldiersKilledOneByOneLeaveTheListsInOrderWhateverComesBetween) {
    GrowTo(13);  // the starting soldier, then melee and ranged by turns
    // These mirror what the two lists should hold, in joining order. Each operation on the crowd
    // is repeated on them by hand, and the comparisons check identity and order, not just size.
    std::vector<GameObject*> melee, ranged;
    for (int i = 1; i < Count(); ++i)
        (ClassOf(Soldier(i)) == MyClass::Melee ? melee : ranged).push_back(Soldier(i));
    // The pointer is taken by value because callers pass elements of the very vectors erased from
    // here; a reference would change under the call. Only one of the two erases finds it, and the
    // order of the rest is kept.
    auto kill = [&](GameObject* go) {
        std::erase(melee, go);
        std::erase(ranged, go);
        crowd->DestroyAndRemoveFromList(go);
    };
    auto listed = [](const std::vector<Ref<GameObject>>& list) {
        std::vector<GameObject*> out;
        for (const auto& r : list) out.push_back(r.Get());
        return out;
    };

    kill(melee.front());
    kill(ranged[2]);
    kill(melee[3]);
    crowd->PlusChacracter(1, KindOfClass::Meelee);  // a joiner between two kills
    // The newcomer is the last child and also goes to the end of its list.
    melee.push_back(Soldier(Count() - 1));
    kill(ranged.front());
    kill(ranged.back());
    // Class removal takes from the end of the list, so the mirror drops its last element too.
    crowd->MinusCharacter(1, KindOfClass::Ranged);  // the last ranged one alive goes
    ranged.pop_back();
    kill(melee[1]);
    EXPECT_EQ(listed(crowd->meleeList()), melee);
    EXPECT_EQ(listed(crowd->rangedList()), ranged);

    kill(ranged.back());
    crowd->DivideCharacter(2, KindOfClass::Ranged);  // counts only the living: 1 - 1 / 2 = 1 goes
    ranged.pop_back();
    EXPECT_EQ(listed(crowd->rangedList()), ranged);
    kill(melee.back());
    Step();
    EXPECT_EQ(listed(crowd->meleeList()), melee);
}

// A kill only takes the soldier out. Emptying the crowd this way reports no loss until CheckLose
// is called, so code that kills has to make that call itself.
TEST_F(CrowdOpsTest, KillingTheLastSoldierLeavesTheLoseCheckToTheCaller) {
    crowd->DestroyAndRemoveFromList(Soldier(0));
    EXPECT_EQ(Count(), 0);
    StepSeconds(1);
    EXPECT_EQ(Calls("Open_LoseRun"), 0);
    crowd->CheckLose();
    StepSeconds(1);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
}

TEST_F(CrowdOpsTest, LosingTheLastSoldierReportsTheLossOnce) {
    // Two fields differ only in the case of their first letter: TimeLogLine is the running time,
    // and timeLogLine receives it rounded when the crowd is lost.
    referee->TimeLogLine = 2.5f;
    referee->isTime = true;
    // 1 / 2 = 0, so halving a crowd of one empties it.
    crowd->DivideCharacterRandom(2);
    ASSERT_EQ(Count(), 0);
    EXPECT_EQ(referee->timeLogLine, 2) << "halves go to the even neighbour";
    EXPECT_EQ(referee->TimeLogLine, 0);
    EXPECT_FALSE(referee->isTime);
    EXPECT_FALSE(log.Contains("ShowInterLoseRun")) << "the interstitial check waits a frame";

    // Later checks of the same empty crowd are the same loss.
    crowd->CheckLose();
    crowd->MinusCharacterRandom(1);
    Step();
    EXPECT_TRUE(log.Contains("ShowInterLoseRun"));
    // The lose screen is still closed after 0.7 s and open 0.2 s later, which brackets its delay.
    StepSeconds(0.7);
    EXPECT_EQ(Calls("Open_LoseRun"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
    // Had the two extra checks queued screens of their own, they would have opened within these
    // two seconds.
    StepSeconds(2);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
    int inter = 0;
    for (const LogLine& l : log.Lines()) inter += l.text == "ShowInterLoseRun";
    EXPECT_EQ(inter, 1);
}

TEST_F(CrowdOpsTest, RestartBringsBackOneSoldierAndArmsTheLoseRuleAgain) {
    GrowTo(4);
    crowd->RestartNumberCharater();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(crowd->meleeList().empty());
    EXPECT_TRUE(crowd->rangedList().empty());
    crowd->RestartNumberCharater();  // twice inside the delay still gives one soldier
    // Emptying is immediate but the new soldier is delayed: none at 0.05 s, one by 0.15 s.
    StepSeconds(0.05);
    EXPECT_EQ(Count(), 0);
    StepSeconds(0.1);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Soldier(0)->name(), "Steve");
    EXPECT_TRUE(Soldier(0)->CompareTag("Player"));

    // The loss is reported once per run, so the second pass succeeds only if the restart clears
    // that state.
    for (int run = 1; run <= 2; ++run) {
        crowd->MinusCharacterRandom(1);
        StepSeconds(1);
        EXPECT_EQ(Calls("Open_LoseRun"), run);
        crowd->RestartNumberCharater();
        StepSeconds(0.2);
    }
}

TEST_F(CrowdOpsTest, ReformationTweensIntoPlaceThenRecomputesTheBounds) {
    GrowTo(4);
    crowd->DestroyAndRemoveFromList(Soldier(1));  // leaves a gap at place 1
    GameObject* gate = GameObject::Create("Gate");
    // The coroutine runs on the gate, not on the crowd, so it is the gate that carries it through
    // its waits.
    gate->AddComponent<Component>()->StartCoroutine(crowd->ResetPos(0.2f));
    StepSeconds(0.1);
    // The re-formation first waits out its 0.2 s. The soldier now at index 1 came from place 2 and
    // must still be standing there.
    EXPECT_EQ(Soldier(1)->transform().localPosition(), crowd->CharacterPosition(2));
    StepSeconds(0.35);
    for (int i = 0; i < Count(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 p = Soldier(i)->transform().localPosition();
        EXPECT_NEAR(p.x, crowd->CharacterPosition(i).x, 1e-5);
        EXPECT_NEAR(p.z, crowd->CharacterPosition(i).z, 1e-5);
    }
    EXPECT_FLOAT_EQ(steering->boundSize, 0) << "bounds wait 0.3 s after the tweens start";
    StepSeconds(0.3);
    // The bounds come from the new places: three soldiers at x 0, -0.5 and 0.5. Measured before
    // the tweens ended, they would describe the old formation with its gap.
    EXPECT_FLOAT_EQ(steering->boundValueLeft, -0.5f);
    EXPECT_FLOAT_EQ(steering->boundValueRight, 0.5f);
    EXPECT_FLOAT_EQ(steering->boundSize, 0.5f);
}

// Since the gate hosts the coroutine, destroying the crowd doesn't stop it. It has to notice that
// the crowd is gone and end by itself, or the running count would stay above zero.
TEST_F(CrowdOpsTest, ReformationStartedByAGoneCrowdIsDropped) {
    GameObject* gate = GameObject::Create("Gate");
    gate->AddComponent<Component>()->StartCoroutine(crowd->ResetPos(0.2f));
    Destroy(&crowd->gameObject());
    StepSeconds(0.5);
    EXPECT_EQ(world.RunningCoroutineCount(), 0u);
}

// Whatever the gates, traps and encounters do, the lists only hold soldiers still in the crowd,
// each in the list of its own class, and every soldier but the starting one is listed.
TEST_F(CrowdOpsTest, ListsAlwaysMatchTheSoldiersTheCrowdHolds) {
    // A fixed seed repeats the same sequence of operations, so a failing step number can be
    // reproduced.
    Random::InitState(7);
    for (int step = 0; step < 200; ++step) {
        // The upper bound is exclusive, as the index draw in the default case relies on, so n is 1
        // to 4 and includes multiplying and dividing by 1.
        const int n = Random::Range(1, 5);
        const auto kind = Random::Range(0, 2) == 0 ? KindOfClass::Meelee : KindOfClass::Ranged;
        switch (Random::Range(0, 9)) {
            case 0:
                crowd->PlusChacracterRandom(n);
                break;
            case 1:
                crowd->PlusChacracter(n, kind);
                break;
            case 2:
                crowd->MinusCharacterRandom(n);
                break;
            case 3:
                crowd->MinusCharacter(n, kind);
                break;
            case 4:
                // Repeated multiplication would grow the crowd without limit, so it is skipped
                // from 200 on.
                if (Count() < 200) crowd->MultiCharacterRandom(2);
                break;
            case 5:
                if (Count() < 200) crowd->MultiCharacter(n, kind);
                break;
            case 6:
                crowd->DivideCharacterRandom(n);
                break;
            case 7:
                crowd->DivideCharacter(n, kind);
                break;
            default:
                if (Count() > 0) crowd->DestroyAndRemoveFromList(Soldier(Random::Range(0, Count())));
        }
        // An empty crowd has nothing left to multiply, divide or kill. The restart puts one
        // soldier back so that the remaining steps still test something.
        if (Count() == 0) {
            crowd->RestartNumberCharater();
            StepSeconds(0.2);
        }
        Step();
        SCOPED_TRACE(step);
        int listed = 0;
        for (auto* list : {&crowd->meleeList(), &crowd->rangedList()}) {
            for (const auto& r : *list) {
                ASSERT_TRUE(r);
                ASSERT_EQ(r->parent(), &crowd->gameObject());
                // Compares two yes-or-no answers, so it fails both for a ranged soldier in the
                // melee list and for a melee one in the ranged list.
                EXPECT_EQ(ClassOf(r.Get()) == MyClass::Melee, list == &crowd->meleeList());
                ++listed;
            }
        }
        int unlisted = 0;
        for (int i = 0; i < Count(); ++i) unlisted += ClassOf(Soldier(i)) == MyClass::Default;
        // Catches both a soldier missing from the lists and one listed twice: a crowd of 5 with
        // one Default soldier must have exactly 4 entries.
        EXPECT_EQ(listed + unlisted, Count());
    }
}

}  // namespace
