/*
 * Tests the in-game display: the level line, the coin count-up and the place of the coin display.
 * PlusCoin hands an amount to the open display, which credits it to the stored balance in three
 * parts while time is stepped, so most tests open the display first, add coins and then read the
 * balance at chosen moments. The unfinished remainder lives in a static counter, which has to be
 * back at zero after a count has ended or been cut short. The last test compares positions on
 * screen, because the objects involved have different parents.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/ScreenTranslations.h"
#include "core/VariableSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/Popup_Ingame.h"
#include "screens/UiManager.h"
#include "screens/UiPlacement.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

class ScreensInGameDisplayTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        // The display sits under a real canvas, which the position test needs to turn anchors into
        // places on screen.
        GameObject* canvas = Ui::CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        display = MakeScreen<Popup_Ingame>("Popup_Ingame", canvas);
        display->txt_Level = Ui::CreateObject("txt_Level", &display->gameObject())->AddComponent<Text>();
        display->txt_value_Coin =
            Ui::CreateObject("txt_value_Coin", &display->gameObject())->AddComponent<Text>();
        ui->Popup_ingame = display;
    }
    // Balances seen at each half second after a PlusCoin, from 0.25 s on.
    std::vector<std::string> BalancesEveryHalfSecond(uint64_t coin, int samples) {
        std::vector<std::string> seen;
        VariableSystem::PlusCoin(coin);
        // Credits fall on the half seconds, so sampling starts a quarter second off them and a
        // frame of rounding cannot change a reading.
        StepSeconds(0.25);
        for (int i = 0; i < samples; ++i) {
            seen.push_back(VariableSystem::currentCoin());
            StepSeconds(0.5);
        }
        return seen;
    }

    UiManager* ui = nullptr;
    Popup_Ingame* display = nullptr;
};

TEST_F(ScreensInGameDisplayTest, LevelLineIsTheUpperCaseTranslationAndTheLevel) {
    std::string error;
    ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error)) << error;
    ui->Open_Ingame();
    VariableSystem::currentLevel(7);
    struct Case {
        const char* language;  // as the language selector sets it
        const char* line;
    };
    const Case cases[] = {
        {"English", "LEVEL 7"},    {"VIETNAMESE", "CẤP ĐỘ 7"}, {"Japanese", "レベル 7"},
        {"PORTUGUESE", "NÍVEL 7"}, {"SPANISH", "NIVEL 7"},     {"CHINESE", "等级 7"},
        {"KOREAN", "레벨 7"},      {"RUSSIAN", "УРОВЕНЬ 7"},   {"GERMANY", "STUFE 7"},
        {"FRENCH", "NIVEAU 7"},    {"Indonesian", "LEVEL 7"},  {"ITALIAN", "LIVELLO 7"},
    };
    for (const Case& c : cases) {
        // Fatal if the name is not accepted, since the line would otherwise be compared in the
        // language of the case before.
        ASSERT_TRUE(Localization::Shared().SetCurrentLanguage(c.language)) << c.language;
        display->SetTextLevel();
        EXPECT_EQ(display->txt_Level->text, c.line) << c.language;
    }
}

TEST_F(ScreensInGameDisplayTest, CountUpCreditsTwoStepsAndTheRestHalfASecondApart) {
    ui->Open_Ingame();
    struct Case {
        uint64_t coin;
        std::vector<std::string> balances;  // at 0.25, 0.75, 1.25 and 1.75 s
    };
    // Each of the first two steps is a third rounded down and the last one is the rest: 100 gives
    // 33, 33 and 34. For 2 the third is 0, so the whole amount comes with the last step.
    const Case cases[] = {
        {600, {"0", "200", "400", "600"}},
        {100, {"0", "33", "66", "100"}},
        {2, {"0", "0", "0", "2"}},
        {0, {"0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        VariableSystem::currentCoin("0");
        EXPECT_EQ(BalancesEveryHalfSecond(c.coin, 4), c.balances) << c.coin;
        StepSeconds(0.5);
        // A leftover here would be added to the next count.
        EXPECT_EQ(Popup_Ingame::CountTxt(), 0.0f);
    }
}

TEST_F(ScreensInGameDisplayTest, CoinTextUsesTheShortFormAndKeepsAnUnreadableBalanceAsItIs) {
    ui->Open_Ingame();
    VariableSystem::currentCoin("0");
    VariableSystem::PlusCoin(1500);
    StepSeconds(2);
    EXPECT_EQ(display->txt_value_Coin->text, "1.5K");
    // Not a number, so it cannot be shortened; the text must show it unchanged and not as 0.
    VariableSystem::currentCoin("12x");
    display->SetTextCoin();
    EXPECT_EQ(display->txt_value_Coin->text, "12x");
    display->txt_value_Coin = nullptr;
    display->SetTextCoin();  // no coin text: nothing to do
}

TEST_F(ScreensInGameDisplayTest, HidingTheDisplayMidCountCreditsWhatIsLeftAtOnce) {
    ui->Open_Ingame();
    VariableSystem::currentCoin("10");
    VariableSystem::PlusCoin(600);
    VariableSystem::PlusCoin(90);
    StepSeconds(0.75);  // 200 and 30 credited
    EXPECT_EQ(VariableSystem::currentCoin(), "240");
    // Both counts run side by side. The first thirds give 10 + 200 + 30 = 240, and closing adds
    // the remaining 400 + 60 at once, which makes 700.
    ui->Close_Ingame();
    EXPECT_EQ(VariableSystem::currentCoin(), "700");
    EXPECT_EQ(Popup_Ingame::CountTxt(), 0.0f);
    ui->Open_Ingame();
    // Long enough for a full count, so a step that survived the closing would show up as extra
    // coins.
    StepSeconds(2);
    EXPECT_EQ(VariableSystem::currentCoin(), "700") << "nothing is credited twice";
}

TEST_F(ScreensInGameDisplayTest, CoinDisplayMovesForTheMrecAndBackToExactlyItsPlace) {
    GameObject& hud = display->gameObject();
    // Setting both anchors to one point gives the object a fixed place relative to that point of
    // its parent.
    auto place = [&](const char* name, Vec2 anchor, Vec2 pos) {
        GameObject* go = Ui::CreateObject(name, &hud);
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = pos;
        return go;
    };
    display->TargetPosNoMrec = place("TargetPosNoMrec", {1, 1}, {-140, -60});
    display->TargetPosMrec = place("TargetPosMrec", {0.5f, 0}, {0, 620});
    // Anchored at the opposite corner from the coin display's usual target. Copying a target's
    // anchored position would therefore put the display in the wrong place, and the move has to go
    // through screen positions.
    GameObject* group = place("group", {0, 0}, {0, 0});
    display->imgRound = place("imgRound", {1, 1}, {-140, -60});
    display->imgRound->transform().SetParent(&group->transform(), false);  // a different parent
    ui->Open_Ingame();

    // Measured on the target, because moving imgRound to another parent without keeping its world
    // place has already shifted it.
    Vec2 home = UiPlacement::PivotOnScreen(*display->TargetPosNoMrec);
    display->SetTargetMrec();
    Vec2 aside = UiPlacement::PivotOnScreen(*display->imgRound);
    Vec2 mrec = UiPlacement::PivotOnScreen(*display->TargetPosMrec);
    EXPECT_NEAR(aside.x, mrec.x, 1e-3);
    EXPECT_NEAR(aside.y, mrec.y, 1e-3);
    display->SetTargetNoMrec();
    Vec2 back = UiPlacement::PivotOnScreen(*display->imgRound);
    EXPECT_NEAR(back.x, home.x, 1e-3);
    EXPECT_NEAR(back.y, home.y, 1e-3);
}

}  // namespace
