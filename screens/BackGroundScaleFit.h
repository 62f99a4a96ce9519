#pragma once
// Screen fitting for aspect ratios other than the 720 x 1280 reference:
// - BackGroundScaleFit grows a full-screen background so it still covers the screen;
// - UIScaleFit grows a set of pictures by the screen's scale against the reference (once);
// - AdditiveSceneCamera draws its scene's camera over the main camera's picture.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Camera;
}

class BackGroundScaleFit : public platform::Component {
  public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;

    platform::Ref<platform::RectTransform> bgRectTransform;
    float resolutionX = 0;
    float resolutionY = 0;
    float ratioX = 0;
    float ratioY = 0;

    void Awake() override;
    void Start() override;

    // The factor both sides of the background grow by on a screen of this size.
    static float CoverFactor(float width, float height);
};

class UIScaleFit : public platform::Component {
  public:
    std::vector<platform::Ref<platform::Image>> uIImage;
    float resolutionX = 0;
    float resolutionY = 0;
    float ratioX = 0;
    float ratioY = 0;
    bool isTriggered = false;
    platform::Ref<platform::Text> loadingText;
    platform::Ref<platform::Slider> loadingSlider;

    void Awake() override;
    void Update() override;

    // The larger of the two ratios against the reference.
    static float ScaleFactor(float width, float height);
};

class AdditiveSceneCamera : public platform::Component {
  public:
    platform::Ref<platform::Camera> cam;

    void Start() override;
};
