/*
 * Drives the hero card through one showing: OnEnable scales it in, the Set_Data calls fill its
 * texts and model, and dismissal shrinks it while it flies to TargetPos. When the flight
 * completes, the enclosing screen is closed, not the card itself. OnDisable undoes what the flight
 * changed and drops the model, so the next showing starts from zero scale at the origin.
 */
#include "screens/DoTween_Popup.h"

#include <cmath>

#include "core/SharedInstance.h"
#include "platform/locale/Localization.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "screens/HeroStats.h"
#include "screens/PopUpBase.h"
#include "screens/UiManager.h"
#include "screens/UiPlacement.h"

namespace Quarrytide::Ui_Manager {

void DoTween_Popup::Awake() {
    SharedInstance::Register(instance, this);
}

void DoTween_Popup::OnEnable() {
    DOScale_Popup();
}

void DoTween_Popup::OnDisable() {
    DestroyModel();
    if (auto* rt = GetComponent<platform::RectTransform>()) rt->SetAnchoredPosition3D({0, 0, 0});
    transform().SetLocalPosition({0, 0, 0});
    // DOScale_Popup animates from the current scale to 1, so the scale has to be 0 here for the
    // next showing to grow in.
    transform().SetLocalScale({0, 0, 0});
    platform::tween::Kill(&gameObject());
}

void DoTween_Popup::DOScale_Popup() {
    platform::tween::DOScale(transform(), 1.f, kScaleInSeconds)->SetEase(platform::Ease::Linear);
}

void DoTween_Popup::Set_Data_Melee() {
    DestroyModel();
    // Done before the early returns, so a character without a model still gets its texts.
    Set_Data_Melee_Languae();
    if (!SO_Character || !SO_Character->Obj_Hero.Valid()) return;
    platform::GameObject* parent = ParentHeroPos.Get();
    if (!parent) return;
    platform::GameObject* model = platform::Instantiate(SO_Character->Obj_Hero, parent);
    model->transform().SetLocalScale({120, 120, 100});
    model->transform().SetLocalRotation(platform::Quat::Euler(0, 180, 0));
    model->transform().SetLocalPosition({0, -107, 43});
    Objhero = model;
}

void DoTween_Popup::Set_Data_Melee_Languae() {
    if (!SO_Character) return;
    const auto& c = *SO_Character;
    ID = c.ID;
    Level = c.Level;
    if (auto* t = txt_level.Get())
        t->text = platform::Localization::Shared().Translate("LEVEL") + " " + std::to_string(Level);
    if (auto* t = txt_health.Get()) t->text = HeroStats::Decimal(c.Health);
    if (auto* t = txt_Damage.Get()) t->text = HeroStats::Decimal(c.Attack);
    if (c.MyClass == Quarrytide::Character::MyClass::Melee) isCheckLock = c.isCheckLock_Melee();
    if (c.MyClass == Quarrytide::Character::MyClass::Range) isCheckLock = c.isCheckLock_Range();
}

void DoTween_Popup::_onlick_Close_DOMove_Popup() {
    using namespace platform;
    tween::DOScale(transform(), 0.f, kFlySeconds)->SetEase(Ease::Linear);
    TweenHandle move;
    GameObject* target = TargetPos.Get();
    auto* rt = GetComponent<RectTransform>();
    if (target && rt) {
        // anchoredPosition is measured from the card's own anchors, so the target's place on
        // screen is converted into the card's terms first.
        Vec2 to = UiPlacement::AnchoredPositionAt(*rt, UiPlacement::PivotOnScreen(*target));
        move = tween::To<Vec2>([rt] { return rt->anchoredPosition; },
                               [rt](Vec2 v) { rt->anchoredPosition = v; }, to, kFlySeconds)
                   ->SetTarget(&gameObject());
    } else if (target) {
        move = tween::DOMove(transform(), target->transform().position(), kFlySeconds);
    } else {
        // Without a target, an empty call of the same length stands in, so the close below still
        // waits out the shrink.
        move = tween::DelayedCall(kFlySeconds, [] {})->SetTarget(&gameObject());
    }
    Ref<DoTween_Popup> self(this);
    move->SetEase(Ease::Linear)->OnComplete([self] {
        if (DoTween_Popup* card = self.Get()) card->CloseNewHeroScreen();
    });
}

void DoTween_Popup::CloseNewHeroScreen() {
    PopUpBase* screen = nullptr;
    // UiManager's new-hero popup is preferred; failing that, the search for a PopUpBase starts at
    // the parent.
    if (UiManager* ui = UiManager::instance.Get()) screen = ui->Popup_newhero.Get();
    if (!screen && gameObject().parent()) screen = gameObject().parent()->GetComponentInParent<PopUpBase>();
    if (screen) screen->Close();
}

void DoTween_Popup::LoadComponent() {
    // Goes by object name: a name not found keeps its old reference, and with duplicates the last
    // one listed wins.
    for (platform::Text* t : gameObject().GetComponentsInChildren<platform::Text>(true)) {
        const std::string& n = t->gameObject().name();
        if (n == "txt_level") txt_level = t;
        if (n == "txt_health") txt_health = t;
        if (n == "txt_Damage") txt_Damage = t;
    }
}

void DoTween_Popup::DestroyModel() {
    if (platform::GameObject* model = Objhero.Get()) platform::Destroy(model);
    // Cleared so that a second call, from OnDisable or the next character, finds nothing to
    // destroy.
    Objhero.Reset();
}

}  // namespace Quarrytide::Ui_Manager
