#pragma once
// What the support plane (AidPlane) and the support robot (FlyGunDam) share: the endless flight
// along their path while shown, and the tap on them.
//
// A tap counts when a touch both begins and ends on the flyer (a ray from `cam` through the touch
// meets the flyer's own layer); a touch that begins over a screen widget is left to the widget.
// Taps are ignored while the hero-card or the new-hero screen is up or a unit is being carried.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/input/Camera.h"
#include "platform/math/Vec.h"
#include "platform/tween/PathTween.h"

class SupportFlyer : public platform::Component {
  public:
    static constexpr int kPathResolution = 10;
    static constexpr float kLookAhead = 0.01f;

    // The flight path in the flyer's local space, and seconds for one pass along it.
    std::vector<platform::Vec3> path;
    float duration = 8;
    platform::PathType pathType = platform::PathType::CatmullRom;
    platform::PathMode pathMode = platform::PathMode::Full3D;
    // Taps are cast through it; the main camera when unset.
    platform::Ref<platform::Camera> cam;
    // A touch began on the flyer and has not ended yet.
    bool isTrueHelp = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The flyer's layer (10 for the plane, 11 for the robot).
    virtual int TapLayer() const = 0;
    // What a tap on a flyer does when taps are not blocked.
    virtual void _Onclick_Aid() = 0;

  protected:
    // Runs `_Onclick_Aid` unless a card screen, the new-hero screen or a carried unit blocks taps.
    void GuardedTap();
    virtual void Shown() {}

  private:
    void Fly();
};
