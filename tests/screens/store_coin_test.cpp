/*
 * Runs the coin burst and the coin counter of StoreCoin on a small hand-made canvas. A burst
 * creates coins under the reward object, moves them to the counter's icon, removes them on landing
 * and then pulses the counter. The balance changes through the separate SetCoin call and not
 * through the burst. Tests follow this by child counts, live tweens and the counter's scale while
 * they step the world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/VariableSystem.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "screens/PopupMrec.h"
#include "screens/StoreCoin.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

class ScreensStoreCoinTest : public ScreenTest {
  protected:
    // The seed is fixed so that random choices repeat from run to run. Short timings keep the
    // tests brief: four coins 0.1 seconds apart are all out after 0.3 seconds.
    void SetUp() override {
        ScreenTest::SetUp();
        Random::InitState(3);
        GameObject* canvas = Ui::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* counter = Ui::CreateObject("imgRound", canvas);
        icon = Ui::CreateObject("img_coin", counter);
        icon->GetComponent<RectTransform>()->sizeDelta = {40, 40};
        origin = Ui::CreateObject("reward", canvas);
        store = counter->AddComponent<StoreCoin>();
        store->txtCoin = Ui::CreateObject("txtCoin", counter)->AddComponent<Text>();
        store->txtCoinMrec = Ui::CreateObject("txtCoinMrec", counter)->AddComponent<Text>();
        store->parentSpawn = icon;
        // The coin is a bare template with just a rectangle, enough to be copied, moved and
        // resized.
        store->coinSpawn = Template("Coin", [](GameObject& g) { g.AddComponent<RectTransform>(); });
        store->_amountCoinSpawn = 4;
        store->_timeSpawnCoin = 0.1f;
        store->_timeMoveCoin = 0.4f;
        store->timeInit = 1.0f;
        store->parent = origin;
    }
    // A coin changes parent on its way, from the reward to the icon, so both are counted. A count
    // of the reward's children alone would drop while coins are still in the air.
    int Flying() const { return origin->transform().childCount() + icon->transform().childCount(); }
    float Scale() const { return store->transform().localScale().x; }

    GameObject* icon = nullptr;
    GameObject* origin = nullptr;
    StoreCoin* store = nullptr;
};

TEST_F(ScreensStoreCoinTest, StartShowsTheBalanceOnBothCounters) {
    VariableSystem::currentCoin("2500");
    Step();
    EXPECT_EQ(store->txtCoin->text, "2.5K");
    EXPECT_EQ(store->txtCoinMrec->text, "2.5K");
}

// The waits follow the burst: at 0.35 seconds the four coins exist, by 0.85 the last has left the
// reward, and by 1.15 they are gone and the pulse has begun.
TEST_F(ScreensStoreCoinTest, BurstFliesItsCoinsIntoTheCounterThenPulsesItWithoutPaying) {
    VariableSystem::currentCoin("100");
    store->SpawnCoinRoundPosition();
    EXPECT_EQ(origin->transform().childCount(), 1) << "the first coin at once";
    StepSeconds(0.35);
    EXPECT_EQ(Flying(), 4);
    StepSeconds(0.5);  // the last coin has hopped and is landing
    EXPECT_EQ(origin->transform().childCount(), 0);
    for (int i = 0; i < icon->transform().childCount(); ++i) {
        auto* rt = icon->transform().GetChild(i)->gameObject().GetComponent<RectTransform>();
        EXPECT_LE(rt->sizeDelta.x, 60.f);
    }
    StepSeconds(0.3);
    EXPECT_EQ(Flying(), 0) << "landed coins are gone";
    EXPECT_GT(tween::Count(&store->gameObject()), 0) << "the counter pulses";
    // The pulse rises and falls, so a single reading could miss it. Ten frames are sampled and the
    // largest scale is kept.
    float largest = 1;
    for (int i = 0; i < 10; ++i) {
        Step();
        largest = std::max(largest, Scale());
    }
    EXPECT_GT(largest, 1.05f);
    StepSeconds(0.5);
    EXPECT_EQ(tween::Count(&store->gameObject()), 0);
    EXPECT_FLOAT_EQ(Scale(), 1);
    // The balance is still the 100 set at the start, so whoever starts a burst has to pay the
    // coins separately.
    EXPECT_EQ(VariableSystem::currentCoin(), "100");
}

TEST_F(ScreensStoreCoinTest, ACoinFliesFromTheRewardIntoTheCounterWithoutJumping) {
    // The reward low on the left, the counter high on the right, as on the result screens.
    origin->GetComponent<RectTransform>()->anchoredPosition = {-200, -400};
    icon->parent()->GetComponent<RectTransform>()->anchoredPosition = {250, 560};
    // One coin, so that the child at index 0 is the one being followed, with a longer move that
    // gives more frames to measure.
    store->_amountCoinSpawn = 1;
    store->_timeMoveCoin = 1.0f;
    // Screen positions are compared because the coin changes parent in flight, and its local
    // position may change then without any visible move.
    auto centre = [](const GameObject& g) { return RectTransform::ScreenRectOf(g).center(); };
    const Vec2 counter = centre(*icon);
    const float distance = (centre(*origin) - counter).Length();

    store->SpawnCoinRoundPosition();
    ASSERT_EQ(origin->transform().childCount(), 1);
    // The Ref turns false once the coin is destroyed, which ends the loop. The second test inside
    // the loop is needed because the step itself may destroy the coin.
    Ref<GameObject> coin(&origin->transform().GetChild(0)->gameObject());
    Vec2 last = centre(*coin);
    float largestStep = 0;
    while (coin) {
        Step();
        if (!coin) break;
        Vec2 now = centre(*coin);
        largestStep = std::max(largestStep, (now - last).Length());
        last = now;
    }
    // The final flight covers the whole way in 0.4 s (OutQuad: a tenth of it in the first frame).
    EXPECT_LT(largestStep, 0.2f * distance);
    // Here last still holds the position from the final frame in which the coin existed.
    EXPECT_LT((last - counter).Length(), 1.f) << "it ends on the counter's icon";
}

// With no coins to wait for, the pulse must still come. Hiding the counter in mid-pulse must also
// restore the scale, or it would reappear at the wrong size.
TEST_F(ScreensStoreCoinTest, EmptyBurstStillPulsesAndHidingStopsThePulse) {
    store->_amountCoinSpawn = 0;
    store->Onclcick();
    StepSeconds(0.3);
    EXPECT_EQ(Flying(), 0);
    EXPECT_GT(tween::Count(&store->gameObject()), 0);
    store->gameObject().SetActive(false);
    EXPECT_EQ(tween::Count(&store->gameObject()), 0);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ScreensStoreCoinTest, CountingAnimationWritesTheMrecCounterWhileTheAdIsUp) {
    VariableSystem::currentCoin("1000");
    GameObject* holder = Ui::CreateObject("PopupMrec");
    holder->SetActive(false);
    holder->AddComponent<PopupMrec>()->Open();
    Step();
    // A marker text: if the count wrote to the normal counter while the ad is up, the marker would
    // be gone at the half-way check.
    store->txtCoin->text = "untouched";
    store->SetCoin(500, 1);
    StepSeconds(0.5);
    // The text must be a plain number during the count. An abbreviated "1.2K" would parse as 1 and
    // fail the check. At the end, both counters switch to the short form.
    int shown = std::stoi(store->txtCoinMrec->text);
    EXPECT_GT(shown, 1000);
    EXPECT_LT(shown, 1500);
    EXPECT_EQ(store->txtCoin->text, "untouched");
    StepSeconds(0.9);
    EXPECT_EQ(VariableSystem::currentCoin(), "1500");
    EXPECT_EQ(store->txtCoin->text, "1.5K");
    EXPECT_EQ(store->txtCoinMrec->text, "1.5K");
}

}  // namespace
