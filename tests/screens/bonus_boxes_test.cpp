// The bonus-box screen as the main scene builds it, and the world-space coin burst.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Camera.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_BonusLevel.h"
#include "screens/SpawnMoveCoin.h"
#include "screens/StoreCoin.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;

namespace {

// Tests coin bursts in two settings: behind the bonus boxes on the full canvas, and on a bare
// object with its own camera, target and coin template. The box tests click boxes by path, step
// game time and read lids, contents and coins from the object tree. Coins are found by counting
// children, so both settings depend on which object a coin is parented to. Many waits are chosen
// to fall just before or after a lid goes or a pulse ends.
const std::string kBonus = "Canvas/Popup_BonusLevel";

// Indexes start at 0 but the names on the canvas at 1: BoxPath(2) ends in "/Panel/Box3".
std::string BoxPath(int i) {
    return kBonus + "/Panel/Box" + std::to_string(i + 1);
}

class BonusBoxesTest : public BattleScreensTest {
  protected:
    // Both halves are needed: for a second after a tap the lid and the content show together, and
    // such a box is no longer closed.
    static bool Closed(int i) { return Shown(BoxPath(i) + "/Lid") && !Shown(BoxPath(i) + "/Content"); }
    // Coins of a burst under way: those still at their box and those flying to the counter.
    int FlyingCoins() const {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += CoinsUnder(*Ui::Find(BoxPath(i)));
        return n + CoinsUnder(*screens.storeCoin->parentSpawn);
    }
    static int CoinsUnder(const GameObject& go) {
        int n = 0;
        const Transform& t = go.transform();
        // Looks at direct children only and adds 1 for the exact name "Coin", so the box's own
        // parts, such as Lid and Content, are not counted.
        for (int i = 0; i < t.childCount(); ++i) n += t.GetChild(i)->gameObject().name() == "Coin";
        return n;
    }
};

TEST_F(BonusBoxesTest, EveryShowingStartsWithClosedBoxesShowingTheirAmounts) {
    ui().Open_BonusLevel();
    Step();
    EXPECT_TRUE(ui().isUI);
    const int values[] = {500, 1000, 2500};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Closed(i));
        EXPECT_EQ(Widget<Text>(BoxPath(i) + "/Content/txt_ValueCoin").text, Formatting_Number::prettyCurrency(values[i]));
    }
    ASSERT_EQ(Click(BoxPath(1)), Ui::ClickResult::Pressed);
    StepSeconds(1.2);
    EXPECT_FALSE(Closed(1));
    ui().Close_BonusLevel();
    EXPECT_FALSE(ui().isUI);
    // The second showing has to reset the widgets and the popup's own record of opened boxes,
    // which is why both are checked below.
    ui().Open_BonusLevel();
    Step();
    EXPECT_TRUE(Closed(1)) << "the lid is back on";
    EXPECT_FALSE(Popup_BonusLevel::instance->Opened(1));
}

TEST_F(BonusBoxesTest, TwoOpenedBoxesStartTwoBurstsAndNeitherPays) {
    SetBalance(700);
    ui().Open_BonusLevel();
    Step();
    ASSERT_EQ(Click(BoxPath(0)), Ui::ClickResult::Pressed);
    EXPECT_TRUE(Shown(BoxPath(0) + "/Content")) << "the content shows at once";
    EXPECT_TRUE(Shown(BoxPath(0) + "/Lid")) << "the lid goes a second later";
    // Box 0 is tapped at 0 s and box 2 at 0.5 s. At 1.05 s the first lid is gone and the second is
    // still on; at 1.55 s the second is gone too.
    StepSeconds(0.5);
    ASSERT_EQ(Click(BoxPath(2)), Ui::ClickResult::Pressed);
    ASSERT_EQ(Click(BoxPath(0)), Ui::ClickResult::Pressed);  // opened already: nothing more
    StepSeconds(0.55);
    EXPECT_FALSE(Shown(BoxPath(0) + "/Lid"));
    EXPECT_TRUE(Shown(BoxPath(2) + "/Lid"));
    EXPECT_GT(FlyingCoins(), 0) << "the first burst is under way";
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(BoxPath(2) + "/Lid"));
    const int perBurst = screens.storeCoin->_amountCoinSpawn;
    int most = 0;
    // The overlap of the bursts is short, so the peak is taken over single steps. With 10 coins a
    // burst, the peak would have to lie between 6 and 20.
    for (int f = 0; f < 120; ++f) {
        most = std::max(most, FlyingCoins());
        Step();
    }
    EXPECT_GT(most, perBurst / 2) << "both bursts overlap";
    EXPECT_LE(most, 2 * perBurst) << "the second tap on the first box started none";
    StepSeconds(3);
    EXPECT_EQ(FlyingCoins(), 0);
    // Read after the last coin has gone, so a payment made at the end of a flight would show here
    // as well.
    EXPECT_EQ(Balance(), 700u);
}

TEST_F(BonusBoxesTest, ABoxOutsideTheListChangesNothing) {
    ui().Open_BonusLevel();
    Step();
    // One below the first index, one just past the last and one far out. The handler is called
    // directly, as there is no box on the canvas to click for these.
    for (int index : {-1, 3, 1000}) Popup_BonusLevel::instance->Onclick_Box(index);
    StepSeconds(1.5);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Closed(i)) << i;
    EXPECT_EQ(FlyingCoins(), 0);
}

TEST_F(BonusBoxesTest, ContinueClosesTheBoxesAndStartsTheNextRound) {
    ui().Open_BonusLevel();
    Step();
    // Counted from here, so restarts during the set-up do not matter.
    const int before = restartCount;
    ASSERT_EQ(Click(kBonus + "/Panel/btn_Continue"), Ui::ClickResult::Pressed);
    Step();
    EXPECT_FALSE(Shown(kBonus));
    EXPECT_EQ(restartCount, before + 1);
}

class WorldCoinBurstTest : public screens_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->transform().SetPosition({0, 0, -10});
        cam = camObject->AddComponent<Camera>();
        target = GameObject::Create("Target");
        target->transform().SetPosition({2, 1, 0});
        GameObject* go = GameObject::Create("SpawnMoveCoin");
        burst = go->AddComponent<SpawnMoveCoin>();
        burst->Cam = cam;
        burst->target = target;
        // An empty object is enough for a coin, since the test only counts children and reads
        // their positions.
        burst->CoinPrefab = Template("WorldCoin", [](GameObject&) {});
        burst->_amountCoinSpawn = 4;
        burst->_timeMoveCoin = 0.4f;
        burst->_timeSpawnCoin = 0.1f;
        burst->timeInit = 0.5f;
        Step();
    }
    int Coins() const { return static_cast<int>(burst->transform().childCount()); }

    Camera* cam = nullptr;
    GameObject* target = nullptr;
    SpawnMoveCoin* burst = nullptr;
};

TEST_F(WorldCoinBurstTest, CoinsFlyToTheTargetVanishAndTheTargetPulsesThenRests) {
    int done = 0;
    Vec3 closest{};
    burst->StartCoinMove({0, 0, 0}, [&] { ++done; });
    // Half the spawn interval of 0.1 s, so the second coin is not out yet.
    StepSeconds(0.05);
    EXPECT_EQ(Coins(), 1) << "one coin at a time";
    bool pulsed = false;
    for (int f = 0; f < 75; ++f) {
        // Read before each step, so after the loop `closest` holds the place of the last child in
        // the last frame that still had a coin.
        if (Coins() > 0) closest = burst->transform().GetChild(Coins() - 1)->position();
        // The pulse ends before the loop does, so seeing it once is remembered.
        pulsed |= target->transform().localScale().x > 1.05f;
        Step();
    }
    EXPECT_EQ(Coins(), 0) << "every coin destroys itself at the end of its flight";
    EXPECT_NEAR(closest.x, 2, 0.3f) << "the last coin seen was about to reach the target";
    EXPECT_NEAR(closest.y, 1, 0.3f);
    EXPECT_TRUE(pulsed);
    // Four coins flew, but the callback runs once for the whole burst.
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 1);
}

TEST_F(WorldCoinBurstTest, WithoutCoinsTheTargetStillPulses) {
    burst->_amountCoinSpawn = 0;
    int done = 0;
    // Called before a burst has handed over a callback, so it has to cope without one.
    burst->callBackSpawnMove();
    burst->StartCoinMove({}, [&] { ++done; });
    // Lands in the middle of the pulse; the further 0.6 s lead to its end, where the scale is back
    // at 1.
    StepSeconds(0.45);
    EXPECT_GT(target->transform().localScale().x, 1.0f);
    StepSeconds(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 1);
}

}  // namespace
