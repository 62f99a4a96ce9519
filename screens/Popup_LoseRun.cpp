/*
 * Shows the runner defeat with lowered effects and leads from the continue button to the next
 * round. A press sets continuing_ and starts a short wait, after which the stored key count
 * decides where play goes. Hiding the screen restores the effects volume, ends the fight and
 * closes the pre-battle screen.
 */
#include "screens/Popup_LoseRun.h"

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/ResultScreenFlow.h"
#include "screens/ResultScreenSteps.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

void Popup_LoseRun::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_LoseRun::Open() {
    ResultScreenSteps::PauseBackground();
    PopUpBase::Open();
}

void Popup_LoseRun::OnEnable() {
    // The same screen object shows again after later defeats, so the latch from the last press has
    // to be cleared.
    continuing_ = false;
    flow::ShowMrec();
    UiManager::SetIsUI(true);
    ResultScreenSteps::SetEffectsVolume(kEffectsVolume);
    flow::PlaySound("Defeat");
}

void Popup_LoseRun::OnDisable() {
    flow::HideMrec();
    ResultScreenSteps::SetEffectsVolume(1);
    ResultScreenSteps::EndFight();
    if (Popup_HomeStartMerge* preBattle = Popup_HomeStartMerge::instance.Get()) preBattle->Close();
    UiManager::SetIsUI(false);
}

void Popup_LoseRun::_Onclick_btn_Continue() {
    if (continuing_ || !isActiveAndEnabled()) return;
    continuing_ = true;
    StartCoroutine(ContinueLater());
    if (flow::ScreensCheckInterstitial()) StartCoroutine(flow::CheckInterstitialAfter(kInterstitialDelay));
}

platform::Coroutine Popup_LoseRun::ContinueLater() {
    co_await platform::WaitForSeconds{kContinueDelay};
    // Three keys or more lead to the bonus level, opened after this screen closes; with fewer, the
    // round restarts first and the screen closes after it.
    if (VariableSystem::index_Key() > 2) {
        Close();
        flow::OpenBonusLevel();
    } else {
        flow::RestartRound();
        Close();
    }
}

}  // namespace Quarrytide::Ui_Manager
