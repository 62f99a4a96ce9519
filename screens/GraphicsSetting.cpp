/*
 * Keeps the quality toggles, the stored "QualityLevel" preference and the world bend in step.
 * Enabling the panel reads the preference back into the toggles and the bend; the two change
 * methods write it, together with the world's quality level and frame rate.
 */
#include "screens/GraphicsSetting.h"

#include "ads/SX_Interface.h"
#include "platform/prefs/PlayerPrefs.h"
#include "track/CurveWorld.h"

namespace {

constexpr const char* kQualityKey = "QualityLevel";

}  // namespace

// Filled from the shared instance on first use and tried again while still empty, so callers must
// handle null.
CurveWorld* GraphicsSetting::Bend() {
    if (!curvedWorldCam) curvedWorldCam = CurveWorld::instance;
    return curvedWorldCam.Get();
}

void GraphicsSetting::OnEnable() {
    SX_Interface* facade = SX_Interface::current.Get();
    if (facade && facade->isWeakDevice) {
        gameObject().SetActive(false);
        if (CurveWorld* bend = Bend()) bend->SetEnabled(false);
        return;
    }
    // With nothing stored the default of 1 selects high; any stored value other than 1 counts as
    // low.
    const bool high = platform::PlayerPrefs::GetInt(kQualityKey, 1) == 1;
    if (platform::Toggle* t = highGrapToggle.Get()) t->SetIsOnWithoutNotify(high);
    if (platform::Toggle* t = lowGrapToggle.Get()) t->SetIsOnWithoutNotify(!high);
    if (CurveWorld* bend = Bend()) bend->SetEnabled(high);
}

void GraphicsSetting::ChangelowGraphic() {
    CurveWorld* bend = Bend();
    // The curve goes to 0 before the bend is disabled further down; keep that order.
    if (bend) bend->ImmediatelyChangeCurve(0);
    platform::World& world = platform::World::Current();
    world.qualityLevel = 0;
    platform::PlayerPrefs::SetInt(kQualityKey, 0);
    world.targetFrameRate = 30;
    if (bend) bend->SetEnabled(false);
    if (platform::Toggle* t = lowGrapToggle.Get()) t->SetIsOnWithoutNotify(true);
    if (platform::Toggle* t = highGrapToggle.Get()) t->SetIsOnWithoutNotify(false);
}

void GraphicsSetting::ChangeHighGraphic() {
    platform::World& world = platform::World::Current();
    world.qualityLevel = 1;
    platform::PlayerPrefs::SetInt(kQualityKey, 1);
    world.targetFrameRate = 60;
    if (CurveWorld* bend = Bend()) bend->SetEnabled(true);
    if (platform::Toggle* t = highGrapToggle.Get()) t->SetIsOnWithoutNotify(true);
    if (platform::Toggle* t = lowGrapToggle.Get()) t->SetIsOnWithoutNotify(false);
}
