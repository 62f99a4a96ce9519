/*
 * Adapts sizes and cameras to the device once, at start-up. Both scalers read the screen size in
 * Awake and multiply the existing sizeDelta later, the background in Start and the picture list in
 * the first Update, so a second pass would compound the growth. The camera helper stands apart and
 * only adds its camera to the main one's stack.
 */
#include "screens/BackGroundScaleFit.h"

#include <string>

#include "platform/device/Device.h"
#include "platform/input/Camera.h"
#include "platform/log/Debug.h"

namespace {

constexpr float kReferenceAspect = 720.f / 1280.f;  // 0.5625
constexpr float kReferenceTallness = 1280.f / 720.f;
constexpr float kBackGroundExtra = 1.1f;

std::string SizeText(platform::Vec2 size) {
    return "(" + std::to_string(size.x) + ", " + std::to_string(size.y) + ")";
}

}  // namespace

// Divides the larger side ratio by the smaller, so the result is 1 on a 9:16 screen and above 1 on
// others. On 1080 x 2400, rx is 1.5 and ry 1.875, giving 2.222 / 1.778 = 1.25; on 1536 x 2048 the
// other branch gives 0.75 / 0.5625 = 1.333. A side of zero or less gives 1, which leaves the size
// alone.
float BackGroundScaleFit::CoverFactor(float width, float height) {
    if (width <= 0 || height <= 0) return 1;
    const float rx = width / kReferenceWidth;
    const float ry = height / kReferenceHeight;
    if (ry < rx) return (width / height) / kReferenceAspect;
    return (height / width) / kReferenceTallness;
}

void BackGroundScaleFit::Awake() {
    resolutionX = static_cast<float>(platform::Device::ScreenWidth());
    resolutionY = static_cast<float>(platform::Device::ScreenHeight());
}

void BackGroundScaleFit::Start() {
    ratioX = resolutionX / kReferenceWidth;
    ratioY = resolutionY / kReferenceHeight;
    platform::RectTransform* bg = bgRectTransform.Get();
    if (!bg) return;
    const float factor = CoverFactor(resolutionX, resolutionY);
    bg->sizeDelta = bg->sizeDelta * factor;
    if (ratioY < ratioX) platform::Debug::Log(SizeText(bg->sizeDelta));
}

float UIScaleFit::ScaleFactor(float width, float height) {
    const float rx = width / BackGroundScaleFit::kReferenceWidth;
    const float ry = height / BackGroundScaleFit::kReferenceHeight;
    return rx > ry ? rx : ry;
}

void UIScaleFit::Awake() {
    resolutionX = static_cast<float>(platform::Device::ScreenWidth());
    resolutionY = static_cast<float>(platform::Device::ScreenHeight());
    platform::Debug::Log("Current Resolution: " + std::to_string(platform::Device::ScreenWidth()) + " x " +
                         std::to_string(platform::Device::ScreenHeight()));
}

void UIScaleFit::Update() {
    if (isTriggered) return;
    isTriggered = true;
    ratioX = resolutionX / BackGroundScaleFit::kReferenceWidth;
    ratioY = resolutionY / BackGroundScaleFit::kReferenceHeight;
    const float factor = ratioX > ratioY ? ratioX : ratioY;
    for (auto& ref : uIImage) {
        platform::Image* image = ref.Get();
        if (!image) continue;
        auto* rect = image->GetComponent<platform::RectTransform>();
        if (!rect) continue;
        float f = factor;
        // On 1080 x 1920 both ratios are 1.5, so ordinary pictures grow by 1.5 and this one by
        // 1.65.
        if (image->gameObject().name() == "BackGround") f *= kBackGroundExtra;
        rect->sizeDelta = rect->sizeDelta * f;
    }
}

void AdditiveSceneCamera::Start() {
    platform::Camera* main = platform::Camera::main();
    if (!main || !cam) return;
    // Adding a camera that is already stacked would list it twice.
    for (auto& c : main->cameraStack)
        if (c.Get() == cam.Get()) return;
    main->cameraStack.push_back(cam);
}
