/*
 * Routes requests to show or hide a screen to the popup that the scene has plugged in. Nearly
 * every operation goes through Show or Hide, which log the name and then call the popup if its
 * reference is set. Close_NewHero and Open_Dailygift log for themselves because they decide more
 * before touching a popup. Hiding the whole interface is separate: it shifts canvas children by a
 * fixed offset and leaves the popups' own open state alone.
 */
#include "screens/UiManager.h"

#include <algorithm>

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/log/BoundedHistory.h"
#include "platform/ui/RectTransform.h"
#include "screens/DoTween_Popup.h"

namespace Quarrytide::Ui_Manager {

void UiManager::Awake() {
    SharedInstance::Register(instance, this);
}

void UiManager::Start() {
    if (!openScreensOnStart) return;
    Open_HomeStartLevel();
    Open_Ingame();
    Open_PopupInternet();
}

void UiManager::SetIsUI(bool on) {
    if (UiManager* ui = instance.Get()) ui->isUI = on;
}

void UiManager::Show(const char* name, const platform::Ref<PopUpBase>& popup) {
    // The name is recorded before the reference is looked up, so the history shows that the
    // operation was asked for, not that a screen opened.
    platform::AppendBounded(calls, name);
    if (PopUpBase* p = popup.Get()) p->Open();
}

void UiManager::Hide(const char* name, const platform::Ref<PopUpBase>& popup) {
    platform::AppendBounded(calls, name);
    if (PopUpBase* p = popup.Get()) p->Close();
}

// Searches the bounded history only, so an operation pushed out by newer ones counts as not
// called.
bool UiManager::WasCalled(std::string_view name) const {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

void UiManager::Open_HomeStartLevel() {
    Show("Open_HomeStartLevel", Popup_homestartlevel);
}
void UiManager::Close_HomeStartLevel() {
    Hide("Close_HomeStartLevel", Popup_homestartlevel);
}
void UiManager::Open_Ingame() {
    Show("Open_Ingame", Popup_ingame);
}
void UiManager::Close_Ingame() {
    Hide("Close_Ingame", Popup_ingame);
}
void UiManager::Open_HomeStartMerge() {
    Show("Open_HomeStartMerge", Popup_homestartmerge);
}
void UiManager::Close_HomeStartMerge() {
    Hide("Close_HomeStartMerge", Popup_homestartmerge);
}
void UiManager::Open_Victory() {
    Show("Open_Victory", Popup_victory);
}
void UiManager::Close_Victory() {
    Hide("Close_Victory", Popup_victory);
}
void UiManager::Open_LoseMerge() {
    Show("Open_LoseMerge", Popup_losemerge);
}
void UiManager::Close_LoseMerge() {
    Hide("Close_LoseMerge", Popup_losemerge);
}
void UiManager::Open_LoseRun() {
    Show("Open_LoseRun", Popup_loserun);
}
void UiManager::Close_LoseRun() {
    Hide("Close_LoseRun", Popup_loserun);
}
void UiManager::Open_Reinforcements() {
    Show("Open_Reinforcements", Popup_reinforcements);
}
void UiManager::Close_Reinforcements() {
    Hide("Close_Reinforcements", Popup_reinforcements);
}
void UiManager::Open_NewHerro() {
    Show("Open_NewHerro", Popup_newhero);
}
// Skips Hide because the popup must stay open while the card is still flying; closing it here as
// well would cut the flight short.
void UiManager::Close_NewHero() {
    platform::AppendBounded(calls, "Close_NewHero");
    DoTween_Popup* card = dotween_popup.Get();
    if (card && card->isActiveAndEnabled()) {
        card->_onlick_Close_DOMove_Popup();
        return;
    }
    // No card on screen to fly away: hide the screen straight away rather than leave it stuck.
    if (PopUpBase* p = Popup_newhero.Get()) p->Close();
}
void UiManager::Open_CardScreen() {
    Show("Open_CardScreen", Popup_cardscreen);
}
void UiManager::Close_CardScreen() {
    Hide("Close_CardScreen", Popup_cardscreen);
}
void UiManager::Open_ExtraCoin() {
    Show("Open_ExtraCoin", Popup_extracoin);
}
void UiManager::Close_ExtraCoin() {
    Hide("Close_ExtraCoin", Popup_extracoin);
}
void UiManager::Open_BonusLevel() {
    Show("Open_BonusLevel", Popup_bonuslevel);
}
void UiManager::Close_BonusLevel() {
    Hide("Close_BonusLevel", Popup_bonuslevel);
}
void UiManager::Open_Setting() {
    Show("Open_Setting", Popup_setting);
}
void UiManager::Close_Setting() {
    Hide("Close_Setting", Popup_setting);
}
// Skips the level and claim checks of Open_Dailygift and leaves the claim flag as it is.
void UiManager::Open_FirstDailygift() {
    Show("Open_FirstDailygift", Popup_Daily);
}
// The name is logged even when a check below ends the call without opening anything.
void UiManager::Open_Dailygift() {
    platform::AppendBounded(calls, "Open_Dailygift");
    int level = VariableSystem::currentLevel();
    // On a new day, level 2 returns with the claim flag untouched, while level 3 clears it and
    // opens the gift. Later on the same day level 3 is turned away, and level 4 gets in only while
    // the flag is still false.
    if (VariableSystem::isCheckIfTimePassMidnight()) {
        if (level < 3) return;
        VariableSystem::isCheckClaimDaily(false);
    } else if (VariableSystem::isCheckClaimDaily() || level < 4) {
        return;
    }
    if (PopUpBase* p = Popup_Daily.Get()) p->Open();
}
void UiManager::Close_Dailygift() {
    Hide("Close_Dailygift", Popup_Daily);
}
void UiManager::Open_PopupInternet() {
    Show("Open_PopupInternet", Popup_internet);
}
void UiManager::Close_PopupInternet() {
    Hide("Close_PopupInternet", Popup_internet);
}
void UiManager::Open_PopPushGame() {
    Show("Open_PopPushGame", Popup_pushgame);
}
void UiManager::Close_PopPushGame() {
    Hide("Close_PopPushGame", Popup_pushgame);
}
void UiManager::Open_PopupRate() {
    Show("Open_PopupRate", Popup_rate);
}
void UiManager::Close_PopupRate() {
    Hide("Close_PopupRate", Popup_rate);
}
void UiManager::Open_Mrec() {
    Show("Open_Mrec", Popup_Mrec);
}
void UiManager::Close_Mrec() {
    Hide("Close_Mrec", Popup_Mrec);
}

void UiManager::ShiftCanvasChildren(float dy) {
    platform::GameObject* root = canvas.Get();
    if (!root) return;
    platform::Transform& t = root->transform();
    // With five children this moves those at 1, 2 and 3; with two or fewer it moves none. Children
    // without a RectTransform are skipped.
    for (int i = 1; i < t.childCount() - 1; ++i)
        if (auto* rt = t.GetChild(i)->gameObject().GetComponent<platform::RectTransform>())
            rt->SetOffsetMax(rt->offsetMax() + platform::Vec2{0, dy});
}

void UiManager::HideAllUI() {
    // The shift is relative, so a second call without this guard would raise the children by
    // 16000, and one ShowAllUI would bring them only half way back.
    if (isHideUI) return;
    isHideUI = true;
    ShiftCanvasChildren(kHideOffset);
}

void UiManager::ShowAllUI() {
    if (!isHideUI) return;
    isHideUI = false;
    // Undoes the shift by position among the children, so the canvas should hold the same children
    // in the same order as when HideAllUI ran.
    ShiftCanvasChildren(-kHideOffset);
}

}  // namespace Quarrytide::Ui_Manager
