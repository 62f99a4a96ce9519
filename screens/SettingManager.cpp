/*
 * Keeps the music and vibration switches in step with the persisted flags. A tap flips the stored
 * flag and then sets the switch from it, so the flag decides, not the switch's position.
 */
#include "screens/SettingManager.h"

#include "ads/SX_Interface.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/Music.h"

namespace {

// A missing ad service counts as a normal device, which leaves vibration available.
bool WeakDevice() {
    SX_Interface* facade = SX_Interface::current.Get();
    return facade && facade->isWeakDevice;
}

}  // namespace

void SettingManager::Awake() {
    SharedInstance::Register(instance, this);
}

void SettingManager::Start() {
    checkdataMusic();
    checkdataVibration();
}

void SettingManager::checkdataMusic() {
    if (platform::Toggle* t = switch_Music_toggle.Get()) t->SetIsOn(VariableSystem::isMusic());
}

void SettingManager::checkdataVibration() {
    VariableSystem::isVibration(!WeakDevice());
    if (platform::Toggle* t = switch_vibration_toggle.Get()) t->SetIsOn(VariableSystem::isVibration());
}

void SettingManager::_OnclickBtnMusic() {
    const bool on = !VariableSystem::isMusic();
    if (platform::Toggle* t = switch_Music_toggle.Get()) t->SetIsOn(on);
    VariableSystem::isMusic(on);
    // Called after the flag is stored, so a handler that reads isMusic sees the new choice.
    if (Music* music = Music::instance.Get()) music->CallbackMusic("Music_Bg");
}

void SettingManager::_OnclickBtnVibraiton() {
    if (WeakDevice()) return;
    const bool on = !VariableSystem::isVibration();
    if (platform::Toggle* t = switch_vibration_toggle.Get()) t->SetIsOn(on);
    VariableSystem::isVibration(on);
}
