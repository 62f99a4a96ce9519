/*
 * Presses the controls of the settings screen and checks what they change elsewhere: the music and
 * vibration flags, the background source, the bend component, the frame rate and the shown texts.
 * The fixture builds a canvas with its home services for each test, and a case then opens the
 * screen through the UI manager and looks its controls up by path. World steps let slides and
 * refreshes happen between a press and its check. The last cases need no canvas and test the
 * language name tables and the scale factors directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/SX_Interface.h"
#include "content/screens/HomeServicesScreens.h"
#include "content/screens/ScreenTranslations.h"
#include "content/screens/UiCanvas.h"
#include "core/TimeManager.h"
#include "core/VariableSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackGroundScaleFit.h"
#include "screens/GraphicsSetting.h"
#include "screens/LANGUAE.h"
#include "screens/LocalizedText.h"
#include "screens/Music.h"
#include "screens/Popup_Ingame.h"
#include "screens/SettingManager.h"
#include "screens/UiManager.h"
#include "tests/screens/screens_test_support.h"
#include "track/CurveWorld.h"

using namespace platform;
using screens_test::ScreenTest;

namespace {

class SettingsScreenTest : public ScreenTest {
  protected:
    // The order matters: the translations load before texts are built, and the canvas exists
    // before the home services, which are built onto it. A failed translation load ends the setup
    // with the loader's own message.
    void SetUp() override {
        ScreenTest::SetUp();
        std::string error;
        ASSERT_TRUE(content::LoadScreenTranslations(QT_CONTENT_DIR, error)) << error;
        GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        facade = GameObject::Create("Services")->AddComponent<SX_Interface>();
        bend = GameObject::Create("CurveWorld")->AddComponent<CurveWorld>();
        content::BuildSoundServices();
        canvas = content::BuildUiCanvas();
        services =
            content::BuildHomeServices(canvas, content::LoadRewardTables(QT_CONTENT_DIR, error).value());
        // Frames run here so that the new objects are past their start before a test opens a
        // screen.
        Step(2);
    }

    // The path is relative to the canvas, so it starts with the screen's name and not with
    // "Canvas". A path that finds nothing gives null instead of a crash.
    Button* ButtonAt(const std::string& path) {
        Transform* t = canvas.canvas->transform().Find(path);
        return t ? t->gameObject().GetComponent<Button>() : nullptr;
    }
    // The step after opening gives the screen a frame before a test reads or presses its controls.
    void OpenSettings() {
        canvas.ui->Open_Setting();
        Step();
    }

    // Kept so that a test can mark the device as weak between two openings of the screen.
    SX_Interface* facade = nullptr;
    CurveWorld* bend = nullptr;
    content::UiCanvas canvas;
    content::HomeServices services;
};

// One press must move four things together: the flag, the toggle, the background source and the
// handle. A second press must bring the flag and the music back.
TEST_F(SettingsScreenTest, TheMusicSwitchFlipsTheFlagAndPausesOrRestartsTheBackground) {
    OpenSettings();
    Button* music = ButtonAt("Popup_Setting/Panel/switch_Music");
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(VariableSystem::isMusic());
    auto* handle = canvas.canvas->transform().Find("Popup_Setting/Panel/switch_Music/Handle");
    // Half a second lets the handle reach its resting place, so the check reads the end of the
    // slide and not a point on the way.
    StepSeconds(0.5);
    EXPECT_NEAR(handle->gameObject().GetComponent<RectTransform>()->anchoredPosition.x, 38,
                1e-3);  // on: right
    ASSERT_TRUE(music->Press());
    EXPECT_FALSE(VariableSystem::isMusic());
    EXPECT_FALSE(services.settings->switch_Music_toggle->isOn());
    // Either state counts as silence, so the test does not depend on whether the source is paused
    // or stopped.
    EXPECT_TRUE(Music::instance->audioSrc_BG->isPaused() || !Music::instance->audioSrc_BG->isPlaying());
    StepSeconds(0.5);  // the handle has slid to the off side
    EXPECT_NEAR(handle->gameObject().GetComponent<RectTransform>()->anchoredPosition.x, -38, 1e-3);
    ASSERT_TRUE(music->Press());
    EXPECT_TRUE(VariableSystem::isMusic());
    EXPECT_TRUE(Music::instance->audioSrc_BG->isPlaying());
}

TEST_F(SettingsScreenTest, VibrationFollowsTheDeviceAndAWeakDeviceGetsNoChoice) {
    OpenSettings();
    Button* vibration = ButtonAt("Popup_Setting/Panel/switch_Vibration");
    ASSERT_TRUE(vibration->Press());
    EXPECT_FALSE(VariableSystem::isVibration());
    // Showing the screen again turns it back on for a device that is not weak.
    canvas.ui->Close_Setting();
    OpenSettings();
    EXPECT_TRUE(VariableSystem::isVibration());

    canvas.ui->Close_Setting();
    // Set while the screen is closed, because vibration is decided when the screen is shown. Set
    // after the opening, it would miss that decision.
    facade->isWeakDevice = true;
    OpenSettings();
    EXPECT_FALSE(VariableSystem::isVibration());
    // The press result is ignored on purpose: whether or not the button accepts the press, the
    // flag has to stay off.
    vibration->Press();
    EXPECT_FALSE(VariableSystem::isVibration());
    EXPECT_FALSE(canvas.canvas->transform().Find("Popup_Setting/Panel/Graphics")->gameObject().activeSelf());
    EXPECT_FALSE(bend->enabled());
}

TEST_F(SettingsScreenTest, GraphicsQualityStoresTheLevelAndSwitchesTheBend) {
    OpenSettings();
    // Gives the bend a turn first, so that the zero expected below shows Low clearing it and not
    // just a starting value.
    bend->ImmediatelyChangeCurve(-2);
    ASSERT_TRUE(ButtonAt("Popup_Setting/Panel/Graphics/btn_Low")->Press());
    // The default passed here is 1, the opposite of the expected 0, so a level that was never
    // stored fails the check. The High check below swaps the two for the same reason.
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", 1), 0);
    EXPECT_EQ(world.targetFrameRate, 30);
    EXPECT_FALSE(bend->enabled());
    EXPECT_FLOAT_EQ(bend->currentTurn, 0);
    auto* graphics = canvas.canvas->transform()
                         .Find("Popup_Setting/Panel/Graphics")
                         ->gameObject()
                         .GetComponent<GraphicsSetting>();
    EXPECT_TRUE(graphics->lowGrapToggle->isOn());
    EXPECT_FALSE(graphics->highGrapToggle->isOn());
    ASSERT_TRUE(ButtonAt("Popup_Setting/Panel/Graphics/btn_High")->Press());
    EXPECT_EQ(PlayerPrefs::GetInt("QualityLevel", 0), 1);
    EXPECT_EQ(world.targetFrameRate, 60);
    EXPECT_TRUE(bend->enabled());
}

TEST_F(SettingsScreenTest, TheLanguageSelectorSetsTheTableNameAndRefreshesEveryShownText) {
    OpenSettings();
    auto* dropdown = canvas.canvas->transform()
                         .Find("Popup_Setting/Panel/Dropdown")
                         ->gameObject()
                         .GetComponent<Dropdown>();
    Text* title =
        canvas.canvas->transform().Find("Popup_Setting/Panel/txt_Title")->gameObject().GetComponent<Text>();
    EXPECT_EQ(title->text, "SETTINGS");
    EXPECT_EQ(dropdown->value(), 0);
    // Entry 8 is German, the same index that IndexOfShownName gives for that name, so the order of
    // the dropdown and of the name table must stay in step.
    dropdown->SetValue(8);
    EXPECT_EQ(Localization::Shared().CurrentLanguage(), "German");
    EXPECT_EQ(PlayerPrefs::GetString(LANGUAE::kLanguageKey), "German");
    EXPECT_EQ(title->text, "EINSTELLUNGEN");
    // This text belongs to another screen, which shows that the refresh reaches beyond the
    // settings panel. The level number is appended to the translated word.
    EXPECT_EQ(canvas.ingame->txt_Level->text, "STUFE " + std::to_string(VariableSystem::currentLevel()));
    dropdown->SetValue(5);
    EXPECT_EQ(title->text, "设置");
    dropdown->SetValue(0);
    EXPECT_EQ(title->text, "SETTINGS");
}

// The lookup is exact and case-sensitive, and gives -1 for no match: "German" gives 8 while
// "english" gives -1. The loop then checks the two tables as pairs: setting the name at index i
// must make the shown name at the same index current.
TEST(LanguageNames, StartNamesMatchExactlyAndSetNamesResolve) {
    EXPECT_EQ(LANGUAE::IndexOfShownName("German"), 8);
    EXPECT_EQ(LANGUAE::IndexOfShownName("GERMANY"), -1);
    EXPECT_EQ(LANGUAE::IndexOfShownName("english"), -1);
    for (size_t i = 0; i < LANGUAE::kSetNames.size(); ++i) {
        Localization& l = Localization::Shared();
        ASSERT_TRUE(l.SetCurrentLanguage(LANGUAE::kSetNames[i])) << LANGUAE::kSetNames[i];
        EXPECT_EQ(l.CurrentLanguage(), LANGUAE::kShownNames[i]);
    }
    // This test has no fixture to restore the shared language, so it does so itself. Otherwise
    // later tests in the process would start in the last language of the table.
    Localization::Shared().SetCurrentLanguage("English");
}

TEST(ScreenFitting, FactorsForThreeAspectRatios) {
    struct Case {
        float width, height, background, pictures;
    };
    // The background factor is how far the screen's shape departs from 9:16: 1536 / 2048 is 0.75,
    // and 0.75 / 0.5625 gives 1.333. The picture factor is the larger of width / 720 and height /
    // 1280: for 1080x2340 these are 1.5 and 1.828, so 1.828 is expected.
    for (const Case& c :
         {Case{1080, 1920, 1.f, 1.5f}, Case{1080, 2340, 2340.f / 1080 / 1.7777778f, 2340.f / 1280},
          Case{1536, 2048, 1536.f / 2048 / 0.5625f, 1536.f / 720}}) {
        EXPECT_NEAR(BackGroundScaleFit::CoverFactor(c.width, c.height), c.background, 1e-4)
            << c.width << "x" << c.height;
        EXPECT_NEAR(UIScaleFit::ScaleFactor(c.width, c.height), c.pictures, 1e-4)
            << c.width << "x" << c.height;
    }
}

// Two components scale the same background, each for the screen size at its own creation, so the
// order of the size changes and of the AddComponent calls is part of the test.
TEST(ScreenFitting, ComponentsGrowTheirPicturesOnce) {
    World world;
    Device::SetScreenSize(1080, 1920);
    GameObject* bg = Ui::CreateObject("BackGround");
    bg->GetComponent<RectTransform>()->sizeDelta = {720, 1280};
    auto* image = bg->AddComponent<Image>();
    GameObject* logo = Ui::CreateObject("Logo");
    logo->GetComponent<RectTransform>()->sizeDelta = {100, 50};
    auto* logoImage = logo->AddComponent<Image>();
    auto* fit = GameObject::Create("Fit")->AddComponent<UIScaleFit>();
    fit->uIImage = {image, logoImage};
    Device::SetScreenSize(1080, 2340);
    auto* cover = GameObject::Create("Cover")->AddComponent<BackGroundScaleFit>();
    cover->bgRectTransform = bg->GetComponent<RectTransform>();
    // Several frames run so that a factor applied again on each frame would show up as a picture
    // that is too large. The logo goes from 100 to 150, and the background height from 1280 to
    // 2112 and then, times 1.21875, to 2574.
    test_support::Stepper(world).Step(3);
    // 1.5 (and 1.65 for "BackGround") from the 9:16 screen it was made on, then the cover factor.
    EXPECT_NEAR(logo->GetComponent<RectTransform>()->sizeDelta.x, 150, 1e-3);
    EXPECT_NEAR(bg->GetComponent<RectTransform>()->sizeDelta.y, 1280 * 1.65f * (2340.f / 1080 / 1.7777778f),
                0.1);
    // The screen size is device-wide state, so it is put back for the tests that follow.
    Device::Reset();
}

}  // namespace
