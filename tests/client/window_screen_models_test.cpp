// The 3D previews on the screens as a player sees them in the window (under Xvfb with Mesa's
// software GL in CI): the new-hero card's hero and the reinforcement offer's unit are drawn lit,
// inside their panel and over it. Without a display the test is skipped; scripts/client-test runs
// it under Xvfb.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameSession.h"
#include "app/Player.h"
#include "client/SdlHost.h"
#include "client/ui/draw/WidgetPainter.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/DoTween_Popup.h"
#include "screens/HeroCard.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_Reinforcements.h"
#include "screens/UiManager.h"
#include "tests/client/PictureCheck.h"
#include "tests/client/WindowTest.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/test_files.h"

using namespace platform;
using namespace Quarrytide::Ui_Manager;
using client::testing::ColourInArea;
using client::testing::LookIn;
using client::testing::Picture;

namespace {

// The hero card shows what a merge gives it.
void ShowHero(const std::string& id) {
    UiManager::instance->Open_NewHerro();
    // The card screen holds every hero's definition (its shared instance wakes when it first shows).
    const auto* cards = UiManager::instance->Popup_cardscreen->GetComponent<Popup_CardScreen>();
    for (const auto& ref : cards->Lst_Card_melee)
        if (const Card_Melee* c = ref.Get(); c && c->SO_Character_Melee->ID == id) {
            DoTween_Popup::instance->SO_Character = c->SO_Character_Melee;
            DoTween_Popup::instance->Set_Data_Melee();
        }
}

void OfferReinforcement(int kind) {
    Popup_HomeStartMerge::instance->index_random_help = kind;
    UiManager::instance->Open_Reinforcements();
}

struct Preview {
    const char* name;
    std::function<void()> open, close;
    std::function<GameObject*()> model;
    int frames;  // stepped after opening
};

using WindowModels = client::testing::WindowTest;

TEST_F(WindowModels, PreviewsAreDrawnLitInsideTheirPanelAndOverIt) {
    const auto dataDir = test_support::ScreenshotDir() / "models-data";
    std::filesystem::remove_all(dataDir);
    // The simulated banner and rectangle ads stay off the pictures: the checks are about the screens.
    platform_test::ScopedEnv noBanner("QT_ADS_SIM_BANNER_FILL", "0"), noMrec("QT_ADS_SIM_MREC_FILL", "0");
    app::Options options;
    options.fast = true;
    options.fresh = true;
    options.quiet = true;
    options.levels = 1;
    options.dataDir = dataDir.string();
    // The game steps headless; the window only draws it.
    app::GameSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    client::SdlHost host(*window_, nullptr, {false, true, false, false});
    std::string error;
    ASSERT_TRUE(host.Init(error)) << error;
    host.Attach(&session.world());
    FrameView view;
    auto picture = [&] { return client::testing::DrawnPicture(host, *window_, session.world(), view); };

    auto heroModel = [] { return DoTween_Popup::instance->Objhero.Get(); };
    auto unitModel = [] { return Popup_Reinforcements::instance->Obj_Gundam.Get(); };
    auto closeHero = [] { UiManager::instance->Close_NewHero(); };
    auto closeOffer = [] { UiManager::instance->Close_Reinforcements(); };
    const Preview previews[] = {
        {"new_hero", [] { ShowHero("pm3"); }, closeHero, heroModel, 40},
        {"new_hero_scaling_in", [] { ShowHero("pm5"); }, closeHero, heroModel, 12},
        {"reinforcement_melee", [] { OfferReinforcement(1); }, closeOffer, unitModel, 40},
        {"reinforcement_ranged", [] { OfferReinforcement(2); }, closeOffer, unitModel, 40},
    };
    clientui::UiLook look;
    clientui::WidgetPainter painter(look);
    clientui::DrawList placed;
    auto check = [&](const Preview& preview) {
        preview.open();
        for (int i = 0; i < preview.frames; ++i) session.StepFrame();
        GameObject* model = preview.model();
        ASSERT_NE(model, nullptr) << preview.name;
        // Where the screen puts the model's body, as the widget renderer lays it out.
        painter.Paint(placed);
        ASSERT_FALSE(placed.shapes().empty()) << preview.name;
        const clientui::ScreenShape body = placed.shapes().front();
        const Rect box = client::testing::BoxOf(body);
        const Rect middle{box.min + box.size * 0.25f, box.size * 0.5f};
        // Its panel: the widget the model's slot lies on.
        const Rect panel = RectTransform::ScreenRectOf(*model->parent()->parent());
        EXPECT_TRUE(panel.Contains(box.min) && panel.Contains(box.max())) << preview.name << ": outside its panel";

        const Picture shown = picture();
        EXPECT_TRUE(shown.Write((test_support::ScreenshotDir() / (std::string(preview.name) + ".png")).string()));
        const ColourInArea drawn = LookIn(shown, middle, body.color);
        EXPECT_GT(drawn.like, drawn.pixels * 8 / 10) << preview.name << ": the model is not drawn in its place";
        EXPECT_GT(drawn.brightest - drawn.darkest, 0.1f) << preview.name << ": the model is drawn flat, not lit";
        // The same place without the model shows the panel, not the model's colour.
        model->SetActive(false);
        const ColourInArea bare = LookIn(picture(), middle, body.color);
        EXPECT_LT(bare.like, bare.pixels / 10) << preview.name << ": the panel has the model's colour";
        model->SetActive(true);
    };
    // On the pre-battle screen, where a player meets both.
    bool checked = false;
    app::PlayHooks hooks;
    hooks.onFrame = [&](app::BotPhase phase, const app::LevelRecord&) {
        if (phase != app::BotPhase::Merge || checked) return;
        checked = true;
        for (const Preview& preview : previews) {
            check(preview);
            preview.close();
            for (int i = 0; i < 30; ++i) session.StepFrame();
        }
    };
    app::PlayLevels(session, options, nullptr, hooks);
    host.Attach(nullptr);
    session.Shutdown();
    EXPECT_TRUE(checked) << "the bot never reached the pre-battle screen";
}

}  // namespace
