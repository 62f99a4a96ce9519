#pragma once
// The loading scene: fills its progress bar in a fixed time while the main scene (build index 1)
// loads in the background, asks for the launch's app-open ad at 96 % and then lets the main
// scene replace this one.
#include <memory>
#include "core/SharedInstance.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"

class LoadMainScene : public platform::Component {
  public:
    static constexpr int kMainSceneIndex = 1;
    // The app-open ad is asked for once the bar is this full.
    static constexpr float kAppOpenAt = 0.96f;

    static inline platform::Ref<LoadMainScene> instance;

    platform::Ref<platform::Slider> loadingSlider;
    platform::Ref<platform::Text> loadingText;
    float fakeLoadTime = 8;
    bool isShowedFirstAOA = false;
    // The app-open overlay, shown and hidden by the ad layer.
    platform::Ref<platform::GameObject> LoadingAOA;

    void Awake() override { SharedInstance::Register(instance, this); }
    void Start() override;

    // "50%" for 0.5: the bar value in percent, halves rounded to the even neighbour.
    static std::string PercentText(float value);

  private:
    platform::Coroutine LoadAsyncScene();

    std::shared_ptr<platform::AsyncOperation> load_;
    float remaining_ = 0;
};
