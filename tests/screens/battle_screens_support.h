/*
 * Builds the fixture that the battle-screen tests derive from. SetUp makes the canvas, the sounds,
 * the grid and a bare object for each service, then runs one step and leaves the home screen, so a
 * test starts inside a level. Tests act through ui() and clicks on widget paths, and read the
 * outcome from widgets, the balance and the restart counter. A derived SetUp has to call this one
 * first, since the pointers are null until then.
 */
#pragma once
// Shared by the pre-battle and result screen tests: the screen canvas with its sounds, the merge
// grid, the battle referee, the round events and the ad services, as the main scene has them.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "content/merge/MergeContent.h"
#include "content/screens/UiCanvas.h"
#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "runner/PlayerManager.h"
#include "screens/UiManager.h"
#include "telemetry/Analytics_Service.h"
#include "tests/merge/merge_test_support.h"
#include "tests/screens/screens_test_support.h"

namespace screens_test {

class BattleScreensTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Rewarded ads answer after half a second. Tests that step just past an ad, such as with
        // 0.52 s, depend on this figure.
        platform::Settings::Shared().Set(SX_Interface::kRewardSeconds, "0.5");
        SX_Interface::SetRewardStandIn("grant");
        screens = content::BuildUiCanvas();
        content::BuildSoundServices();
        grid = content::BuildMergeGrid(merge_test::Assets());
        grid->enemyData = OneEnemy("em1");
        referee = platform::GameObject::Create("MoveMerge")->AddComponent<MoveMerge>();
        events = platform::GameObject::Create("LevelContainer")->AddComponent<EventManager>();
        rig = platform::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        facade = platform::GameObject::Create("SX_Interface")->AddComponent<SX_Interface>();
        ads = platform::GameObject::Create("ShowAds")->AddComponent<ShowAds>();
        analytics = platform::GameObject::Create("Analytics_Service")->AddComponent<Analytics_Service>();
        analytics->SetEnabled(false);  // no SDK start-up: the cases set the remote setting themselves
        // The callback holds `this`, so the subscription is kept for TearDown to give back.
        restarts = EventManager::OnRestartRound.Subscribe([this] { ++restartCount; });
        Step();  // scene start: home screen, in-game display
        ui().Close_HomeStartLevel();
    }
    void TearDown() override {
        // The event is static and outlives the fixture. If the callback stayed, the next restart
        // in a later test would call into a destroyed object.
        EventManager::OnRestartRound.Unsubscribe(restarts);
        // The settings are shared by the whole process, so both values are removed before the next
        // test.
        platform::Settings::Shared().Unset(SX_Interface::kRewardStandIn);
        platform::Settings::Shared().Unset(SX_Interface::kRewardSeconds);
        ScreenTest::TearDown();
    }

    // A formation of one enemy unit.
    static std::shared_ptr<const EnemyDataSO> OneEnemy(const std::string& id) {
        std::string error;
        // The formation has five rows of four cells, and only the first cell is filled. The id is
        // pasted into the JSON without escaping, so it must not hold quotes or backslashes.
        auto formations = EnemyDataSO::Parse(
            R"({"formations": [{"enemyPos": [[")" + id +
                R"(", null, null, null], [null, null, null, null], [null, null, null, null],
                [null, null, null, null], [null, null, null, null]]}]})",
            "test.json", [](std::string_view unit) { return merge_test::Assets().Unit(unit); }, error);
        // EXPECT is used because ASSERT cannot return from a function with a result. The code
        // therefore goes on after a parse error, and the next line has to handle the empty result.
        EXPECT_TRUE(formations) << error;
        return formations ? formations->front() : nullptr;
    }

    UiManager& ui() { return *screens.ui; }
    // A balance that has no value reads as 0, so a test that expects 0 does not tell the two
    // apart.
    static uint64_t Balance() { return VariableSystem::CoinBalance().value_or(0); }
    static void SetBalance(uint64_t coins) { VariableSystem::currentCoin(std::to_string(coins)); }
    static platform::Ui::ClickResult Click(const std::string& path) { return platform::Ui::TryClick(path); }
    // A path that finds nothing also gives false, so a check for false alone does not prove that
    // the widget exists.
    static bool Shown(const std::string& path) {
        platform::GameObject* go = platform::Ui::Find(path);
        return go && platform::Ui::IsShown(*go);
    }
    // The widget at `path`; a missing one fails the test where it is asked for.
    template <class T>
    static T& Widget(const std::string& path) {
        T* t = platform::Ui::Find<T>(path);
        // A reference cannot be null, so a missing widget is thrown. GoogleTest reports the
        // exception as a failure of the running test and leaves its body.
        if (!t) throw std::runtime_error("no widget at " + path);
        return *t;
    }

    content::UiCanvas screens;
    GridManager* grid = nullptr;
    MoveMerge* referee = nullptr;
    EventManager* events = nullptr;
    PlayerManager* rig = nullptr;
    SX_Interface* facade = nullptr;
    ShowAds* ads = nullptr;
    Analytics_Service* analytics = nullptr;
    int restartCount = 0;
    RoundEvent<>::Subscription restarts = 0;
};

}  // namespace screens_test
