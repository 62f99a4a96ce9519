/*
 * Follows the victory, merge-defeat and runner-defeat screens from opening to the next round.
 * Opening a victory or merge defeat updates the stored level or defeat count and shows a reward;
 * the player's choice then leads, after timed delays, to a payment and a restart or the bonus
 * level. Tests therefore step past each delay before reading Balance() or restartCount. Reward,
 * level and defeat count outlive a screen, so loops over several cases either reset them or rely
 * on the carry-over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/VariableSystem.h"
#include "platform/log/Debug.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_LoseRun.h"
#include "screens/Popup_Victory.h"
#include "screens/UI_lucky_Lose.h"
#include "screens/UI_lucky_victory.h"
#include "telemetry/CSMessage.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;

namespace {

const std::string kVictory = "Canvas/Popup_Victory";
const std::string kLoseMerge = "Canvas/Popup_LoseMerge";
const std::string kLoseRun = "Canvas/Popup_LoseRun";

class ResultScreensTest : public BattleScreensTest {
  protected:
    // The enemy side ends the fight with `left` of `start` health.
    void EnemyHealth(float start, float left) {
        // The defeat reward is worked out from these two when the merge-defeat screen opens, so
        // they must be set first. 4000 and 1000 mean three quarters destroyed.
        referee->Maxhealt_lose_Enemy = start;
        referee->CurMaxHealth_Enemy = left;
    }
    bool Up(const std::string& screen) { return Ui::Find(screen)->activeSelf(); }
    // The helper's own name hides the widget type inside this class, hence the qualified
    // platform::Text.
    std::string Text(const std::string& path) { return Widget<platform::Text>(path).text; }
    static std::string Pretty(uint64_t coins) { return Formatting_Number::prettyCurrency(coins); }
};

TEST_F(ResultScreensTest, FirstVictoryPays600AdvancesTheLevelAndStartsTheNextRound) {
    // Starts above zero so that the reset on victory can be seen.
    VariableSystem::Index_Lose(2);
    // A fight was on: the pre-battle screen is up with its groups hidden.
    ui().Open_HomeStartMerge();
    StepSeconds(0.3);
    ASSERT_EQ(Click("Canvas/Popup_HomeStartMerge/btn_StartFight/btn_Start"), Ui::ClickResult::Pressed);

    ui().Open_Victory();
    EXPECT_EQ(VariableSystem::currentLevel(), 2) << "advanced as soon as the screen shows";
    EXPECT_EQ(VariableSystem::Index_Lose(), 0);
    EXPECT_TRUE(referee->isVictory);
    EXPECT_TRUE(ui().isUI);
    EXPECT_EQ(Text(kVictory + "/txt_Value_Coin"), "600");

    StepSeconds(0.9);
    EXPECT_FALSE(Shown(kVictory + "/btn_nothank")) << "no thanks waits a second";
    StepSeconds(0.2);
    ASSERT_EQ(Click(kVictory + "/btn_nothank"), Ui::ClickResult::Pressed);
    // Both choices close at the first press, so a second press cannot start another payment.
    EXPECT_FALSE(Shown(kVictory + "/btn_nothank"));
    EXPECT_EQ(Click(kVictory + "/btn_accept"), Ui::ClickResult::NotInteractable);

    // The coins land first; the restart follows between 1.6 and 2.1 seconds after the press.
    StepSeconds(1.6);
    EXPECT_EQ(Balance(), 600u);
    EXPECT_EQ(restartCount, 0);
    StepSeconds(0.5);
    EXPECT_EQ(restartCount, 1);
    EXPECT_FALSE(Up(kVictory));
    EXPECT_FALSE(Up("Canvas/Popup_HomeStartMerge"));
    for (const char* group : {"btn_updateMelee", "btn_updateRange", "btn_StartFight"})
        EXPECT_TRUE(Ui::Find("Canvas/Popup_HomeStartMerge/" + std::string(group))->activeSelf()) << group;
    EXPECT_FALSE(referee->isCheckStartFight || referee->isAttack || referee->isVictory);
    EXPECT_EQ(VariableSystem::CoinWinreward(), 1000);
    EXPECT_EQ(VariableSystem::currentLevel(), 2);
    EXPECT_TRUE(VariableSystem::isRewardFirstAds());
    EXPECT_TRUE(Up("Canvas/Popup_HomeLevel")) << "the next round waits on the home screen";
}

TEST_F(ResultScreensTest, EveryVictoryScreenRaisesTheNextRewardBy400) {
    // No choice is made on these screens, so showing and closing alone must raise the reward.
    for (int reward : {600, 1000, 1400}) {
        SCOPED_TRACE(reward);
        int level = VariableSystem::currentLevel();
        ui().Open_Victory();
        EXPECT_EQ(Text(kVictory + "/txt_Value_Coin"), Pretty(static_cast<uint64_t>(reward)));
        EXPECT_EQ(VariableSystem::currentLevel(), level + 1);
        ui().Close_Victory();
        EXPECT_EQ(VariableSystem::CoinWinreward(), reward + 400);
    }
}

TEST_F(ResultScreensTest, AnEarnedAdPaysWhatTheAcceptButtonPromised) {
    ui().Open_Victory();
    UI_lucky_victory& bar = *Popup_Victory::instance->ui_lucky_victory;
    // CheckClick() holds the needle so that the angle set next stays put, and checktextValueGem()
    // then rewrites the label from it. Angle 0 multiplies by five: 600 x 5 = 3000.
    bar.CheckClick();
    bar.SetNeedleAngle(0);
    bar.checktextValueGem();
    EXPECT_EQ(Text(kVictory + "/btn_accept/txt_Coin_btnAccept"), "+ " + Pretty(3000));
    // Leaves only messages from here on, so the last one pending belongs to the press below.
    ZRNetWork::MessageQueue::Clear();

    ASSERT_EQ(Click(kVictory + "/btn_accept"), Ui::ClickResult::Pressed);
    EXPECT_EQ(facade->CountCalls("ShowRewardAds"), 1);
    ASSERT_FALSE(ZRNetWork::MessageQueue::Pending().empty());
    const std::string& logged = ZRNetWork::MessageQueue::Pending().back().body;
    EXPECT_NE(logged.find("\"adWhere\":\"getRewardWin\""), std::string::npos) << logged;
    // The stored level already moved to 2 on opening, so the message has to name the one before
    // it.
    EXPECT_NE(logged.find("\"level\":1"), std::string::npos) << "the level just won: " << logged;

    StepSeconds(0.52);
    EXPECT_EQ(Click(kVictory + "/btn_accept"), Ui::ClickResult::NotInteractable);
    EXPECT_EQ(Text(kVictory + "/btn_accept/txt_Coin_btnAccept"), "+ " + Pretty(3000));
    StepSeconds(1.6);
    // The multiplied sum replaces the plain 600 and is not added to it.
    EXPECT_EQ(Balance(), 3000u);
    StepSeconds(0.5);
    EXPECT_EQ(restartCount, 1);
}

TEST_F(ResultScreensTest, CoinsAreCreditedOncePerScreenWhateverThePlayerTries) {
    struct Case {
        const char* name;
        std::function<void()> play;
        uint64_t paid;
    };
    // These call the handlers themselves, so a disabled or hidden button does not stop the second
    // press for them.
    auto pressAccept = [&] { Popup_Victory::instance->_Onclick_btn_Accept(); };
    auto pressNoThanks = [&] { Popup_Victory::instance->_onclick_Nothank(); };
    auto stopAtZero = [&] {
        UI_lucky_victory& bar = *Popup_Victory::instance->ui_lucky_victory;
        bar.CheckClick();
        bar.SetNeedleAngle(0);
        bar.checktextValueGem();
    };
    // In the second case the ad is still unanswered when no thanks is chosen, so 600 is paid and
    // the late grant adds nothing. In the other two the first press wins; a repeated payment would
    // show as 3600 or 6000.
    const Case cases[] = {
        {"debug grant, then no thanks",
         [&] {
             ads->isCheating = true;
             stopAtZero();
             pressAccept();
             StepSeconds(1.2);  // past the no-thanks delay: it must stay hidden
             EXPECT_FALSE(Shown(kVictory + "/btn_nothank"));
             pressNoThanks();
         },
         3000},
        {"no thanks while an ad is out",
         [&] {
             stopAtZero();
             StepSeconds(1.1);
             pressAccept();
             pressNoThanks();
         },
         600},
        {"accept twice",
         [&] {
             stopAtZero();
             pressAccept();
             pressAccept();
         },
         3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBalance(0);
        ads->isCheating = false;
        ui().Open_Victory();
        c.play();
        // Outlasts the ad's answer, the payment and the restart, so a second credit would have
        // arrived by now.
        StepSeconds(4);
        EXPECT_EQ(Balance(), c.paid);
        EXPECT_FALSE(Up(kVictory));
        // A victory raises the reward by 400; without this the second case would start from 1000
        // instead of 600.
        VariableSystem::CoinWinreward(600);
    }
    EXPECT_EQ(restartCount, 3);
}

TEST_F(ResultScreensTest, AnUnearnedAdPaysNothingAndLeavesBothChoicesOpen) {
    SX_Interface::SetRewardStandIn("refuse");
    ui().Open_Victory();
    UI_lucky_victory& bar = *Popup_Victory::instance->ui_lucky_victory;
    StepSeconds(1.1);
    ASSERT_EQ(Click(kVictory + "/btn_accept"), Ui::ClickResult::Pressed);
    EXPECT_TRUE(bar.ischeckclick);
    // The needle is held while the ad is out, and the refusal releases it.
    StepSeconds(0.52);
    EXPECT_FALSE(bar.ischeckclick);
    EXPECT_TRUE(bar.ischeckClicker);
    float angle = bar.NeedleAngle();
    Step();
    EXPECT_NE(bar.NeedleAngle(), angle) << "the needle swings again";
    StepSeconds(2);
    EXPECT_EQ(Balance(), 0u);
    EXPECT_TRUE(Up(kVictory));
    EXPECT_EQ(Click(kVictory + "/btn_accept"), Ui::ClickResult::Pressed);
    ASSERT_EQ(Click(kVictory + "/btn_nothank"), Ui::ClickResult::Pressed);
    StepSeconds(2.1);
    EXPECT_EQ(Balance(), 600u) << "the late answer to the second ad pays nothing more";
}

TEST_F(ResultScreensTest, TheDefeatRewardIsTheShareOfEnemyHealthDestroyedRoundedHalfToEven) {
    struct Case {
        float start, left;
        int winReward, shown;
    };
    // Three quarters of 600 is 450. A quarter of 10 is 2.5 and goes to 2, while half of 7 is 3.5
    // and goes to 4. An undamaged enemy gives 0, and so does a starting health of 0, where the
    // share would otherwise divide by zero.
    for (const Case& c : {Case{4000, 1000, 600, 450}, Case{4, 3, 10, 2}, Case{4, 2, 7, 4},
                          Case{500, 500, 600, 0}, Case{0, 0, 600, 0}}) {
        SCOPED_TRACE(testing::Message() << c.left << " of " << c.start << " x " << c.winReward);
        VariableSystem::CoinWinreward(c.winReward);
        EnemyHealth(c.start, c.left);
        ui().Open_LoseMerge();
        EXPECT_EQ(Text(kLoseMerge + "/txt_Value_Coin"), Pretty(static_cast<uint64_t>(c.shown)));
        // The amount kept for paying out has to match the rounded number on the label.
        EXPECT_EQ(Popup_LoseMerge::instance->WholeReward(), c.shown);
        ui().Close_LoseMerge();
    }
}

TEST_F(ResultScreensTest, MergeDefeatPaysItsShareAndReplaysTheSameLevel) {
    EnemyHealth(4000, 1000);
    VariableSystem::currentLevel(2);  // below the daily gift's levels: nothing covers the next showing
    ui().Open_LoseMerge();
    EXPECT_TRUE(referee->isLoseMerge);
    EXPECT_FALSE(referee->isVictory);
    // 1.9 and 2.1 seconds in all bracket the two-second delay.
    StepSeconds(1.9);
    EXPECT_FALSE(Shown(kLoseMerge + "/btn_nothank")) << "no thanks waits two seconds";
    StepSeconds(0.2);
    ASSERT_EQ(Click(kLoseMerge + "/btn_nothank"), Ui::ClickResult::Pressed);
    StepSeconds(2.1);
    EXPECT_EQ(Balance(), 450u);
    EXPECT_EQ(restartCount, 1);
    EXPECT_FALSE(Up(kLoseMerge));
    EXPECT_EQ(VariableSystem::currentLevel(), 2);
    EXPECT_EQ(VariableSystem::CoinWinreward(), 600) << "only a victory raises the reward";

    // An earned ad multiplies the share.
    ads->isCheating = true;
    // The enemy health set above still stands, so the share is 450 again, and the needle angle of
    // -20 multiplies it by three: 1350.
    ui().Open_LoseMerge();
    UI_lucky_Lose& bar = *Popup_LoseMerge::instance->ui_lucky_lose;
    bar.CheckClick();
    bar.SetNeedleAngle(-20);
    bar.checktextValueGem();
    EXPECT_EQ(Text(kLoseMerge + "/btn_accept/txt_Coin_btnAccept"), "+ " + Pretty(1350));
    ASSERT_EQ(Click(kLoseMerge + "/btn_accept"), Ui::ClickResult::Pressed);
    StepSeconds(2.1);
    EXPECT_EQ(Balance(), 450u + 1350u);
}

TEST_F(ResultScreensTest, DefeatsInARowAreCountedAndStartOverAfterTheFourth) {
    struct Case {
        int before, shown, afterHiding;
    };
    // Opening counts the defeat, and closing clears the count once it has reached 4: 2 becomes 3
    // and stays, while 3 becomes 4 and then 0.
    for (const Case& c : {Case{0, 1, 1}, Case{2, 3, 3}, Case{3, 4, 0}}) {
        SCOPED_TRACE(c.before);
        VariableSystem::Index_Lose(c.before);
        ui().Open_LoseMerge();
        EXPECT_EQ(VariableSystem::Index_Lose(), c.shown);
        ui().Close_LoseMerge();
        EXPECT_EQ(VariableSystem::Index_Lose(), c.afterHiding);
    }
}

TEST_F(ResultScreensTest, RunnerDefeatContinuesOnceAfterAFifthOfASecond) {
    VariableSystem::currentLevel(4);
    ui().Open_LoseRun();
    EXPECT_TRUE(ui().isUI);
    ASSERT_EQ(Click(kLoseRun + "/btn_Continue"), Ui::ClickResult::Pressed);
    // The button still accepts a second press, so the single restart below cannot rest on the
    // button being locked.
    EXPECT_EQ(Click(kLoseRun + "/btn_Continue"), Ui::ClickResult::Pressed);
    Step(9);
    EXPECT_EQ(restartCount, 0);
    Step(2);
    EXPECT_EQ(restartCount, 1);
    EXPECT_FALSE(Up(kLoseRun));
    // Time enough for a restart queued by the second press to show itself.
    StepSeconds(1);
    EXPECT_EQ(restartCount, 1);
    EXPECT_EQ(VariableSystem::currentLevel(), 4);
    EXPECT_EQ(Balance(), 0u);
}

TEST_F(ResultScreensTest, WithIndexKeyAboveTwoEveryScreenOpensTheBonusLevelInstead) {
    // Set once for all three cases, so visiting the bonus level must leave it above two.
    VariableSystem::index_Key(3);
    // Grants the victory case's reward at once, so its wait need not include an ad's answer.
    ads->isCheating = true;
    struct Case {
        const char* screen;
        std::function<void()> open, choose;
        float wait;
    };
    const Case cases[] = {
        {"victory", [&] { ui().Open_Victory(); }, [&] { Popup_Victory::instance->_Onclick_btn_Accept(); },
         2.1f},
        {"merge defeat", [&] { ui().Open_LoseMerge(); },
         [&] { Popup_LoseMerge::instance->_onclick_Nothank(); }, 2.1f},
        {"runner defeat", [&] { ui().Open_LoseRun(); },
         [&] { Popup_LoseRun::instance->_Onclick_btn_Continue(); }, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.open();
        c.choose();
        StepSeconds(c.wait);
        EXPECT_TRUE(Up("Canvas/Popup_BonusLevel"));
        ui().Close_BonusLevel();
    }
    // The bonus level takes the place of the restart.
    EXPECT_EQ(restartCount, 0);
}

TEST_F(ResultScreensTest, TheScreensRunTheInterstitialCheckOnlyWhenTheRefereeDoesNot) {
    struct Case {
        const char* name;
        bool showInterEndGame;
        int levelBefore;
        std::function<void()> play;
        bool checked;
    };
    // Waits out the one-second no-thanks delay; the merge defeat below needs two seconds, and the
    // runner screen has no such delay.
    auto victory = [&] {
        ui().Open_Victory();
        StepSeconds(1.1);
        Popup_Victory::instance->_onclick_Nothank();
    };
    auto loseMerge = [&] {
        ui().Open_LoseMerge();
        StepSeconds(2.1);
        Popup_LoseMerge::instance->_onclick_Nothank();
    };
    auto loseRun = [&] {
        ui().Open_LoseRun();
        Popup_LoseRun::instance->_Onclick_btn_Continue();
    };
    // A win on level 2 has already stored level 3 when the choice is made and gets no check, while
    // both defeats stay on level 2 and get one. With showInterEndGame set, none of the screens may
    // run it.
    const Case cases[] = {
        {"victory", false, 1, victory, true},
        {"victory on level 2", false, 2, victory, false},
        {"merge defeat", false, 2, loseMerge, true},
        {"runner defeat", false, 2, loseRun, true},
        {"victory, referee checks", true, 1, victory, false},
        {"merge defeat, referee checks", true, 1, loseMerge, false},
        {"runner defeat, referee checks", true, 1, loseRun, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->showInterEndGame = c.showInterEndGame;
        VariableSystem::currentLevel(c.levelBefore);
        // Created anew for each case and before the play, so a line logged by an earlier case
        // cannot count.
        LogCapture log;
        c.play();
        Step(4);
        EXPECT_FALSE(log.Contains("Match played Number")) << "the check waits 0.1 s";
        // Also carries the screen past its payment and restart, so the next case does not begin in
        // the middle of this one.
        StepSeconds(2.2);
        EXPECT_EQ(log.Contains("Match played Number"), c.checked);
    }
}

}  // namespace
