/*
 * Drives the pre-battle buying screen as a player would: it opens the screen, presses buttons by
 * scene path, steps frames and compares the widgets with the stored counters, the grid and the
 * referee. Free units and balance are written before Open(), and later presses build on what
 * earlier ones left. Some checks also call a handler directly, because a press on a locked button
 * does not show whether the handler itself refuses.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/GridManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_HomeStartMerge.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;

namespace {

const std::string kScreen = "Canvas/Popup_HomeStartMerge";
const std::string kMelee = kScreen + "/btn_updateMelee/Btn_melee";
const std::string kRange = kScreen + "/btn_updateRange/Btn_range";
const std::string kStart = kScreen + "/btn_StartFight/btn_Start";

class PreBattleScreenTest : public BattleScreensTest {
  protected:
    void Open() { ui().Open_HomeStartMerge(); }

    // What one buying button shows.
    struct Face {
        std::string text;
        float priceAlpha, coinAlpha;
        bool adFace, adIcon, adLabel;
    };
    // The kind completes the child names, so Melee reads txt_Buy_Melee, img_Coin_Melee and so on.
    // Lookup results are dereferenced unchecked, so the children must exist even while inactive,
    // and the screen's static instance must be set for the sprite comparison.
    static Face FaceOf(const std::string& button, const std::string& kind) {
        return {Widget<Text>(button + "/txt_Buy_" + kind).text,
                Widget<Text>(button + "/txt_Buy_" + kind).color.a,
                Widget<Image>(button + "/img_Coin_" + kind).color.a,
                Widget<Image>(button).sprite == Screen().spr_btn_ads,
                Ui::Find(button + "/img_video_" + kind)->activeSelf(),
                Ui::Find(button + "/txt_video_" + kind)->activeSelf()};
    }
    static Popup_HomeStartMerge& Screen() { return *Popup_HomeStartMerge::instance; }
    int Units() const { return static_cast<int>(grid->friendPool->children().size()); }
};

TEST_F(PreBattleScreenTest, FreshInstallBanksTheCrowdsLeftoversAsFreeUnits) {
    // One melee unit and no range unit are stored already, so banking gives 1 + 3 = 4 and 0 + 2 =
    // 2.
    rig->meleeCharRemain = 3;
    rig->rangedCharRemain = 2;
    Open();
    // One free melee unit comes with a fresh install.
    for (const auto& [button, kind, shown] :
         {std::tuple{kMelee, "Melee", "4"}, std::tuple{kRange, "Range", "2"}}) {
        SCOPED_TRACE(kind);
        Face f = FaceOf(button, kind);
        EXPECT_EQ(f.text, shown);
        EXPECT_EQ(f.priceAlpha, 1);
        EXPECT_EQ(f.coinAlpha, 0) << "free units show no coin";
        EXPECT_FALSE(f.adFace || f.adIcon || f.adLabel);
    }
    EXPECT_EQ(VariableSystem::MeleeCharRemain(), 4);
    EXPECT_EQ(VariableSystem::RangeCharRemain(), 2);

    // Hiding hands the leftovers back, so showing again adds nothing twice.
    ui().Close_HomeStartMerge();
    // With 3 still on the rig, the second opening would show 4 + 3 = 7.
    EXPECT_EQ(rig->meleeCharRemain, 0);
    Open();
    EXPECT_EQ(Widget<Text>(kMelee + "/txt_Buy_Melee").text, "4");
}

TEST_F(PreBattleScreenTest, WithoutFreeUnitsTheButtonsOfferCoinsOrAnAd) {
    // Drops the free unit of a fresh install, which would otherwise give the melee button its free
    // face.
    VariableSystem::MeleeCharRemain(0);
    struct Case {
        uint64_t balance;
        bool forAd;
    };
    // The balances sit on either side of the price of 200: having exactly the price must already
    // bring the coin face.
    for (const Case& c : {Case{199, true}, Case{200, false}}) {
        SCOPED_TRACE(c.balance);
        SetBalance(c.balance);
        Open();
        for (const auto& [button, kind] : {std::pair{kMelee, "Melee"}, std::pair{kRange, "Range"}}) {
            Face f = FaceOf(button, kind);
            EXPECT_EQ(f.text, "200");
            EXPECT_EQ(f.adFace, c.forAd);
            EXPECT_EQ(f.adIcon, c.forAd);
            EXPECT_EQ(f.adLabel, c.forAd);
            EXPECT_EQ(f.coinAlpha, c.forAd ? 0 : 1);
            EXPECT_EQ(f.priceAlpha, c.forAd ? 0 : 1);
            EXPECT_EQ(Widget<Image>(button + "/img_Coin_" + std::string(kind)).color.r, 1) << "only faded";
        }
        ui().Close_HomeStartMerge();
    }
}

TEST_F(PreBattleScreenTest, EachCoinPurchaseRaisesThatKindsPriceBy605) {
    VariableSystem::MeleeCharRemain(0);
    SetBalance(5000);
    Open();
    Step(11);  // the start button's wait
    uint64_t spent = 0;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Prices run 200, 805, 1410, so the balance goes 4800, 3995, 2585. Each purchase stays
        // affordable, and no press falls through to an ad.
        int price = 200 + 605 * (k - 1);
        ASSERT_EQ(Click(kMelee), Ui::ClickResult::Pressed);
        spent += static_cast<uint64_t>(price);
        EXPECT_EQ(Balance(), 5000 - spent);
        EXPECT_EQ(Units(), k);
        // Going through the formatter ties the check to the next price rather than to how
        // thousands are written.
        EXPECT_EQ(Widget<Text>(kMelee + "/txt_Buy_Melee").text,
                  Formatting_Number::prettyCurrency(static_cast<uint64_t>(price + 605)));
    }
    EXPECT_EQ(VariableSystem::index_Buy_Melee(), 200 + 605 * 3);
    EXPECT_EQ(VariableSystem::index_Buy_Range(), 200);
    EXPECT_EQ(Widget<Text>(kRange + "/txt_Buy_Range").text, "200");
}

TEST_F(PreBattleScreenTest, FreeAndAdPlacementsLeaveThePriceAlone) {
    // Without coins, the stored unit is the only one that can be placed without an ad or the debug
    // switch.
    SetBalance(0);
    Open();
    // The stored free melee unit.
    ASSERT_EQ(Click(kMelee), Ui::ClickResult::Pressed);
    EXPECT_EQ(Units(), 1);
    EXPECT_EQ(VariableSystem::MeleeCharRemain(), 0);
    EXPECT_TRUE(VariableSystem::isFirstStartMerge());

    struct Case {
        const char* answer;
        std::string button;
        int placed;
    };
    // The cases share one open screen, so units add up: 1 free, still 1 after the two unpaid
    // answers, then 2 and 3. The debug grant at the end makes 4.
    for (const Case& c : {Case{"refuse", kMelee, 0}, Case{"none", kRange, 0}, Case{"grant", kMelee, 1},
                          Case{"grant", kRange, 1}}) {
        // The parentheses build a std::string first; adding two plain character pointers would not
        // compile.
        SCOPED_TRACE(c.answer + (" " + c.button));
        SX_Interface::SetRewardStandIn(c.answer);
        int before = Units();
        // The counter runs on across the cases, so each compares against its own starting value.
        int calls = facade->CountCalls("ShowRewardAds");
        ASSERT_EQ(Click(c.button), Ui::ClickResult::Pressed);
        EXPECT_EQ(facade->CountCalls("ShowRewardAds"), calls + 1);
        EXPECT_EQ(Units(), before) << "nothing before the ad has answered";
        // Long enough for the ad's answer to arrive, which is when a granted unit reaches the
        // grid.
        StepSeconds(0.6);
        EXPECT_EQ(Units(), before + c.placed);
    }
    EXPECT_EQ(Balance(), 0u);
    EXPECT_EQ(VariableSystem::index_Buy_Melee(), 200);
    EXPECT_EQ(VariableSystem::index_Buy_Range(), 200);

    // The debug switch grants at once, without an ad.
    ads->isCheating = true;
    int calls = facade->CountCalls("ShowRewardAds");
    ASSERT_EQ(Click(kRange), Ui::ClickResult::Pressed);
    EXPECT_EQ(Units(), 4);
    EXPECT_EQ(facade->CountCalls("ShowRewardAds"), calls);
}

TEST_F(PreBattleScreenTest, AFullGridLocksBothButtonsAndAPressChangesNothing) {
    VariableSystem::MeleeCharRemain(0);
    SetBalance(100000);
    Open();
    // Filling the tiles directly leaves balance and prices untouched, so a later change could only
    // come from the press. It also bypasses the screen, hence the refresh call that follows.
    for (const auto& row : grid->gridFriendly)
        for (const auto& tile : row) tile->currentCharacter = Instantiate(merge_test::Assets().Unit("pm1"));
    Screen().CheckActiveBtnCoinBuyMelee();
    EXPECT_EQ(Click(kMelee), Ui::ClickResult::NotInteractable);
    EXPECT_EQ(Click(kRange), Ui::ClickResult::NotInteractable);
    // Called past the locked button, the handler has to refuse by itself.
    Screen()._Onclick_btn_Melee();
    EXPECT_EQ(Balance(), 100000u);
    EXPECT_EQ(VariableSystem::index_Buy_Melee(), 200);
}

TEST_F(PreBattleScreenTest, TheStartButtonWaitsAFifthOfASecond) {
    Open();
    // Nine frames end just short of the wait, and the two below carry it past.
    Step(9);
    EXPECT_EQ(Click(kStart), Ui::ClickResult::NotInteractable);
    Screen()._Onclick_StartFight();
    EXPECT_FALSE(referee->isCheckStartFight) << "not even when called directly";
    Step(2);
    EXPECT_EQ(Click(kStart), Ui::ClickResult::Pressed);
    EXPECT_TRUE(referee->isCheckStartFight);
}

TEST_F(PreBattleScreenTest, StartingTheFightHidesTheBuyingGroupsAndFillsTheHealthBars) {
    // Two units and otherwise empty entries. The string has to be stored before ResetGrid(), and
    // its two units are the ones counted in lst_character_Autoload below.
    VariableSystem::friendlyGridCharaterString(
        "pm1 pr1 null null null null null null null null null null null null null null null null null null");
    grid->ResetGrid();
    Open();
    StepSeconds(0.3);
    ASSERT_EQ(Click(kStart), Ui::ClickResult::Pressed);
    EXPECT_TRUE(referee->isAttack);
    EXPECT_TRUE(ui().isAutoBattle);
    for (const char* group : {"btn_updateMelee", "btn_updateRange", "btn_StartFight"})
        EXPECT_FALSE(Ui::Find(kScreen + "/" + group)->activeSelf()) << group;
    ASSERT_EQ(referee->lst_character_Autoload.size(), 2u);
    ASSERT_EQ(referee->lst_Enemy_autoload.size(), 1u);
    for (const auto& unit : referee->lst_character_Autoload)
        EXPECT_TRUE(unit->GetComponent<Class_Character>()->slider->gameObject().activeSelf());

    Slider& enemy = *Screen().slider_enemy;
    Slider& player = *Screen().slide_player;
    EXPECT_EQ(enemy.maxValue(), referee->CurMaxHealth_Enemy);
    EXPECT_EQ(player.maxValue(), referee->CurMaxHealth_Player);
    // Rules out an empty bar, for which the final comparison of value and maximum would hold
    // without any filling.
    EXPECT_GT(player.maxValue(), 0);
    // Half a second catches the bar partway and 1.1 seconds in all finds it full, so the fill is
    // gradual and ends exactly on the maximum.
    StepSeconds(0.5);
    EXPECT_GT(player.value(), 0);
    EXPECT_LT(player.value(), player.maxValue());
    StepSeconds(0.6);
    EXPECT_EQ(player.value(), player.maxValue());
    EXPECT_EQ(enemy.value(), enemy.maxValue());
}

TEST_F(PreBattleScreenTest, StartingAFightAfterThreeDefeatsInARowStartsTheCountOver) {
    struct Case {
        int before, after;
    };
    // 2 is kept while 3 and 5 both go to 0, so the reset applies from three upwards, not just at
    // exactly three.
    for (const Case& c : {Case{2, 2}, Case{3, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.before);
        VariableSystem::Index_Lose(c.before);
        // The previous case's start left this set, and each case has to begin with the fight not
        // yet started.
        referee->isCheckStartFight = false;
        Open();
        StepSeconds(0.3);
        ASSERT_EQ(Click(kStart), Ui::ClickResult::Pressed);
        EXPECT_EQ(VariableSystem::Index_Lose(), c.after);
        ui().Close_HomeStartMerge();
        // Starting a fight hides these groups, so they are shown again by hand to give the next
        // case a start button to press.
        for (const char* group : {"btn_updateMelee", "btn_updateRange", "btn_StartFight"})
            Ui::Find(kScreen + "/" + group)->SetActive(true);
    }
}

}  // namespace
