/*
 * Builds the whole UI canvas and checks that its screens sit at the expected paths, start in the
 * right state and answer clicks that go through the same hit test as a tap. A second group loads
 * the translation file, first the shipped one and then broken ones written to a temporary folder.
 * Paths are the contract between the two sides: the builder names the objects, and the tests and
 * other callers find them by those names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/screens/ScreenTranslations.h"
#include "content/screens/UiCanvas.h"
#include "platform/locale/LanguageNames.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "screens/DoTween_Popup.h"
#include "screens/PopupNoInternet.h"
#include "screens/Popup_HomeLevel.h"
#include "screens/Popup_Ingame.h"
#include "screens/UiManager.h"
#include "tests/screens/screens_test_support.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

class ScreensUiCanvasTest : public ScreenTest {
  protected:
    // Called by the tests themselves and not from SetUp, because one of them sets the network
    // state and makes its own world before it builds.
    void Build() {
        screens = content::BuildUiCanvas();
        content::BuildSoundServices();
        Step();  // scene start
    }
    content::UiCanvas screens;
};

TEST_F(ScreensUiCanvasTest, EveryScreenOfTheManagerIsOnTheCanvasUnderItsClassName) {
    Build();
    UiManager& ui = *screens.ui;
    // Pairs a path with a pointer to a member of UiManager, so one loop can read a different field
    // for each row. A new screen needs a row here to be covered.
    struct Case {
        const char* path;
        Ref<PopUpBase> UiManager::*field;
    };
    const Case cases[] = {
        {"Canvas/Popup_HomeLevel", &UiManager::Popup_homestartlevel},
        {"Canvas/Popup_HomeStartMerge", &UiManager::Popup_homestartmerge},
        {"Canvas/Popup_BonusLevel", &UiManager::Popup_bonuslevel},
        {"Canvas/Popup_CardScreen", &UiManager::Popup_cardscreen},
        {"Canvas/Popup_ExtraCoin", &UiManager::Popup_extracoin},
        {"Canvas/Popup_LoseRun", &UiManager::Popup_loserun},
        {"Canvas/Popup_LoseMerge", &UiManager::Popup_losemerge},
        {"Canvas/Popup_NewHero", &UiManager::Popup_newhero},
        {"Canvas/Popup_Reinforcements", &UiManager::Popup_reinforcements},
        {"Canvas/Popup_Victory", &UiManager::Popup_victory},
        {"Canvas/Popup_Setting", &UiManager::Popup_setting},
        {"Canvas/Popup_Ingame", &UiManager::Popup_ingame},
        {"Canvas/PopupNoInternet", &UiManager::Popup_internet},
        {"Canvas/PopupPushGame", &UiManager::Popup_pushgame},
        {"Canvas/Popup_RateUs", &UiManager::Popup_rate},
        {"Canvas/DailyGift", &UiManager::Popup_Daily},
        {"Canvas/PopupMrec", &UiManager::Popup_Mrec},
    };
    for (const Case& c : cases) {
        PopUpBase* screen = (ui.*c.field).Get();
        ASSERT_NE(screen, nullptr) << c.path;
        // Compares object identity, so a second object with the right name cannot stand in for the
        // one the manager holds.
        EXPECT_EQ(Ui::Find(c.path), &screen->gameObject()) << c.path;
    }
    EXPECT_EQ(Ui::Find("Canvas/Popup_NewHero/DoTween_Popup"), &ui.dotween_popup->gameObject());
    EXPECT_EQ(ui.AlertFilter.Get(), Ui::Find("Canvas/AlertFilter"));
    EXPECT_EQ(ui.canvas.Get(), Ui::Find("Canvas"));
}

TEST_F(ScreensUiCanvasTest, SceneStartShowsHomeAndDisplayAndTheNoticeOnlyWithoutNetwork) {
    // Both network states run through the same checks, and the trace tells which pass failed.
    for (auto reach : {NetworkReachability::ViaLocalArea, NetworkReachability::NotReachable}) {
        // Each pass has its own world, so the second one sees a true scene start and not the
        // screens left by the first.
        World fresh;
        // Set before the first step, since the notice is decided at scene start.
        Device::SetReachability(reach);
        screens = content::BuildUiCanvas();
        fresh.Step(screens_test::kFrame);
        bool offline = reach == NetworkReachability::NotReachable;
        SCOPED_TRACE(offline);
        EXPECT_TRUE(Ui::IsShown(*Ui::Find("Canvas/Popup_HomeLevel")));
        EXPECT_TRUE(Ui::IsShown(*Ui::Find("Canvas/Popup_Ingame")));
        EXPECT_EQ(Ui::IsShown(*Ui::Find("Canvas/PopupNoInternet")), offline);
        EXPECT_FALSE(Ui::IsShown(*Ui::Find("Canvas/Popup_Victory")));
        if (offline) {
            // The notice lies over everything: the tap reaches its button, not the home screen.
            EXPECT_EQ(Ui::TryClick("Canvas/Popup_HomeLevel/btn_TapToStart"), Ui::ClickResult::Blocked);
            Device::SetReachability(NetworkReachability::ViaCarrier);
            // The network is back before this tap, and the accept button then closes the notice.
            EXPECT_TRUE(Ui::Click("Canvas/PopupNoInternet/btn_Accept"));
            EXPECT_FALSE(Ui::IsShown(*Ui::Find("Canvas/PopupNoInternet")));
        }
    }
}

TEST_F(ScreensUiCanvasTest, ButtonsOpenAndCloseTheirScreensByPath) {
    Build();
    ASSERT_TRUE(Ui::Click("Canvas/Popup_Ingame/btn_Setting"));
    EXPECT_TRUE(Ui::IsShown(*Ui::Find("Canvas/Popup_Setting")));
    // The flag goes up with the settings screen and must be down again once the home screen has
    // been left, as the last check shows.
    EXPECT_TRUE(screens.ui->isUI);
    ASSERT_TRUE(Ui::Click("Canvas/Popup_Setting/btn_Close"));
    EXPECT_FALSE(Ui::IsShown(*Ui::Find("Canvas/Popup_Setting")));

    ASSERT_TRUE(Ui::Click("Canvas/Popup_HomeLevel/btn_TapToStart"));
    EXPECT_FALSE(Ui::IsShown(*Ui::Find("Canvas/Popup_HomeLevel")));
    EXPECT_FALSE(screens.ui->isUI);
}

TEST_F(ScreensUiCanvasTest, HideAllUiKeepsTheAlertAndTheNoticeInPlace) {
    Build();
    // The upper corner offset is compared because hiding shifts the screens and does not
    // deactivate them. They stay active while out of view.
    auto offsetOf = [](const char* path) { return Ui::Find<RectTransform>(path)->offsetMax(); };
    Vec2 alert = offsetOf("Canvas/AlertFilter"), notice = offsetOf("Canvas/PopupNoInternet");
    Vec2 home = offsetOf("Canvas/Popup_HomeLevel");
    screens.ui->HideAllUI();
    EXPECT_EQ(offsetOf("Canvas/AlertFilter"), alert);
    EXPECT_EQ(offsetOf("Canvas/PopupNoInternet"), notice);
    // Just the y part moves, by kHideOffset. ShowAllUI has to take off the same amount, so the
    // full offset is compared with the saved one afterwards.
    EXPECT_FLOAT_EQ(offsetOf("Canvas/Popup_HomeLevel").y, home.y + UiManager::kHideOffset);
    screens.ui->ShowAllUI();
    EXPECT_EQ(offsetOf("Canvas/Popup_HomeLevel"), home);
}

// ---------------------------------------------------------------- translations

class ScreensTranslationsTest : public ScreenTest {
  protected:
    // Runs for tests that wrote no file as well: removing a folder that does not exist is not an
    // error.
    void TearDown() override {
        std::filesystem::remove_all(dir);
        ScreenTest::TearDown();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the loader opens it. A later call overwrites the earlier content.
    void Write(const std::string& json) {
        std::filesystem::create_directories(dir / "screens");
        std::ofstream(dir / content::kScreenTranslationsFile) << json;
    }
    // Tests run in parallel processes: each gets a folder of its own.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("qt_screen_translations_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A table of its own, passed to the loader, so broken files never touch the shared one that
    // other tests read.
    Localization loc;
};

TEST_F(ScreensTranslationsTest, ShippedFileHasLevelAndDayInEveryLanguage) {
    std::string error;
    ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error, loc)) << error;
    for (const std::string& language : GameLanguages())
        for (const char* key : {"LEVEL", "DAY"}) {
            std::string text = loc.Translate(key, language);
            EXPECT_FALSE(text.empty()) << key << " " << language;
            // The comparison is case-sensitive, so "Level" passes for the key "LEVEL", while a
            // lookup that merely hands back its key fails.
            EXPECT_NE(text, key) << key << " " << language;
        }
    EXPECT_EQ(loc.Translate("DAY", "French"), "Jour");
}

TEST_F(ScreensTranslationsTest, ABadFileIsRefusedNamingTheEntryAndKeepsWhatWasLoaded) {
    std::string error;
    // A good file goes in first, so there is something to keep when the bad ones are refused.
    ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error, loc)) << error;
    struct Case {
        const char* json;
        const char* mentions;
    };
    // One row for each way to fail: a language missing from an entry, an entry missing altogether,
    // and JSON that breaks off. The last has no entry to blame, so the message names the file.
    const Case cases[] = {
        {R"({"LEVEL": {"English": "Level"}, "DAY": {"English": "Day"}})", "has no Vietnamese text"},
        {R"({"LEVEL": {"English": "Level"}})", "no entry \"DAY\""},
        {R"({"LEVEL": )", "translations.json"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        Write(c.json);
        EXPECT_FALSE(content::LoadScreenTranslations(dir, error, loc)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The message must reach the log as well as the caller. The capture spans the whole loop,
        // but each row looks for its own text.
        EXPECT_TRUE(log.ContainsError(c.mentions)) << c.json;
        // Italian is in none of the bad files, so "Livello" can only come from the first load. A
        // loader that cleared the table before checking the new file would fail here.
        EXPECT_EQ(loc.Translate("LEVEL", "Italian"), "Livello");
    }
    // A folder that does not exist takes another route: there is nothing to parse, and the error
    // says that the file cannot be read.
    EXPECT_FALSE(content::LoadScreenTranslations(dir / "missing", error, loc));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
