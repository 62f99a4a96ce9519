/*
 * Sends a crowd through a choice gate and checks the gate's labels, its looks, its trigger box and
 * the resulting number of soldiers. The fixture builds a crowd, a separate tagged soldier that
 * serves as the touching collider, and a gate with two portals. A test sets the gate's flags,
 * calls Fill to set and display the options, places the crowd with RunAt and triggers the gate
 * with Pass. The trigger handler is called directly, so physics plays no part. The side is decided
 * by where the crowd stands, and a gate acts once.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "runner/CharacterNumberControl.h"
#include "runner/PlayerManager.h"
#include "tests/support/world_fixture.h"
#include "track/ChoiceClaimObstacle.h"

using namespace platform;

namespace {

class ChoiceGateTest : public test_support::WorldTest {
  protected:
    ChoiceGateTest() : WorldTest(test_support::kDisplayFrame) {}
    // Order matters: the crowd's prefabs and the PlayerManager must be in place before the step,
    // in which the crowd makes its first soldier. Nothing set on the gate itself refers to the
    // crowd; the PlayerManager is the link between the two.
    void SetUp() override {
        crowdObject = GameObject::Create("Crowd");
        crowd = crowdObject->AddComponent<CharacterNumberControl>();
        crowd->meleePrefab = Template("Melee", [](GameObject&) {});
        crowd->rangedPrefab = Template("Ranged", [](GameObject&) {});
        GameObject::Create("Rig")->AddComponent<PlayerManager>()->characterNumberControl = crowd;
        Step();  // the crowd starts with its first soldier

        // Stands outside the crowd and is not counted in it. It merely supplies a collider whose
        // object carries the Player tag.
        soldier = GameObject::Create("Soldier");
        soldier->SetTag("Player");
        soldierCollider = soldier->AddComponent<BoxCollider>();

        GameObject* root = GameObject::Create("Gate");
        gate = root->AddComponent<ChoiceClaimObstacle>();
        gate->boxCollider = root->AddComponent<BoxCollider>();
        gate->goodMaterial = Material::Create("good");
        gate->badMaterial = Material::Create("bad");
        gate->goodLightMaterial = Material::Create("goodLight");
        gate->badLightMaterial = Material::Create("badLight");
        gate->goodParticleMaterial = Material::Create("goodParticle");
        gate->badParticleMaterial = Material::Create("badParticle");
        gate->swordIcon = "sword";
        gate->bowIcon = "bow";
        // Index 0 fills the option 1 fields with a portal at x = -2.5, index 1 the option 2 fields
        // with a portal at x = 2.5.
        for (int i = 0; i < 2; ++i) {
            GameObject* portal = GameObject::Create(i ? "Portal2" : "Portal1", root);
            portal->transform().SetLocalPosition({i ? 2.5f : -2.5f, 0, 0});
            GameObject* label = GameObject::Create("Label", portal);
            // The x of 0.3 matches neither layout, which want 0 or -0.7, so a label that was left
            // where it was makes the layout tests fail.
            label->transform().SetLocalPosition({0.3f, 1.5f, -0.1f});
            auto* text = label->AddComponent<Text>();
            auto* wall = GameObject::Create("Wall", portal)->AddComponent<MeshRenderer>();
            auto* light = GameObject::Create("Light", portal)->AddComponent<MeshRenderer>();
            auto* particle = GameObject::Create("Particle", portal)->AddComponent<MeshRenderer>();
            auto* icon = GameObject::Create("Icon", portal)->AddComponent<SpriteRenderer>();
            (i ? gate->option2Portal : gate->option1Portal) = portal;
            (i ? gate->option2Text : gate->option1Text) = text;
            (i ? gate->Option2WallRenderer : gate->Option1WallRenderer) = wall;
            (i ? gate->Option2LightRenderer : gate->Option1LightRenderer) = light;
            (i ? gate->Option2ParticleRenderer : gate->Option1ParticleRenderer) = particle;
            (i ? gate->Option2SpriteRenderer : gate->Option1SpriteRenderer) = icon;
        }
    }

    // The display is refreshed last, from the values just set. Flags such as isRandomUnit and
    // isOneOptionOnly, and the unit classes, must be set before this call to show up in it.
    void Fill(KindOfChoice c1, int v1, KindOfChoice c2, int v2) {
        gate->Option1Choice = c1;
        gate->option1Value = v1;
        gate->Option2Choice = c2;
        gate->option2Value = v2;
        gate->DisplayInformation();
    }
    // Adds the difference, so from the first soldier alone GrowCrowdTo(4) adds 3. It is for
    // growing: a target below the present count would pass a negative number.
    void GrowCrowdTo(int n) { crowd->PlusChacracterRandom(n - crowd->SoldierCount()); }
    // Moves the crowd's object and leaves the touching soldier where it is, since the crowd's x is
    // what selects the option.
    void RunAt(float x) { crowdObject->transform().SetLocalPosition({x, 0, 0}); }
    void Pass() { gate->OnTriggerEnter(*soldierCollider); }

    GameObject* crowdObject = nullptr;
    CharacterNumberControl* crowd = nullptr;
    GameObject* soldier = nullptr;
    BoxCollider* soldierCollider = nullptr;
    ChoiceClaimObstacle* gate = nullptr;
};

struct LabelCase {
    KindOfChoice choice;
    int value;
    std::string label;
    bool good;
};

// The fixture already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class ChoiceGateLabels : public ChoiceGateTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ChoiceGateLabels, ShowSignValueAndLook) {
    const LabelCase& c = GetParam();
    // Option 2 is a filler here; the checks look at option 1.
    Fill(c.choice, c.value, KindOfChoice::plus, 1);
    EXPECT_EQ(gate->option1Text->text, c.label);
    EXPECT_EQ(gate->Option1WallRenderer->sharedMaterial(), c.good ? gate->goodMaterial : gate->badMaterial);
    EXPECT_EQ(gate->Option1LightRenderer->sharedMaterial(),
              c.good ? gate->goodLightMaterial : gate->badLightMaterial);
    EXPECT_EQ(gate->Option1ParticleRenderer->sharedMaterial(),
              c.good ? gate->goodParticleMaterial : gate->badParticleMaterial);
}

// The bytes C3 B7 are the division sign in UTF-8. The literal is split before the 2 because a hex
// escape takes in each hex digit that follows, and would otherwise read B72 as one value.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceGateLabels,
                         ::testing::Values(LabelCase{KindOfChoice::plus, 7, "+7", true},
                                           LabelCase{KindOfChoice::multi, 3, "x3", true},
                                           LabelCase{KindOfChoice::minus, 4, "-4", false},
                                           LabelCase{KindOfChoice::divine, 2,
                                                     "\xC3\xB7"
                                                     "2",
                                                     false}));

TEST_F(ChoiceGateTest, UnknownKindKeepsItsLabelAndLookAndChangesNothing) {
    gate->option1Text->text = "?";
    // The cast makes a kind that matches none of the four operations. The label is preset to "?"
    // and the renderers start without a material, so any write by the display code would be seen.
    Fill(static_cast<KindOfChoice>(9), 5, KindOfChoice::plus, 1);
    EXPECT_EQ(gate->option1Text->text, "?");
    EXPECT_EQ(gate->Option1WallRenderer->sharedMaterial(), nullptr);
    RunAt(-1);
    Pass();
    EXPECT_EQ(crowd->SoldierCount(), 1);
    // The gate is used up even though the unknown kind changed nothing.
    EXPECT_TRUE(gate->isTriggered);
}

TEST_F(ChoiceGateTest, AnySoldierPairHidesIconsAndCentresLabels) {
    gate->isRandomUnit = true;
    Fill(KindOfChoice::plus, 7, KindOfChoice::multi, 3);
    EXPECT_FALSE(gate->Option1SpriteRenderer->gameObject().activeSelf());
    EXPECT_FALSE(gate->Option2SpriteRenderer->gameObject().activeSelf());
    EXPECT_EQ(gate->option1Text->transform().localPosition(), Vec3(0, 1.5f, -0.1f));
    EXPECT_EQ(gate->option2Text->transform().localPosition(), Vec3(0, 1.5f, -0.1f));
    // The box is 10 wide around x = 0 and so reaches from -5 to 5 across both portals. Its centre
    // at half of the height of 2.5 puts the lower edge at 0.
    EXPECT_EQ(gate->boxCollider->center, Vec3(0, 1.25f, 0));
    EXPECT_EQ(gate->boxCollider->size, Vec3(10, 2.5f, 0.5f));
    EXPECT_TRUE(gate->option2Portal->activeSelf());
}

TEST_F(ChoiceGateTest, OneClassPairShowsSwordOrBowAndShiftsLabels) {
    // With one class per option the icons are shown, a sword for Meelee and a bow for Ranged, and
    // the labels move left to -0.7.
    gate->isRandomUnit = false;
    gate->Option1Unit = KindOfClass::Meelee;
    gate->Option2Unit = KindOfClass::Ranged;
    Fill(KindOfChoice::plus, 2, KindOfChoice::plus, 3);
    EXPECT_TRUE(gate->Option1SpriteRenderer->gameObject().activeSelf());
    EXPECT_EQ(gate->Option1SpriteRenderer->sprite, "sword");
    EXPECT_EQ(gate->Option2SpriteRenderer->sprite, "bow");
    EXPECT_EQ(gate->option1Text->transform().localPosition(), Vec3(-0.7f, 1.5f, -0.1f));
    EXPECT_EQ(gate->option2Text->transform().localPosition(), Vec3(-0.7f, 1.5f, -0.1f));
}

// The portal that was taken is hidden and the other stays visible, so firstPortalShown is false
// when option 1 was chosen.
struct SideCase {
    float x;
    int expected;
    bool firstPortalShown;
};

class ChoiceGateSide : public ChoiceGateTest, public ::testing::WithParamInterface<SideCase> {};

// On or left of the centre line the crowd takes plus 7, anything right of it times 3.
TEST_P(ChoiceGateSide, SideOfTheRoadChoosesTheGate) {
    const SideCase& c = GetParam();
    GrowCrowdTo(4);
    Fill(KindOfChoice::plus, 7, KindOfChoice::multi, 3);
    RunAt(c.x);
    Pass();
    EXPECT_EQ(crowd->SoldierCount(), c.expected);
    EXPECT_EQ(gate->option1Portal->activeSelf(), c.firstPortalShown);
    EXPECT_EQ(gate->option2Portal->activeSelf(), !c.firstPortalShown);
}

// Starting from 4 soldiers, option 1 gives 4 + 7 = 11 and option 2 gives 4 * 3 = 12. The pair 0
// and 0.01 pins the border: the centre line itself belongs to option 1.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceGateSide,
                         ::testing::Values(SideCase{0.f, 11, false}, SideCase{-2.f, 11, false},
                                           SideCase{0.01f, 12, true}));

TEST_F(ChoiceGateTest, PairActsOnceAndOnlyForTheCrowd) {
    GrowCrowdTo(4);
    Fill(KindOfChoice::plus, 7, KindOfChoice::multi, 3);
    RunAt(1);

    // The stranger goes first on purpose. If it used up the gate, the crowd's own pass below would
    // do nothing and the count would stay at 4.
    GameObject* stranger = GameObject::Create("Enemy");
    stranger->SetTag("Enemy");
    gate->OnTriggerEnter(*stranger->AddComponent<BoxCollider>());
    EXPECT_FALSE(gate->isTriggered);
    EXPECT_EQ(crowd->SoldierCount(), 4);

    Pass();
    EXPECT_EQ(crowd->SoldierCount(), 12);
    // A second action would multiply again and give 36.
    Pass();  // the next soldier through the same pair
    EXPECT_EQ(crowd->SoldierCount(), 12);

    // The crowd re-forms after 0.2 s: soldier 5 moves to its place in the row.
    Step(40);
    // Index 5 lies beyond the four soldiers that stood there before the gate, so this looks at the
    // enlarged crowd.
    EXPECT_EQ(crowdObject->transform().GetChild(5)->localPosition(), crowd->CharacterPosition(5));
}

TEST_F(ChoiceGateTest, SingleGateWorksAnywhereAndCoversTheLeftHalf) {
    gate->isOneOptionOnly = true;
    // Option 2 is a trap: if a single gate still judged sides, the crowd at x = 3 would lose up to
    // 100 soldiers instead of growing from 1 to 4. The box is 5 wide around -2.5 and covers -5 to
    // 0.
    Fill(KindOfChoice::plus, 3, KindOfChoice::minus, 100);
    EXPECT_FALSE(gate->option2Portal->activeSelf());
    EXPECT_EQ(gate->boxCollider->center, Vec3(-2.5f, 1.25f, 0));
    EXPECT_EQ(gate->boxCollider->size, Vec3(5, 2.5f, 0.5f));
    RunAt(3);
    Pass();
    EXPECT_EQ(crowd->SoldierCount(), 4);
}

TEST_F(ChoiceGateTest, OneClassGatesActOnTheirClassOnly) {
    gate->isRandomUnit = false;
    crowd->PlusChacracter(3, KindOfClass::Ranged);
    crowd->PlusChacracter(2, KindOfClass::Meelee);
    struct Case {
        KindOfChoice choice;
        int value;
        KindOfClass unit;
        int melee, ranged;
    };
    // The rows build on one another and must keep their order. Starting from 2 melee and 3 ranged:
    // 3 * 2 = 6 ranged, 6 / 3 = 2 ranged, 2 - 5 stops at 0 melee, and 0 + 4 = 4 melee. The class
    // that is not named keeps its number.
    const Case cases[] = {
        {KindOfChoice::multi, 2, KindOfClass::Ranged, 2, 6},
        {KindOfChoice::divine, 3, KindOfClass::Ranged, 2, 2},
        {KindOfChoice::minus, 5, KindOfClass::Meelee, 0, 2},
        {KindOfChoice::plus, 4, KindOfClass::Meelee, 4, 2},
    };
    for (const Case& c : cases) {
        // Called directly instead of through Pass, because a triggered gate would ignore the later
        // rows.
        gate->ChangeCharacterNumber(c.choice, c.value, c.unit);
        EXPECT_EQ(crowd->meleeList().size(), static_cast<size_t>(c.melee));
        EXPECT_EQ(crowd->rangedList().size(), static_cast<size_t>(c.ranged));
    }
}

}  // namespace
