/*
 * Checks when the rating prompt appears and what pressing its stars does. The fixture builds the
 * services and the home canvas, then the tests feed victories to ShowRate level by level or press
 * stars on Popup_RateUs. The schedule lives in stored counters as well as in the facade's numbers,
 * so levels must be fed in rising order and the counters cleared between schedules.
 */
#include <gtest/gtest.h>

#include "ads/SX_Interface.h"
#include "content/screens/HomeServicesScreens.h"
#include "content/screens/ScreenTranslations.h"
#include "content/screens/UiCanvas.h"
#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/Popup_RateUs.h"
#include "screens/ShowRate.h"
#include "screens/UiManager.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

class RatePromptTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::string error;
        // A fatal failure here makes the framework skip the test body, so no test runs on a
        // half-built scene.
        ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error)) << error;
        GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        facade = GameObject::Create("Services")->AddComponent<SX_Interface>();
        content::BuildSoundServices();
        canvas = content::BuildUiCanvas();
        content::BuildHomeServices(canvas, content::LoadRewardTables(QT_CONTENT_DIR, error).value());
        Step(2);
    }
    GameObject& Prompt() { return *ShowRate::instance->PopupRateStar; }
    // Wins level `level` and lets the prompt decide.
    bool WinShows(int level) {
        // The prompt is read before it is closed, and closed every time, so that one left open
        // cannot count as shown on the next level.
        VariableSystem::currentLevel(level);
        ShowRate::instance->ShowRates();
        const bool shown = Prompt().activeSelf();
        canvas.ui->Close_PopupRate();
        return shown;
    }
    bool Lit(int star) {
        Button* b = Popup_RateUs::instance->imageStar[static_cast<size_t>(star)].Get();
        return b->GetComponent<Image>()->enabled();
    }

    SX_Interface* facade = nullptr;
    content::UiCanvas canvas;
};

TEST_F(RatePromptTest, FirstOnItsLevelThenEveryNthVictoryAndGivingWayOnThePushLevel) {
    struct Case {
        int first, every, push;
        std::vector<int> shownOn;
    };
    // Default numbers, and remote ones (first on 3, every 2nd, cross-promotion on level 7).
    for (const Case& c : {Case{2, 6, 15, {2, 8, 14}}, Case{3, 2, 7, {3, 5, 8, 10, 12, 14, 16}}}) {
        // Both schedules run in one fixture, so the first one's progress has to be wiped.
        VariableSystem::isshowrate(false);
        VariableSystem::index_rate(0);
        VariableSystem::_isShowFirst(false);
        facade->indexStartShowRate = c.first;
        facade->indexShowRate = c.every;
        facade->levelStartShowPush = c.push;
        std::vector<int> shown;
        for (int level = 1; level <= 16; ++level)
            if (WinShows(level)) shown.push_back(level);
        EXPECT_EQ(shown, c.shownOn) << c.first << "/" << c.every;
    }
}

TEST_F(RatePromptTest, AnyStarClosesTheRatingAndFiveStarsEndIt) {
    VariableSystem::currentLevel(2);
    ShowRate::instance->ShowRates();
    ASSERT_TRUE(Prompt().activeSelf());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Lit(i));
    ASSERT_TRUE(Popup_RateUs::instance->imageStar[0]->Press());
    EXPECT_TRUE(Lit(0));
    EXPECT_FALSE(Lit(1));
    StepSeconds(0.35);
    EXPECT_FALSE(Prompt().activeSelf());
    EXPECT_FALSE(VariableSystem::isRate());

    canvas.ui->Open_PopupRate();
    Step();
    // Index 4 is the fifth star. The rating is recorded at once, while the popup closes only after
    // a short delay.
    ASSERT_TRUE(Popup_RateUs::instance->imageStar[4]->Press());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Lit(i));
    EXPECT_TRUE(VariableSystem::isRate());
    EXPECT_TRUE(facade->isRateProgress);
    StepSeconds(0.35);
    EXPECT_FALSE(Prompt().activeSelf());
    // It counts on, but never shows again.
    for (int level = 3; level <= 30; ++level) EXPECT_FALSE(WinShows(level)) << level;
}

}  // namespace
