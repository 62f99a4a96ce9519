// The hero-card screen and the new-hero screen, as the main scene builds them.
#include <gtest/gtest.h>

#include <string>

#include "content/screens/HomeServicesScreens.h"
#include "content/screens/OfferScreens.h"
#include "content/screens/RewardTables.h"
#include "content/screens/ScreenTranslations.h"
#include "core/VariableSystem.h"
#include "merge/Class_Character.h"
#include "merge/NewHeroReveal.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Formatting_Number.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_NewHero.h"
#include "telemetry/CSMessage.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;

namespace {

// Tests the card screen and the new-hero popup on top of the battle-screen fixture, with the real
// roster and translations loaded. Cards are addressed by hero id, and their faces and texts are
// read from the widgets. Unlock flags, language and first-hero flags live outside the screens, so
// a test sets them first and then opens a screen to see them taken up. Collecting a hero runs from
// the click through an ad, unless it is the first hero or the debug switch is on, to the coins and
// the delayed closing, and the waits follow those delays.
const std::string kCards = "Canvas/Popup_CardScreen";
const std::string kHero = "Canvas/Popup_NewHero";
const std::string kCollect = kHero + "/btn_Collect";

class HeroCardsTest : public BattleScreensTest {
  protected:
    void SetUp() override {
        // Has to come first: it builds the canvas whose `cards` pointer is dereferenced below.
        BattleScreensTest::SetUp();
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // cards that were not built.
        ASSERT_TRUE(content::LoadScreenTranslations(merge_test::kDataDir, error)) << error;
        content::BuildHeroCardWidgets(*screens.cards, merge_test::Assets().roster);
    }
    static std::string CardPath(const std::string& id) {
        // The second letter of the id picks the grid: "pm3" lies under Grid_img_Melee, "pr2" under
        // Grid_img_Range. Whatever is not an 'm' goes to the range grid, and the id needs at least
        // two characters.
        return kCards + (id[1] == 'm' ? "/Grid_img_Melee/" : "/Grid_img_Range/") + id;
    }
    // "open", "locked", or "?" when the faces disagree.
    static std::string Face(const std::string& id) {
        // Reads each face's own flag and not whether it is visible, so a card on a hidden tab can
        // be read too.
        const bool open = Ui::Find(CardPath(id) + "/img_card_unlocked")->activeSelf();
        const bool shut = Ui::Find(CardPath(id) + "/img_card_locked")->activeSelf();
        return open == shut ? "?" : open ? "open" : "locked";
    }
    static std::string Line(const std::string& id, const std::string& line) {
        return Widget<Text>(CardPath(id) + "/" + line).text;
    }
    static bool TabSelected(const std::string& tab) {
        return Ui::Find(kCards + "/" + tab + "/Selected")->activeSelf();
    }
    static int AdLogs(const std::string& placement) {
        int n = 0;
        // Searches the text of the messages still in the queue, and a message counts once however
        // often it names the placement.
        for (const auto& m : ZRNetWork::MessageQueue::Pending())
            n += m.body.find("\"adWhere\":\"" + placement + "\"") != std::string::npos;
        return n;
    }
    // The settings screen with its language selector, wired to the cards built above.
    void BuildSettings() {
        std::string error;
        auto tables = content::LoadRewardTables(merge_test::kDataDir, error);
        // ASSERT only returns from this helper. Callers wrap the call in ASSERT_NO_FATAL_FAILURE,
        // or the test would go on without a settings screen.
        ASSERT_TRUE(tables) << error;
        content::BuildHomeServices(screens, *tables);
    }
    // The merge reveals a hero: the screen opens, then the merge notes the reveal.
    void Reveal() {
        // The order matters for the first hero: the popup is opened before the flag says that a
        // hero has been revealed.
        ui().Open_NewHerro();
        VariableSystem::isCheckFirstNewhero(true);
        Step();
    }
};

TEST_F(HeroCardsTest, TheCardsShowWhichHeroesAreUnlocked) {
    ui().Open_CardScreen();
    EXPECT_TRUE(Popup_CardScreen::instance->isCardScreen);
    EXPECT_TRUE(ui().isUI);
    EXPECT_TRUE(TabSelected("btn_Melee"));
    EXPECT_FALSE(TabSelected("btn_Range"));
    EXPECT_TRUE(Shown(kCards + "/Grid_img_Melee"));
    EXPECT_FALSE(Shown(kCards + "/Grid_img_Range"));
    EXPECT_EQ(Face("pm1"), "open") << "a starting hero";
    for (const char* id : {"pm2", "pm3", "pm10"}) EXPECT_EQ(Face(id), "locked") << id;

    ASSERT_EQ(Click(kCards + "/btn_Range"), Ui::ClickResult::Pressed);
    EXPECT_TRUE(TabSelected("btn_Range"));
    EXPECT_FALSE(TabSelected("btn_Melee"));
    EXPECT_FALSE(Shown(kCards + "/Grid_img_Melee"));
    EXPECT_EQ(Face("pr1"), "open");
    EXPECT_EQ(Face("pr2"), "locked");
    ui().Close_CardScreen();
    EXPECT_FALSE(Popup_CardScreen::instance->isCardScreen);
    EXPECT_FALSE(ui().isUI);

    // A merge makes pm3 for the first time.
    merge_test::Assets().roster.Find("pm3")->isCheckLock_Melee(true);
    // The flag changed while the screen was closed, so opening it has to refresh the faces. The
    // check of pm4 shows that only the merged hero's card turned.
    ui().Open_CardScreen();
    EXPECT_EQ(Face("pm3"), "open");
    EXPECT_EQ(Face("pm4"), "locked");
    const auto& pm3 = *merge_test::Assets().roster.Find("pm3");
    EXPECT_EQ(Line("pm3", "txt_level"), "LEVEL 3");
    // The cast cuts off the fraction, so a health of 12.7 would be expected as "12".
    EXPECT_EQ(Line("pm3", "txt_health"), std::to_string(static_cast<int>(pm3.Health)));
    EXPECT_EQ(Line("pm3", "txt_Damage"), std::to_string(static_cast<int>(pm3.Attack)));
}

TEST_F(HeroCardsTest, TheLanguageSelectorRewritesTheCardsWithoutReopeningTheirScreen) {
    ASSERT_NO_FATAL_FAILURE(BuildSettings());
    ui().Open_CardScreen();
    ASSERT_EQ(Line("pm2", "txt_level"), "LEVEL 2");
    // Closed before the language changes, so the new texts cannot come from opening the screen
    // again.
    ui().Close_CardScreen();
    ui().Open_Setting();
    Step();
    // The next line asserts that item 8 is German. A reordered list fails there, and not as a
    // puzzling card text.
    Widget<Dropdown>("Canvas/Popup_Setting/Panel/Dropdown").SetValue(8);
    ASSERT_EQ(Localization::Shared().CurrentLanguage(), "German");
    EXPECT_EQ(Line("pm2", "txt_level"), "STUFE 2");
    EXPECT_EQ(Line("pr4", "txt_level"), "STUFE 4") << "the tab never shown too";
}

TEST_F(HeroCardsTest, TheNewHeroCardWritesTheLevelAsTranslatedAndTheHeroCardsInCapitals) {
    // The new-hero card takes the translation as it is; the card screen writes it in capitals.
    ASSERT_NO_FATAL_FAILURE(BuildSettings());
    ui().Open_Setting();
    Step();
    struct Case {
        int language;  // the settings' drop-down item
        bool melee;
        const char* id;
        const char* newHeroLine;
        const char* cardLine;
    };
    // The rows mix both hero kinds and several scripts. The Vietnamese and Russian ones need
    // capitals beyond ASCII ("độ" becomes "ĐỘ"), and Japanese has no capitals, so both of its
    // lines are the same.
    const Case cases[] = {
        {0, true, "pm2", "Level 2", "LEVEL 2"},    {8, true, "pm2", "Stufe 2", "STUFE 2"},
        {1, false, "pr3", "Cấp độ 3", "CẤP ĐỘ 3"}, {7, true, "pm2", "Уровень 2", "УРОВЕНЬ 2"},
        {2, false, "pr3", "レベル 3", "レベル 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newHeroLine);
        Widget<Dropdown>("Canvas/Popup_Setting/Panel/Dropdown").SetValue(c.language);
        ui().Close_Setting();
        // A merge makes the hero for the first time.
        const auto& hero = *merge_test::Assets().roster.Find(c.id);
        // Locks the hero again. The roster is shared and pm2 comes up in three rows, so without
        // this the second pm2 row would find it unlocked and get no reveal.
        c.melee ? hero.isCheckLock_Melee(false) : hero.isCheckLock_Range(false);
        grid->ResetGrid();
        Step();
        // For "pm2" this is '2' - '0' = 2, and the spawn calls below count from 0, so they get 1.
        // It reads one digit only: "pm10" would give 1.
        const int level = c.id[2] - '0';
        c.melee ? grid->SpawmMeleeSodier(level - 1) : grid->SpawmRangeSodier(level - 1);
        // Takes the last child of the pool as the unit just spawned; the ID check catches a
        // different one.
        const auto* unit = grid->friendPool->children().back()->GetComponent<Class_Character>();
        ASSERT_EQ(unit->ID, c.id);
        ASSERT_TRUE(NewHeroReveal::RevealIfNew(*unit));
        StepSeconds(0.6);  // the card has scaled in
        ASSERT_TRUE(Shown(kHero + "/DoTween_Popup/txt_level"));
        EXPECT_EQ(Widget<Text>(kHero + "/DoTween_Popup/txt_level").text, c.newHeroLine);
        ui().Close_NewHero();
        // The popup does not vanish at once, so the check that it is gone has to wait.
        StepSeconds(0.5);
        ASSERT_FALSE(Shown(kHero));

        ui().Open_CardScreen();
        // The card screen opens on the melee tab, so a range hero's card is not visible until its
        // tab is clicked.
        if (!c.melee) {
            ASSERT_EQ(Click(kCards + "/btn_Range"), Ui::ClickResult::Pressed);
        }
        ASSERT_TRUE(Shown(CardPath(c.id) + "/txt_level"));
        EXPECT_EQ(Face(c.id), "open");
        EXPECT_EQ(Line(c.id, "txt_level"), c.cardLine);
        ui().Close_CardScreen();
        // The next row expects the settings screen to be up, as it was before the loop.
        ui().Open_Setting();
        Step();
    }
}

TEST_F(HeroCardsTest, ACardWithoutAHeroOfTheRosterStaysLocked) {
    auto* card = Ui::Find(CardPath("pm5"))->GetComponent<Card_Melee>();
    // Changes the link on this test's own card and not the entry in the shared roster, so nothing
    // has to be put back.
    card->SO_Character_Melee = merge_test::Assets().roster.Find("pm55");
    ui().Open_CardScreen();
    EXPECT_EQ(Face("pm5"), "locked");
    EXPECT_FALSE(card->isCheckLock);
    EXPECT_EQ(Face("pm1"), "open") << "the other cards are as they were";
}

TEST_F(HeroCardsTest, TheFirstNewHeroIsCollectedForFreeAndPaysNothing) {
    Reveal();
    EXPECT_TRUE(Popup_NewHero::instance->isNewhero);
    EXPECT_TRUE(Shown(kCollect + "/Txt_Collect"));
    for (const char* part : {"img_Ads", "img_Coin", "txt_Free"})
        EXPECT_FALSE(Shown(kCollect + "/" + part)) << part;
    // The amount is hidden through its alpha, so the colour is read here.
    EXPECT_EQ(Widget<Text>(kCollect + "/txt_Coin_btnCollec").color.a, 0);
    ASSERT_EQ(Click(kCollect), Ui::ClickResult::Pressed);
    StepSeconds(2.5);
    EXPECT_FALSE(Shown(kHero));
    EXPECT_FALSE(ui().isUI);
    EXPECT_EQ(Balance(), 0u);
    EXPECT_EQ(facade->CountCalls("ShowRewardAds"), 0);
    EXPECT_TRUE(VariableSystem::isFirstCollecNewhero());
}

TEST_F(HeroCardsTest, LaterNewHeroesPayFiveRewardsOnceForAnAd) {
    // A hero was revealed and collected before.
    VariableSystem::isCheckFirstNewhero(true);
    VariableSystem::isFirstCollecNewhero(true);
    // Both passes use the same screen and services, so the balance, the switch and the message
    // queue are set anew in each.
    for (bool debugSwitch : {false, true}) {
        SCOPED_TRACE(debugSwitch ? "debug switch on" : "through an ad");
        SetBalance(100);
        ads->isCheating = debugSwitch;
        ZRNetWork::MessageQueue::Clear();
        Reveal();
        for (const char* part : {"img_Ads", "img_Coin", "txt_Free"})
            EXPECT_TRUE(Shown(kCollect + "/" + part)) << part;
        EXPECT_FALSE(Shown(kCollect + "/Txt_Collect"));
        // The expected text is "+ 3K", the short form of 3000, which is five rewards of 600.
        EXPECT_EQ(Widget<Text>(kCollect + "/txt_Coin_btnCollec").text,
                  "+ " + Formatting_Number::prettyCurrency(3000));
        EXPECT_EQ(Widget<Text>(kCollect + "/txt_Coin_btnCollec").color.a, 1);

        // The call counter runs on through both passes, so only the difference counts.
        const int ads0 = facade->CountCalls("ShowRewardAds");
        ASSERT_EQ(Click(kCollect), Ui::ClickResult::Pressed);
        if (!debugSwitch) {
            // The button still takes the click, but the count below shows that no second ad was
            // asked for.
            ASSERT_EQ(Click(kCollect), Ui::ClickResult::Pressed);  // while the ad plays
        }
        EXPECT_EQ(facade->CountCalls("ShowRewardAds") - ads0, debugSwitch ? 0 : 1);
        EXPECT_EQ(AdLogs("getBonusCoinIngame"), debugSwitch ? 0 : 1);
        // The ad answers after 0.5 s, so this steps just past it. With the debug switch on there
        // is no ad to wait for.
        if (!debugSwitch) StepSeconds(0.52);
        // A repeated answer must not pay again: the balance has to end at 100 + 3000 = 3100, not
        // 6100.
        Popup_NewHero::instance->CallBack(true);  // the answer once more
        // Together with the 0.5 s below this makes 2.1 s after the coins, so the two checks lie on
        // either side of the closing at 2 s.
        StepSeconds(1.6);
        EXPECT_EQ(Balance(), 3100u);
        EXPECT_TRUE(Shown(kHero));
        StepSeconds(0.5);
        EXPECT_FALSE(Shown(kHero)) << "closes 2 s after the coins";
        EXPECT_EQ(Balance(), 3100u);
    }
}

TEST_F(HeroCardsTest, ADeclinedAdLeavesTheNewHeroScreenUp) {
    // With both flags set the popup treats this as a later hero, so collecting goes through an ad.
    VariableSystem::isCheckFirstNewhero(true);
    VariableSystem::isFirstCollecNewhero(true);
    SX_Interface::SetRewardStandIn("refuse");
    Reveal();
    ASSERT_EQ(Click(kCollect), Ui::ClickResult::Pressed);
    // Longer than the 0.5 s of the ad and the 2 s before closing together, so a reward given in
    // spite of the refusal would have paid and closed the screen by now.
    StepSeconds(3);
    EXPECT_TRUE(Shown(kHero));
    // The button has to work again after a refusal, so that the player can try once more.
    EXPECT_TRUE(Widget<Button>(kCollect).interactable);
    EXPECT_EQ(Balance(), 0u);
    ASSERT_EQ(Click(kHero + "/btn_close"), Ui::ClickResult::Pressed);
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kHero));
    EXPECT_FALSE(Popup_NewHero::instance->isNewhero);
}

}  // namespace
