#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/runner/traps/TrapBehaviour.h"
#include "content/track/TrackTemplates.h"
#include "runner/TrapFoldBridge.h"
#include "runner/TrapPitGroup.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSawType1.h"
#include "runner/TrapSpin.h"
#include "runner/TrapSpinDiskMulti.h"
#include "runner/TrapThorn.h"
#include "runner/TrapWallGroup.h"
#include "tests/runner/encounter_support.h"

using namespace platform;
using namespace encounter_test;

namespace {

// The track's trap templates as the assembly places them: a crowd that steers clear gets through
// whole, one that runs into the trap loses soldiers.
class TrapTemplateTest : public EncounterTest {
  protected:
    // Soldiers lost when a crowd of `size` runs through `trap` with its centre line at `laneX`.
    int Losses(const char* trap, const std::function<void(GameObject&)>& settings, int size, float laneX) {
        SetCrowd(size);
        Step(60);  // bodies of earlier runs are gone
        rig.rig->transform().SetPosition({0, 0, 0});
        crowd().transform().SetLocalPosition({laneX, 0, 0});
        rig.forward->moveSpeed = rig.forward->defaultMoveSpeed;
        ui->isUI = false;  // a wiped crowd of the run before opened the defeat screen
        GameObject* t = Instantiate(content::TrapTemplate(trap), Vec3{0, 0, 8}, Quat{});
        if (!t) return -1;
        settings(*t);
        StepSeconds(2.5);
        const int lost = size - CrowdSize();
        Destroy(t);
        Step();
        return lost;
    }
};

TEST_F(TrapTemplateTest, SteeringClearSavesTheCrowdRunningInCostsIt) {
    auto none = [](GameObject&) {};
    struct Case {
        const char* trap;
        std::function<void(GameObject&)> settings;
        int crowd;
        float safeLane, deadlyLane;
    };
    const Case cases[] = {
        {"TrapSawType1",
         [](GameObject& g) { g.GetComponent<TrapSawType1>()->kind = TrapSawType1::KindSawType1::left; }, 10,
         2.5f, -3},
        {"TrapWall",
         [](GameObject& g) {
             auto* w = g.GetComponent<TrapWallGroup>();
             w->length = 4;
             w->kind = TrapWallGroup::KindOfTrapWall::left;
         },
         10, 2.5f, -3},
        {"TrapThorn",
         [](GameObject& g) {
             auto* t = g.GetComponent<TrapThorn>();
             t->thornNumber = 3;
             t->position = TrapThorn::Position::left;
         },
         10, 2.5f, -3.5f},
        {"TrapSpinDiskMulti",
         [](GameObject& g) {
             auto* t = g.GetComponent<TrapSpinDiskMulti>();
             t->diskNumber = 3;
             t->position = TrapSpinDiskMulti::Position::right;
         },
         10, -2.5f, 3},
        {"TrapRamp", [](GameObject& g) { g.GetComponent<TrapRamp>()->rampNumber = 4; }, 10, 0.25f, 10},
        {"TrapPitGroup",
         [](GameObject& g) { g.GetComponent<TrapPitGroup>()->pos = TrapPitGroup::position::left; }, 10, 2.75f,
         -2.25f},
        {"TrapSpinClubSingle",
         [](GameObject& g) { g.GetComponent<TrapSpin>()->position = TrapSpin::Position::left; }, 10, 3,
         -2.5f},
        {"TrapFoldBridge", none, 5, 0, 3},
        {"TrapSpikeTrip", none, 5, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trap);
        EXPECT_EQ(Losses(c.trap, c.settings, c.crowd, c.safeLane), 0) << "steering clear";
        if (c.deadlyLane < 10) {
            EXPECT_GT(Losses(c.trap, c.settings, c.crowd, c.deadlyLane), 0) << "running in";
        }
    }
}

TEST_F(TrapTemplateTest, RampsOnlySaveWhoJumps) {
    // One ramp in the middle: the soldiers on it fly over the spikes behind, the others do not.
    const int lost = Losses(
        "TrapRamp", [](GameObject& g) { g.GetComponent<TrapRamp>()->rampNumber = 1; }, 10, 0.25f);
    EXPECT_GT(lost, 0);
    EXPECT_LT(lost, 10);
}

// The geometry comes from the track recipes alone: behaviour for a template whose recipe lacks a
// part reports it instead of making a stand-in.
TEST(TrapBehaviourTest, APartTheRecipeDidNotMakeIsAnError) {
    World world;
    for (const char* name : {"TrapRamp", "TrapSpinDiskMulti", "TrapSpikeTrip", "TrapChopBlade", "Turret"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        GameObject* go = Instantiate(content::WithEncounterBehaviour(Template(name, [](GameObject&) {})));
        ASSERT_NE(go, nullptr);
        ASSERT_GE(log.Count(LogKind::Error), 1);
        EXPECT_NE(log.Lines().front().text.find(std::string("trap template ") + name), std::string::npos)
            << log.Lines().front().text;
        EXPECT_EQ(go->transform().childCount(), 0) << "nothing is made up";
    }
}

}  // namespace
