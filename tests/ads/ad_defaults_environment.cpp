// Every test process plays with the ad settings a fresh checkout ships with, as the game does.
#include <gtest/gtest.h>

#include "content/scenes/GameContent.h"
#include "platform/sdk/SdkSettings.h"

namespace {

class AdDefaults : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(platform::sdk::SdkSettings::LoadDefaults(content::DefaultContentDir() / "ads.cfg"));
    }
};

const auto* const kAdDefaults = ::testing::AddGlobalTestEnvironment(new AdDefaults);

}  // namespace
