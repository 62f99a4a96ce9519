#include "track/CurveWorld.h"

#include "ads/SX_Interface.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTweens.h"

void CurveWorld::Awake() {
    SharedInstance::Register(instance, this);
    currentTurn = startTurn;
}

void CurveWorld::Update() {
    if (currentTurn != startTurn) WriteTurn(currentTurn);
}

void CurveWorld::WriteTurn(float value) {
    for (auto& m : materials)
        if (m) m->SetFloat(kTurnProperty, value);
}

void CurveWorld::ImmediatelyChangeCurve(float index) {
    bool weak = SX_Interface::current && SX_Interface::current->isWeakDevice;
    if (weak || platform::PlayerPrefs::GetInt("QualityLevel", 1) == 0) return;
    // A straightening still running from the last track would undo the new bend.
    platform::tween::Kill(this);
    startTurn = index;
    currentTurn = index;
    WriteTurn(index);
}

void CurveWorld::SmoothResetCurve() {
    startTurn = 0;
    platform::tween::Kill(this);
    platform::tween::To<float>([this] { return currentTurn; }, [this](float v) { currentTurn = v; }, 0.f, 1.f)
        ->SetTarget(this)
        // Update stops writing once the bend is back at rest, so the last step is written here.
        ->OnComplete([this] { WriteTurn(0); });
}
