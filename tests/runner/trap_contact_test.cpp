/*
 * Checks what happens when crowd members touch traps: saws and pits kill, ramps make members hop,
 * and spikes, folding bridges and gates spring once. In most tests the crowd walks into a trigger
 * box placed ahead of it, and StepUntil runs frames until the contact shows in the crowd's size or
 * the trap's flag. The one-shot test instead halts the crowd and calls OnTriggerEnter itself, to
 * choose who touches what and when. Side effects are read from the fixture's recorded sounds,
 * vibrations, screen calls and log.
 */
#include <gtest/gtest.h>

#include "platform/render/Renderer.h"
#include "runner/TrapCollision.h"
#include "runner/TrapFoldBridge.h"
#include "runner/TrapGateTrigger.h"
#include "runner/TrapPitCollision.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSpikesTrap.h"
#include "tests/runner/encounter_support.h"

using namespace platform;
using namespace encounter_test;

namespace {

class TrapContactTest : public EncounterTest {
  protected:
    // A deadly part across x from `fromX` to `toX`, `z` ahead of the crowd.
    TrapCollision* Saw(float fromX, float toX, float z) {
        GameObject* g = GameObject::Create("Saw");
        g->transform().SetPosition({(fromX + toX) / 2, 0, z});
        // The box is 2 high with its centre raised by 1, so it stands on the ground; for -0.1 to
        // 0.8 it is 0.9 wide around x = 0.35.
        Trigger(*g, {toX - fromX, 2, 0.2f}, {0, 1, 0});
        return g->AddComponent<TrapCollision>();
    }
};

TEST_F(TrapContactTest, TwoMembersTouchingASawInOneFrameBothDieAndTheCrowdReforms) {
    GrowCrowd(3);  // x = 0, -0.5, 0.5 in one row
    Saw(-0.1f, 0.8f, 3);
    // The member at -0.5 is clear of the saw, which covers those at 0 and 0.5. Taken before the
    // contact, because indices shift once members die.
    Ref<GameObject> survivor(&Member(1));
    // Stops at the first frame that loses anyone, so a size of 1 right after it means that both
    // fell together.
    const double hit = StepUntil([&] { return CrowdSize() < 3; });
    ASSERT_GT(hit, 0);
    EXPECT_EQ(CrowdSize(), 1) << "both in the same frame";
    EXPECT_EQ(std::count(music->played.begin(), music->played.end(), "Pain"), 2);
    EXPECT_EQ(vibration->lightImpacts, 2);
    EXPECT_TRUE(alert->activeSelf());
    EXPECT_EQ(Calls("Open_LoseRun"), 0);

    // Re-forming waits: nothing has moved 0.4 s after the hit, and by 0.8 s the survivor has taken
    // the middle place.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(survivor->transform().localPosition().x, -0.5f) << "still in its old place";
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(survivor->transform().localPosition().x, 0) << "re-formed into the first place";
}

TEST_F(TrapContactTest, TheLastMemberOnASawLosesTheRunOnce) {
    Saw(-1, 1, 3);
    StepUntil([&] { return CrowdSize() == 0; }, 2);
    EXPECT_EQ(CrowdSize(), 0);
    // Leaves time for the lose screen to open, and for a second, unwanted call to show up in the
    // count.
    StepSeconds(1);
    EXPECT_EQ(Calls("Open_LoseRun"), 1);
}

TEST_F(TrapContactTest, APitSwallowsWhoStepsInAndTheBodyFallsAway) {
    GrowCrowd(3);
    GameObject* pit = GameObject::Create("Pit");
    // The pit spans x from 0.35 to 0.65, so it catches the member at 0.5 and misses those at 0 and
    // -0.5.
    pit->transform().SetPosition({0.5f, 0, 4});
    Trigger(*pit, {0.3f, 1, 1}, {0, 0.5f, 0});
    pit->AddComponent<TrapPitCollision>();
    Ref<GameObject> faller(&Member(2));  // the one at x = 0.5
    StepUntil([&] { return CrowdSize() < 3; });
    EXPECT_EQ(CrowdSize(), 2);
    // Detached from the crowd, the body no longer travels with it while it falls.
    EXPECT_EQ(faller->parent(), nullptr);
    StepSeconds(0.9);
    // Guards the reads below, which need the body to exist still.
    ASSERT_TRUE(faller) << "the body stays for its death";
    EXPECT_NEAR(faller->transform().position().y, -5, 0.1);
    EXPECT_NEAR(faller->transform().position().z, 4 + 2, 0.1);
    EXPECT_EQ(std::count(music->played.begin(), music->played.end(), "Pain"), 1);
}

TEST_F(TrapContactTest, RampsMakeEveryMemberHopAndNobodyDies) {
    GrowCrowd(3);
    GameObject* g = GameObject::Create("TrapRamp");
    g->transform().SetPosition({0, 0, 4});
    // The ramp keeps its first two children as fixed pieces, so both must exist before it sets
    // itself up.
    GameObject::Create("Approach", g);
    GameObject::Create("Landing", g);
    auto* ramp = g->AddComponent<TrapRamp>();
    ramp->boxCollider = Trigger(*g, {1, 1, 4}, {0, 0.5f, 0});
    ramp->rampNumber = 3;
    ramp->rampBoundX = 2;
    ramp->jumpHeight = 1.5f;
    ramp->timeJump = 0.3f;
    GameObject& m = Member(0);
    const double start = StepUntil([&] { return ramp->isTrigged; });
    ASSERT_GT(start, 0);
    float top = 0;
    // StepUntil returned the world time of the contact. Up and down take 0.3 s each, so 0.7 s
    // covers the 0.6 s hop and the landing.
    while (world.time() < start + 0.7) {
        Step();
        top = std::max(top, m.transform().localPosition().y);
    }
    EXPECT_NEAR(top, 1.5f, 0.05);
    EXPECT_NEAR(m.transform().localPosition().y, 0, 1e-3) << "landed";
    EXPECT_EQ(CrowdSize(), 3);
    EXPECT_TRUE(log.Contains("0.6")) << "the jump clip stretched to both halves of the hop";
}

TEST_F(TrapContactTest, OneShotTrapsReactToTheFirstContactOnly) {
    // A halted crowd cannot walk into the traps, so the contacts are those made by hand below.
    rig.forward->moveSpeed = 0;
    auto* body = Member(0).GetComponent<Collider>();

    GameObject* s = GameObject::Create("Spikes");
    auto* spikes = s->AddComponent<TrapSpikesTrap>();
    spikes->spike1 = GameObject::Create("spike1", s);
    spikes->spike2 = GameObject::Create("spike2", s);
    spikes->button = GameObject::Create("button", s);
    auto* buttonRenderer = spikes->button->AddComponent<MeshRenderer>();
    buttonRenderer->SetSharedMaterial(Material::Create("Button"));
    spikes->buttonRenderer = buttonRenderer;

    GameObject* b = GameObject::Create("FoldBridge");
    auto* bridge = b->AddComponent<TrapFoldBridge>();
    for (auto* pit : {&bridge->leftPit, &bridge->rightPit, &bridge->MiddlePit}) {
        auto* box = GameObject::Create("Pit", b)->AddComponent<BoxCollider>();
        // Starts with the middle pit on and the side pits off, the reverse of what the sprung
        // bridge must show.
        box->SetEnabled(pit == &bridge->MiddlePit);
        *pit = box;
    }
    bridge->farBridge = GameObject::Create("farBridge", b);
    bridge->nearBridge = GameObject::Create("nearBridge", b);

    GameObject* gt = GameObject::Create("Gate");
    auto* gate = gt->AddComponent<TrapGateTrigger>();
    gate->gateLeft = GameObject::Create("gateLeft", gt);
    gate->gateRight = GameObject::Create("gateRight", gt);
    // Lets the components set themselves up before the first contact reaches them.
    Step();

    // Something that is not a crowd member opens the gate but springs nothing else.
    GameObject* rock = GameObject::Create("Rock");
    auto* rockBody = rock->AddComponent<BoxCollider>();
    spikes->OnTriggerEnter(*rockBody);
    bridge->OnTriggerEnter(*rockBody);
    gate->OnTriggerEnter(*rockBody);
    EXPECT_FALSE(spikes->isTriggered);
    EXPECT_FALSE(bridge->isTriggered);
    EXPECT_TRUE(gate->isTriggered);

    spikes->OnTriggerEnter(*body);
    bridge->OnTriggerEnter(*body);
    StepSeconds(1.1);
    // Angles read back from 0 to 360, so a turn of -90 shows as 270.
    EXPECT_NEAR(spikes->spike1->transform().localEulerAngles().z, 270, 0.5);
    EXPECT_NEAR(spikes->button->transform().localPosition().y, -0.13f, 1e-4);
    EXPECT_EQ(buttonRenderer->material()->color(), Color::Red());
    EXPECT_TRUE(bridge->leftPit->enabled());
    EXPECT_TRUE(bridge->rightPit->enabled());
    EXPECT_FALSE(bridge->MiddlePit->enabled());
    EXPECT_NEAR(bridge->farBridge->transform().localEulerAngles().x, 90, 0.5);
    EXPECT_NEAR(gate->gateRight->transform().eulerAngles().z, 90, 0.5);

    // Once sprung they stay as they are.
    spikes->spike1->transform().SetLocalEulerAngles({});
    gate->gateRight->transform().SetEulerAngles({});
    spikes->OnTriggerEnter(*body);
    gate->OnTriggerEnter(*body);
    StepSeconds(0.6);
    EXPECT_NEAR(spikes->spike1->transform().localEulerAngles().z, 0, 1e-3);
    EXPECT_NEAR(gate->gateRight->transform().eulerAngles().z, 0, 1e-3);
}

}  // namespace
