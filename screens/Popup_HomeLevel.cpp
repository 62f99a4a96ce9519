// Minimal: the owning area completes this.
#include "screens/Popup_HomeLevel.h"

#include "core/TimeManager.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void Popup_HomeLevel::OnEnable() {
    // A stored last-login text that no longer reads skips the rest of this showing's set-up.
    if (TimeManager::Instance && !TimeManager::Instance->CheckIfTimePassMidnight()) return;
    if (UiManager* ui = UiManager::instance.Get()) {
        ui->isAutoBattle = false;
        ui->isUI = true;
    }
    isTaptostart = true;
}

void Popup_HomeLevel::OnDisable() {
    isTaptostart = false;
    if (UiManager* ui = UiManager::instance.Get()) ui->isUI = false;
}

}  // namespace Quarrytide::Ui_Manager
