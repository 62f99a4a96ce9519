#pragma once
// Shared by the screen tests: a fresh world and store, and stepping by game seconds.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace screens_test {

constexpr double kFrame = 0.02;

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::PlayerPrefs::Close(); }
    void TearDown() override {
        platform::PlayerPrefs::Close();
        platform::Device::SetReachability(platform::NetworkReachability::ViaLocalArea);
        platform::Localization::Shared().SetCurrentLanguage("English");
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void StepSeconds(double s) { Step(static_cast<int>(s / kFrame + 0.5)); }

    // A hidden screen on its own object, woken the first time it is shown.
    template <class Screen>
    Screen* MakeScreen(const std::string& name, platform::GameObject* parent = nullptr) {
        platform::GameObject* go = platform::Ui::CreateObject(name, parent);
        go->SetActive(false);
        return go->template AddComponent<Screen>();
    }

    platform::World world;
};

}  // namespace screens_test
