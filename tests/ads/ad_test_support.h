#pragma once
// A world with the ad services on the simulated networks, as the loading scene builds them, and
// settings overrides that last for one test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AppOpenAdManager.h"
#include "ads/SX_Ads.h"
#include "ads/SX_Interface.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/AnalyticsSdks.h"
#include "platform/sdk/Sdks.h"
#include "platform/sdk/sim/AdScreens.h"
#include "platform/sdk/sim/SdkEventFile.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Ui.h"
#include "tests/support/world_fixture.h"

namespace ads_test {

class AdWorldTest : public test_support::WorldTest {
  protected:
    static constexpr double kStep = 0.05;

    AdWorldTest() : WorldTest(kStep) {}

    void SetUp() override {
        platform::PlayerPrefs::Close();
        platform::sdk::AnalyticsSdks::Reset();
        platform::sdk::SdkEventFile::Clear();
    }
    void TearDown() override {
        for (const std::string& key : overridden_) platform::Settings::Shared().Unset(key);
        platform::Time::SetTimeScale(1);
        platform::PlayerPrefs::Close();
    }

    // Sets an ad setting for this test; the simulators of this world take it at once.
    void Set(const std::string& key, const std::string& value) {
        platform::Settings::Shared().Set(key, value);
        overridden_.push_back(key);
        platform::sdk::Sdks::ReloadSettings();
    }

    // The services on one object, then a frame so the SDKs start and the first ads load.
    void StartServices() {
        services = platform::GameObject::Create("Services");
        mediation = services->AddComponent<SX_Ads>();
        backup = services->AddComponent<AppOpenAdManager>();
        facade = services->AddComponent<SX_Interface>();
        StepThrough(1);
    }

    // Steps until `done` holds or `seconds` pass; true when it held, at once or after a frame.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return done() || WorldTest::StepUntil(done, seconds) >= 0;
    }

    static platform::sdk::FullScreenAdView* AdOnScreen() {
        return platform::FindObjectOfType<platform::sdk::FullScreenAdView>();
    }
    // Taps the ad's close control like a finger; false when it cannot be tapped yet.
    bool TapClose() {
        if (!AdOnScreen()) return false;
        const bool pressed = platform::Ui::Click("FullScreenAd/AdClose");
        Step();
        return pressed;
    }
    // Waits for the close control and taps it.
    bool CloseAd(double seconds = 30) {
        if (!StepUntil([] { return AdOnScreen() && AdOnScreen()->isClosable(); }, seconds)) return false;
        Step();  // the control shows in the frame after it may be used
        return TapClose();
    }

    // What went to the analytics ("analytics") or attribution ("attribution") SDK.
    static std::vector<platform::sdk::SdkEventLine> Sent(const std::string& sdk) {
        std::vector<platform::sdk::SdkEventLine> out;
        for (const auto& l : platform::sdk::SdkEventFile::Recent())
            if (l.sdk == sdk) out.push_back(l);
        return out;
    }

    static platform::sdk::SdkCallLog& Log() { return platform::sdk::Sdks::Log(); }
    static int Count(const std::string& op, const std::string& unit = {}) { return Log().Count(op, unit); }
    // Real times of each call `op`.
    static std::vector<double> Times(const std::string& op) {
        std::vector<double> out;
        for (const auto& c : Log().Entries())
            if (c.op == op) out.push_back(c.time);
        return out;
    }

    platform::GameObject* services = nullptr;
    SX_Ads* mediation = nullptr;
    AppOpenAdManager* backup = nullptr;
    SX_Interface* facade = nullptr;

  private:
    std::vector<std::string> overridden_;
};

}  // namespace ads_test
