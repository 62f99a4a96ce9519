/*
 * Showing the notice and pressing accept run the same check, and nothing polls in between.
 */
#include "screens/PopupNoInternet.h"

#include "core/SharedInstance.h"
#include "platform/device/Device.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void PopupNoInternet::Awake() {
    SharedInstance::Register(instance, this);
}

bool PopupNoInternet::IsReachable() {
    return platform::Device::Reachability() != platform::NetworkReachability::NotReachable;
}

void PopupNoInternet::OnEnable() {
    CloseWhenReachable();
}

void PopupNoInternet::_Onclick_btn_Accept() {
    CloseWhenReachable();
}

void PopupNoInternet::CloseWhenReachable() {
    if (!IsReachable()) return;
    UiManager* ui = UiManager::instance.Get();
    // The manager's close applies only to the notice it holds; any other instance, or one without
    // a manager, hides itself.
    if (ui && ui->Popup_internet.Get() == this)
        ui->Close_PopupInternet();
    else
        Close();
}

}  // namespace Quarrytide::Ui_Manager
