/*
 * Lights the stars up to the pressed one and closes the prompt after a short wait. A full score is
 * also stored and passed to the ads facade as a rating request. The coroutines clear the stars and
 * close through UiManager, or directly when there is none. The separate RateUs component skips the
 * stars and goes straight to the facade.
 */
#include "screens/Popup_RateUs.h"

#include "ads/SX_Interface.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "platform/ui/Graphic.h"
#include "screens/PopupMrec.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void Popup_RateUs::Awake() {
    SharedInstance::Register(instance, this);
}

// The lit and unlit images are switched as opposites, so one of them shows at a time. A star
// number past the list or an empty reference is ignored.
void Popup_RateUs::SetLit(size_t star, bool lit) {
    platform::Button* button = star < imageStar.size() ? imageStar[star].Get() : nullptr;
    if (!button) return;
    if (auto* litImage = button->GetComponent<platform::Image>()) litImage->SetEnabled(lit);
    platform::Transform& t = button->transform();
    if (t.childCount() > 0)
        if (auto* unlit = t.GetChild(0)->gameObject().GetComponent<platform::Image>())
            unlit->SetEnabled(!lit);
}

void Popup_RateUs::UnlightAll() {
    for (size_t i = 0; i < imageStar.size(); ++i) SetLit(i, false);
}

void Popup_RateUs::OnEnable() {
    for (auto& star : imageStar)
        if (star)
            if (auto* litImage = star->GetComponent<platform::Image>()) litImage->SetEnabled(false);
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_Mrec();
}

void Popup_RateUs::OnDisable() {
    PopupMrec* mrec = PopupMrec::instance.Get();
    // The victory screen uses the same medium-rectangle ad, so the ad stays up while that screen
    // is active.
    const bool victoryUp = mrec && mrec->popupVictory && mrec->popupVictory->gameObject().activeInHierarchy();
    if (victoryUp) return;
    if (UiManager* ui = UiManager::instance.Get()) ui->Close_Mrec();
}

void Popup_RateUs::btnclickStar(int index) {
    // The loop counts from 0 while the star numbers start at 1: pressing star 3 lights 0, 1 and 2
    // and darkens 3 and 4. Only star 5 reaches the last branch, which stores the rating.
    for (int i = 0; i < 5; ++i) {
        if (i >= index) {
            SetLit(static_cast<size_t>(i), false);
        } else if (i <= 3) {
            SetLit(static_cast<size_t>(i), true);
            StartCoroutine(timePopupStar());
        } else {
            VariableSystem::isRate(true);
            SetLit(static_cast<size_t>(i), true);
            if (SX_Interface* facade = SX_Interface::current.Get()) facade->RateInApp();
            StartCoroutine(Rateinapp());
            platform::Debug::Log("rate 5*");
        }
    }
    StartCoroutine(timePopupStar());
}

platform::Coroutine Popup_RateUs::timePopupStar() {
    co_await platform::WaitForSeconds{kCloseSeconds};
    // The stars go dark before the prompt closes, so the next showing does not start with the old
    // answer.
    UnlightAll();
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_PopupRate();
    else
        Close();
    if (SX_Interface* facade = SX_Interface::current.Get()) {
        facade->ChangeRateProgress();
        facade->DelayChangerateProgress();
    }
}

// Waits 0.1 s longer than timePopupStar and leaves the rate-progress calls to it.
platform::Coroutine Popup_RateUs::Rateinapp() {
    co_await platform::WaitForSeconds{kFiveStarCloseSeconds};
    UnlightAll();
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_PopupRate();
    else
        Close();
}

void RateUs::Awake() {
    platform::Button* button = btn_rateUs.Get();
    // A button assigned beforehand wins; otherwise one on the same object is used, and without
    // either no listener is added.
    if (!button) button = GetComponent<platform::Button>();
    if (!button) return;
    btn_rateUs = button;
    button->onClick.AddListener(*this, [this] { rateUs(); });
}

void RateUs::rateUs() {
    SX_Interface* facade = SX_Interface::current.Get();
    if (!facade) return;
    facade->RateInApp();
    facade->DelayChangerateProgress();
}

}  // namespace Quarrytide::Ui_Manager
