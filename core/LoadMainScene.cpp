#include "core/LoadMainScene.h"

#include <cmath>
#include <string>

#include "ads/SX_Interface.h"
#include "core/VariableSystem.h"

using platform::Debug;

std::string LoadMainScene::PercentText(float value) {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return std::to_string(static_cast<long>(std::nearbyint(value * 100.0f))) + "%";
}

void LoadMainScene::Start() {
    load_ = platform::World::Current().sceneManager().LoadSceneAsync(kMainSceneIndex);
    if (!load_) {
        Debug::LogError("LoadMainScene: the main scene is not registered");
        return;
    }
    load_->allowSceneActivation = false;
    remaining_ = fakeLoadTime;
    StartCoroutine(LoadAsyncScene());
}

platform::Coroutine LoadMainScene::LoadAsyncScene() {
    // A bar that cannot fill by time (no bar, or no time to fill it in) lets the scene in at once.
    bool timed = loadingSlider && fakeLoadTime > 0;
    while (true) {
        float progress = loadingSlider ? loadingSlider->value() : 1.0f;
        if (load_->isDone || !timed || progress >= 1) {
            load_->allowSceneActivation = true;
            co_return;
        }
        remaining_ -= platform::Time::deltaTime();
        loadingSlider->SetValue(1 - remaining_ / fakeLoadTime);
        progress = loadingSlider->value();
        if (loadingText) loadingText->text = PercentText(progress);

        if (progress >= kAppOpenAt && !VariableSystem::isShowAds() && !isShowedFirstAOA) {
            if (SX_Interface* ads = SX_Interface::current.Get()) {
                ads->ShowAppOpenAd();
                ads->isJustLaunch = false;
            }
            isShowedFirstAOA = true;
        }
        co_await platform::NextFrame{};
    }
}
