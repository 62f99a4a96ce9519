// The extra-coin and reinforcement offers of the support flyers, as the main scene builds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/FriendlyGridString.h"
#include "merge/GridManager.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_ExtraCoin.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_Reinforcements.h"
#include "screens/Reinforcements_Ctr.h"
#include "telemetry/CSMessage.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;

namespace {

// Object paths from the canvas down, used to find widgets and click them. The button paths are
// built from the screen paths, so these constants must stay in this order.
const std::string kExtra = "Canvas/Popup_ExtraCoin";
const std::string kClaim = kExtra + "/Panel/btn_Claim";
const std::string kHelp = "Canvas/Popup_Reinforcements";
const std::string kAccept = kHelp + "/Panel/btn_Accept";

class OfferScreensTest : public BattleScreensTest {
  protected:
    // Counts the queued messages that name the placement. The queue also holds earlier messages,
    // so tests clear it before the action they want to count.
    static int AdLogs(const std::string& placement) {
        int n = 0;
        for (const auto& m : ZRNetWork::MessageQueue::Pending())
            n += m.body.find("\"adWhere\":\"" + placement + "\"") != std::string::npos;
        return n;
    }
    // The enemy formation of a level, one unit per id in the first row.
    void Enemies(const std::vector<std::string>& ids) {
        if (ids.empty()) {
            // Content files never hold an empty formation; the grid may still stand without one.
            grid->enemyData = std::make_shared<EnemyDataSO>();
            grid->ResetGrid();
            Step();
            return;
        }
        std::string row;
        // Pads the row with null up to four cells: two ids give two units and two nulls. Ids after
        // the fourth would be left out.
        for (size_t c = 0; c < 4; ++c)
            row += (c ? ", " : "") + (c < ids.size() ? "\"" + ids[c] + "\"" : std::string("null"));
        std::string error;
        // The formation is written as JSON and read by the game's own parser, so it has to meet
        // the same rules as a content file. The other four rows stay empty.
        auto formations = EnemyDataSO::Parse(
            R"({"formations": [{"enemyPos": [[)" + row +
                R"(], [null, null, null, null], [null, null, null, null],
                [null, null, null, null], [null, null, null, null]]}]})",
            "test.json", [](std::string_view unit) { return merge_test::Assets().Unit(unit); }, error);
        // A fatal failure leaves only this helper; the calling test goes on with the formation it
        // had before.
        ASSERT_TRUE(formations) << error;
        grid->enemyData = formations->front();
        grid->ResetGrid();
        Step();  // the last level's units go at the end of the frame
    }
    int FriendlyUnits() const { return static_cast<int>(grid->friendPool->children().size()); }
    // The grid has five rows of four cells, so 20 units fill it. The check makes sure that none
    // was turned away.
    void FillGrid() {
        for (int i = 0; i < 20; ++i) grid->SpawmMeleeSodier(0);
        ASSERT_TRUE(grid->IsFullPos());
    }
    Popup_Reinforcements& Offer() { return *Popup_Reinforcements::instance; }
};

TEST_F(OfferScreensTest, ExtraCoinsAreCreditedOnceForAnEarnedAd) {
    VariableSystem::valueCoinExtra(2345);
    ui().Open_ExtraCoin();
    EXPECT_EQ(Widget<Text>(kExtra + "/Panel/txt_value_coin").text, Formatting_Number::prettyCurrency(2345));
    EXPECT_TRUE(ui().isUI);
    EXPECT_TRUE(Shown("Canvas/PopupMrec"));
    // Drops the messages from opening the screen, so that only those of the claim are counted.
    ZRNetWork::MessageQueue::Clear();

    ASSERT_EQ(Click(kClaim), Ui::ClickResult::Pressed);
    // The button still takes the press while the ad plays, so it is the offer itself that has to
    // ignore the second one.
    ASSERT_EQ(Click(kClaim), Ui::ClickResult::Pressed);  // while the ad plays
    EXPECT_EQ(facade->CountCalls("ShowRewardAds"), 1) << "one ad at a time";
    EXPECT_EQ(AdLogs("getBonusCoinIngame"), 1);
    // Just long enough for the ad to be answered, so the direct callback below arrives as a second
    // answer.
    StepSeconds(0.52);
    Popup_ExtraCoin::instance->Callback(true);  // the same answer once more
    StepSeconds(1.6);
    EXPECT_EQ(Balance(), 2345u);
    EXPECT_EQ(Click(kClaim), Ui::ClickResult::NotInteractable);
    // About 2.6 s after the click in all. The ad takes half a second and the offer stays for two
    // more, so it is still open at the check before and gone now.
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kExtra)) << "closes 2 s after the coins";
    EXPECT_FALSE(ui().isUI);
    EXPECT_FALSE(Shown("Canvas/PopupMrec"));
    EXPECT_EQ(Balance(), 2345u);
}

TEST_F(OfferScreensTest, ExtraCoinAnswersThatEarnNothing) {
    struct Case {
        const char* what;
        const char* standIn;
        bool closeFirst;
    };
    // The last case does grant the reward, but only after the offer was closed, and a closed offer
    // must not pay.
    const Case cases[] = {
        {"declined ad", "refuse", false},
        {"no ad at all", "none", false},
        {"earned after the offer was closed", "grant", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBalance(100);
        SX_Interface::SetRewardStandIn(c.standIn);
        VariableSystem::valueCoinExtra(900);
        ui().Open_ExtraCoin();
        ASSERT_EQ(Click(kClaim), Ui::ClickResult::Pressed);
        if (c.closeFirst) {
            ASSERT_EQ(Click(kExtra + "/btn_Close"), Ui::ClickResult::Pressed);
        }
        StepSeconds(2.5);
        EXPECT_EQ(Balance(), 100u);
        // Without a reward the offer stays open with both buttons usable, so the player can try
        // again or leave.
        EXPECT_EQ(Shown(kExtra), !c.closeFirst);
        if (!c.closeFirst) {
            EXPECT_TRUE(Widget<Button>(kClaim).interactable);
            EXPECT_TRUE(Widget<Button>(kExtra + "/btn_Close").interactable);
        }
        // Also run when the case has already closed the offer, so every case starts with it
        // closed.
        ui().Close_ExtraCoin();
    }
}

TEST_F(OfferScreensTest, TheDebugSwitchCreditsExtraCoinsWithoutAnAd) {
    // With this switch on, the claim pays at once: no ad is requested and none is logged, but the
    // coins are still counted in over time.
    ads->isCheating = true;
    VariableSystem::valueCoinExtra(800);
    ui().Open_ExtraCoin();
    ZRNetWork::MessageQueue::Clear();
    ASSERT_EQ(Click(kClaim), Ui::ClickResult::Pressed);
    StepSeconds(1.6);
    EXPECT_EQ(Balance(), 800u);
    EXPECT_EQ(facade->CountCalls("ShowRewardAds"), 0);
    EXPECT_EQ(AdLogs("getBonusCoinIngame"), 0);
}

TEST_F(OfferScreensTest, TheReinforcementIsOneLevelBelowTheStrongestEnemy) {
    struct Case {
        std::vector<std::string> enemies;
        int level;
    };
    // The highest number among the enemy ids counts, less one but not below 1: er5 and em5 give 4,
    // er10 gives 9, and em1 or an empty formation gives 1.
    const Case cases[] = {
        {{"em3", "er5", "em5"}, 4}, {{"em1", "er1"}, 1}, {{}, 1}, {{"er10", "em2"}, 9}, {{"em2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.enemies));
        Enemies(c.enemies);
        // The offer is opened on top of the merge screen, and the two are closed in reverse order.
        ui().Open_HomeStartMerge();
        ui().Open_Reinforcements();
        EXPECT_EQ(Offer().index_Level_Spawn, c.level);
        EXPECT_EQ(VariableSystem::IndexLevelHelp(), c.level);
        ui().Close_Reinforcements();
        ui().Close_HomeStartMerge();
    }
}

TEST_F(OfferScreensTest, AnEarnedAdPlacesTheReinforcementOfTheDrawnKind) {
    Enemies({"em3", "em5", "er5"});
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        // Clears the unit placed in the round before, so both kinds start from the same grid.
        grid->ResetGrid();
        Step();
        ui().Open_HomeStartMerge();
        // Written after the merge screen is open and before the offer opens, because the offer
        // takes its kind from here: 1 is melee, 2 is ranged.
        Popup_HomeStartMerge::instance->index_random_help = kind;
        ui().Open_Reinforcements();
        GameObject* model = Offer().Obj_Gundam.Get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->transform().localPosition(), (Vec3{0, -128, kind == 1 ? -70.f : -44.f}));
        EXPECT_EQ(model->name(), kind == 1 ? "GunDam_Melee_Display" : "GunDam_Range_Display");
        const int before = FriendlyUnits();

        ASSERT_EQ(Click(kAccept), Ui::ClickResult::Pressed);
        ASSERT_EQ(Click(kAccept), Ui::ClickResult::Pressed);
        // The facade counts calls over the whole test, so the total is 1 in the first round and 2
        // in the second, the same as kind.
        EXPECT_EQ(facade->CountCalls("ShowRewardAds"), kind) << "one ad per accept";
        StepSeconds(0.52);
        Offer().Callback(true);  // a second answer places nothing more
        Step();
        EXPECT_FALSE(Shown(kHelp));
        ASSERT_EQ(FriendlyUnits(), before + 1);
        // New units are added at the end of the pool, so the last child is the reinforcement.
        auto* unit = grid->friendPool->children().back()->GetComponent<Class_Character>();
        EXPECT_EQ(unit->gameObject().name(), kind == 1 ? "GunDam_Melee" : "GunDam_Range");
        // The strongest enemies are em5 and er5, so the reinforcement has level 5 - 1 = 4.
        EXPECT_EQ(unit->Level, 4);
        // Saving with the reinforcement on the grid must still write five rows of four null
        // tokens, so it is gone when the grid is loaded again.
        grid->SaveFriendlyGridData();
        EXPECT_EQ(VariableSystem::friendlyGridCharaterString(),
                  WriteFriendlyGridString(FriendlyTokenGrid(5, std::vector<std::string>(4, "null"))))
            << "the reinforcement is not saved with the grid";
        ui().Close_HomeStartMerge();
    }
}

TEST_F(OfferScreensTest, AFullGridOrADeclinedAdPlacesNoReinforcement) {
    Enemies({"em2"});
    ui().Open_HomeStartMerge();
    FillGrid();
    ui().Open_Reinforcements();
    EXPECT_FALSE(Widget<Button>(kAccept).interactable) << "only closing is possible";
    EXPECT_TRUE(Widget<Button>(kHelp + "/btn_Close").interactable);
    // A granted answer on a full grid has no free cell to use: the offer closes and the count
    // stays at 20.
    Offer().Callback(true);  // an ad earned anyway
    Step();
    EXPECT_FALSE(Shown(kHelp));
    EXPECT_EQ(FriendlyUnits(), 20);

    // Empties the grid, so that the missing unit below is due to the refusal and not to a lack of
    // space.
    grid->ResetGrid();
    SX_Interface::SetRewardStandIn("refuse");
    ui().Open_Reinforcements();
    ASSERT_EQ(Click(kAccept), Ui::ClickResult::Pressed);
    StepSeconds(0.6);
    EXPECT_TRUE(Shown(kHelp));
    EXPECT_FALSE(Offer().Obj_Gundam) << "the model goes with the answer";
    // After a refusal the offer stays open and can be accepted again, although its model is gone.
    EXPECT_TRUE(Widget<Button>(kAccept).interactable);
    EXPECT_EQ(FriendlyUnits(), 0);
    ui().Close_Reinforcements();
    EXPECT_FALSE(ui().isUI);
}

}  // namespace
