/*
 * Flies its object round a local path while enabled and turns a completed tap on it into the
 * subclass's action. Enabling restarts the flight and the airplane sound; disabling rewinds the
 * one and pauses the other. Between them, Update follows the last touch in the list, using
 * isTrueHelp to remember that it began on the flyer, and GuardedTap makes the final check before
 * the action runs.
 */
#include "merge/SupportFlyer.h"

#include "merge/MouseHoverUI.h"
#include "merge/MoveMerge.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tweening.h"
#include "screens/Music.h"
#include "screens/Popup_CardScreen.h"
#include "screens/Popup_NewHero.h"

void SupportFlyer::OnEnable() {
    isTrueHelp = false;
    Fly();
    if (Music* music = Music::instance.Get()) music->CallbackMusic("AirPlane");
    Shown();
}

void SupportFlyer::OnDisable() {
    isTrueHelp = false;
    platform::tween::Rewind(&gameObject());
    if (Music* music = Music::instance.Get())
        if (platform::AudioSource* engine = music->audioSrc_Airplane.Get()) engine->Pause();
}

void SupportFlyer::Fly() {
    using namespace platform;
    // A fresh pass from the path's start each time: the one from the last showing was rewound.
    tween::Kill(&gameObject());
    if (path.empty() || duration <= 0) return;
    // Linear easing keeps the pace even, and -1 repeats the path without end. With a duration of
    // 8, second 20 falls halfway through the third pass.
    tween::DOLocalPath(transform(), path, duration, pathType, pathMode, kPathResolution)
        ->SetLookAt(kLookAhead)
        ->SetEase(Ease::Linear)
        ->SetLoops(-1, LoopType::Restart);
}

void SupportFlyer::Update() {
    using platform::TouchPhase;
    const auto& touches = platform::Input::touches();
    if (touches.empty()) return;
    const platform::Camera* camera = cam ? cam.Get() : platform::Camera::main();
    if (!camera) return;
    const platform::Touch& touch = touches.back();
    auto onFlyer = [&] {
        return platform::Physics::Raycast(camera->ScreenPointToRay(touch.position),
                                          platform::Physics::Infinity, platform::LayerMask::Only(TapLayer()))
            .has_value();
    };
    // Either outcome clears the flag, so one beginning yields at most one tap, and a touch that
    // slides off before it ends does nothing.
    if (touch.phase == TouchPhase::Ended) {
        if (!onFlyer()) {
            isTrueHelp = false;
        } else if (isTrueHelp) {
            isTrueHelp = false;
            GuardedTap();
        }
    } else if (touch.phase == TouchPhase::Began && !MouseHoverUI::IsPointerOverUIElement(touch.position)) {
        isTrueHelp = onFlyer();
    }
}

void SupportFlyer::GuardedTap() {
    using namespace Quarrytide::Ui_Manager;
    // A screen or referee that does not exist blocks nothing, as each test needs both the instance
    // and its flag.
    const Popup_CardScreen* cards = Popup_CardScreen::instance.Get();
    const Popup_NewHero* newHero = Popup_NewHero::instance.Get();
    const MoveMerge* referee = MoveMerge::instance.Get();
    if ((cards && cards->isCardScreen) || (newHero && newHero->isNewhero) ||
        (referee && referee->isClickHelp))
        return;
    _Onclick_Aid();
}
