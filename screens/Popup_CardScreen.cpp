/*
 * Keeps the two card tabs exclusive: ChooseTab gives one button the selected face, shows its grid
 * and hides the other. OnEnable goes through the same path as a tap on the melee button, so each
 * showing starts on melee whatever tab was left open.
 */
#include "screens/Popup_CardScreen.h"

#include "core/SharedInstance.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace {

void SetShown(const platform::Ref<platform::GameObject>& go, bool on) {
    if (platform::GameObject* g = go.Get()) g->SetActive(on);
}

// First child the unselected face, second the selected one.
void SetTabFace(const platform::Ref<platform::GameObject>& tab, bool selected) {
    platform::GameObject* button = tab.Get();
    if (!button) return;
    platform::Transform& t = button->transform();
    // Each face is tested on its own, so a button with one child still switches that child.
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(!selected);
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(selected);
}

}  // namespace

void Popup_CardScreen::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_CardScreen::OnEnable() {
    isCardScreen = true;
    UiManager::SetIsUI(true);
    SetShown(Grid_img_Melee, true);
    SetShown(Grid_img_Range, false);
    _Onclick_btn_Melee();
}

void Popup_CardScreen::OnDisable() {
    isCardScreen = false;
    UiManager::SetIsUI(false);
}

void Popup_CardScreen::_Onclick_btn_Melee() {
    ChooseTab(true);
}

void Popup_CardScreen::_Onclick_btn_Range() {
    ChooseTab(false);
}

void Popup_CardScreen::ChooseTab(bool melee) {
    SetTabFace(btn_Melee, melee);
    SetTabFace(btn_Range, !melee);
    SetShown(Grid_img_Melee, melee);
    SetShown(Grid_img_Range, !melee);
    // Only the cards of the chosen tab are rewritten; the hidden ones wait until their tab is
    // chosen.
    if (melee) {
        for (const auto& card : Lst_Card_melee)
            if (Card_Melee* c = card.Get()) c->Set_Data_Melee();
    } else {
        for (const auto& card : Lst_Card_range)
            if (Card_Range* c = card.Get()) c->Set_Data_Range();
    }
}

}  // namespace Quarrytide::Ui_Manager
