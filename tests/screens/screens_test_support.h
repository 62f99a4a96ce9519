#pragma once
// Shared by the screen tests: a fresh world and store.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "tests/support/world_fixture.h"

namespace screens_test {

constexpr double kFrame = test_support::kFixedFrame;

class ScreenTest : public test_support::WorldTest {
  protected:
    void SetUp() override { platform::PlayerPrefs::Close(); }
    void TearDown() override {
        platform::PlayerPrefs::Close();
        platform::Device::SetReachability(platform::NetworkReachability::ViaLocalArea);
        platform::Localization::Shared().SetCurrentLanguage("English");
    }

    // A hidden screen on its own object, woken the first time it is shown.
    template <class Screen>
    Screen* MakeScreen(const std::string& name, platform::GameObject* parent = nullptr) {
        platform::GameObject* go = platform::Ui::CreateObject(name, parent);
        go->SetActive(false);
        return go->template AddComponent<Screen>();
    }
};

}  // namespace screens_test
