// Minimal: the owning area completes this.
#include "screens/UiManager.h"

#include <algorithm>

namespace Quarrytide::Ui_Manager {

void UiManager::Show(const char* name, const platform::Ref<PopUpBase>& popup, Modal onShow) {
    calls.emplace_back(name);
    if (popup) popup->Open();
    if (onShow != Modal::Keep) isUI = onShow == Modal::Set;
}

void UiManager::Hide(const char* name, const platform::Ref<PopUpBase>& popup, Modal onHide) {
    calls.emplace_back(name);
    if (popup) popup->Close();
    if (onHide != Modal::Keep) isUI = onHide == Modal::Set;
}

bool UiManager::WasCalled(std::string_view name) const {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

void UiManager::Open_HomeStartLevel() {
    isAutoBattle = false;
    Show("Open_HomeStartLevel", Popup_homestartlevel, Modal::Set);
}
void UiManager::Close_HomeStartLevel() {
    Hide("Close_HomeStartLevel", Popup_homestartlevel, Modal::Clear);
}
void UiManager::Open_Ingame() {
    Show("Open_Ingame", Popup_ingame, Modal::Keep);
}
void UiManager::Close_Ingame() {
    Hide("Close_Ingame", Popup_ingame, Modal::Keep);
}
// The pre-battle screen is not modal: dragging on the grid works while it is up.
void UiManager::Open_HomeStartMerge() {
    Show("Open_HomeStartMerge", Popup_homestartmerge, Modal::Clear);
}
void UiManager::Close_HomeStartMerge() {
    Hide("Close_HomeStartMerge", Popup_homestartmerge, Modal::Clear);
}
void UiManager::Open_Victory() {
    Show("Open_Victory", Popup_victory, Modal::Set);
}
void UiManager::Close_Victory() {
    Hide("Close_Victory", Popup_victory, Modal::Clear);
}
void UiManager::Open_LoseMerge() {
    Show("Open_LoseMerge", Popup_losemerge, Modal::Set);
}
void UiManager::Close_LoseMerge() {
    Hide("Close_LoseMerge", Popup_losemerge, Modal::Clear);
}
void UiManager::Open_LoseRun() {
    Show("Open_LoseRun", Popup_loserun, Modal::Set);
}
void UiManager::Close_LoseRun() {
    Hide("Close_LoseRun", Popup_loserun, Modal::Clear);
}
void UiManager::Open_Reinforcements() {
    Show("Open_Reinforcements", Popup_reinforcements, Modal::Set);
}
void UiManager::Close_Reinforcements() {
    Hide("Close_Reinforcements", Popup_reinforcements, Modal::Clear);
}
void UiManager::Open_NewHerro() {
    Show("Open_NewHerro", Popup_newhero, Modal::Set);
}
void UiManager::Close_NewHero() {
    Hide("Close_NewHero", Popup_newhero, Modal::Clear);
}
void UiManager::Open_CardScreen() {
    Show("Open_CardScreen", Popup_cardscreen, Modal::Set);
}
void UiManager::Close_CardScreen() {
    Hide("Close_CardScreen", Popup_cardscreen, Modal::Clear);
}
void UiManager::Open_ExtraCoin() {
    Show("Open_ExtraCoin", Popup_extracoin, Modal::Set);
}
void UiManager::Close_ExtraCoin() {
    Hide("Close_ExtraCoin", Popup_extracoin, Modal::Clear);
}
void UiManager::Open_BonusLevel() {
    Show("Open_BonusLevel", Popup_bonuslevel, Modal::Set);
}
void UiManager::Close_BonusLevel() {
    Hide("Close_BonusLevel", Popup_bonuslevel, Modal::Clear);
}
void UiManager::Open_Setting() {
    Show("Open_Setting", Popup_setting, Modal::Set);
}
void UiManager::Close_Setting() {
    Hide("Close_Setting", Popup_setting, Modal::Clear);
}
void UiManager::Open_FirstDailygift() {
    Show("Open_FirstDailygift", Popup_Daily, Modal::Keep);
}
void UiManager::Open_Dailygift() {
    Show("Open_Dailygift", Popup_Daily, Modal::Keep);
}
void UiManager::Close_Dailygift() {
    Hide("Close_Dailygift", Popup_Daily, Modal::Keep);
}
void UiManager::Open_PopupInternet() {
    Show("Open_PopupInternet", Popup_internet, Modal::Keep);
}
void UiManager::Close_PopupInternet() {
    Hide("Close_PopupInternet", Popup_internet, Modal::Keep);
}
void UiManager::Open_PopPushGame() {
    Show("Open_PopPushGame", Popup_pushgame, Modal::Keep);
}
void UiManager::Close_PopPushGame() {
    Hide("Close_PopPushGame", Popup_pushgame, Modal::Keep);
}
void UiManager::Open_PopupRate() {
    Show("Open_PopupRate", Popup_rate, Modal::Keep);
}
void UiManager::Close_PopupRate() {
    Hide("Close_PopupRate", Popup_rate, Modal::Keep);
}
void UiManager::Open_Mrec() {
    Show("Open_Mrec", Popup_Mrec, Modal::Keep);
}
void UiManager::Close_Mrec() {
    Hide("Close_Mrec", Popup_Mrec, Modal::Keep);
}

}  // namespace Quarrytide::Ui_Manager
