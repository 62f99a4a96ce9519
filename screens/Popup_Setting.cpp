/*
 * Showing the settings screen switches the in-game display to its ad layout, opens the
 * medium-rectangle ad, resets vibration from the device and raises the UI flag. Hiding reverses
 * all of these except the vibration reset, and a missing singleton skips only its own step.
 */
#include "screens/Popup_Setting.h"

#include "core/SharedInstance.h"
#include "screens/Popup_Ingame.h"
#include "screens/SettingManager.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void Popup_Setting::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_Setting::OnEnable() {
    if (Popup_Ingame* ingame = Popup_Ingame::instance.Get()) ingame->SetTargetMrec();
    UiManager* ui = UiManager::instance.Get();
    if (ui) ui->Open_Mrec();
    if (SettingManager* settings = SettingManager::instance.Get()) settings->checkdataVibration();
    UiManager::SetIsUI(true);
}

void Popup_Setting::OnDisable() {
    if (Popup_Ingame* ingame = Popup_Ingame::instance.Get()) ingame->SetTargetNoMrec();
    if (UiManager* ui = UiManager::instance.Get()) ui->Close_Mrec();
    UiManager::SetIsUI(false);
}

}  // namespace Quarrytide::Ui_Manager
