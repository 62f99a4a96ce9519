/*
 * Shows a promoted game next to the ad and pays for one download tap per showing. OnEnable clears
 * the payment flag, opens the ad and then fills in the icon and name; OnDisable closes the ad
 * again unless the victory screen is up. A tap pays at once, while the closing waits in a
 * coroutine.
 */
#include "screens/PopupPushGame.h"

#include "ads/SX_PushMoreGames.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/PopupMrec.h"
#include "screens/Popup_Ingame.h"
#include "screens/StoreCoin.h"
#include "screens/UiManager.h"

namespace Quarrytide::Ui_Manager {

void PopupPushGame::Awake() {
    SharedInstance::Register(instance, this);
}

void PopupPushGame::OnEnable() {
    paid_ = false;
    if (Popup_Ingame* ingame = Popup_Ingame::instance.Get()) ingame->SetTargetMrec();
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_Mrec();
    _Init();
}

void PopupPushGame::OnDisable() {
    PopupMrec* mrec = PopupMrec::instance.Get();
    // The ad has to stay for a victory screen that is still visible, so both the target switch and
    // the ad's closing are skipped.
    if (mrec && mrec->popupVictory && mrec->popupVictory->gameObject().activeInHierarchy()) return;
    if (Popup_Ingame* ingame = Popup_Ingame::instance.Get()) ingame->SetTargetNoMrec();
    if (UiManager* ui = UiManager::instance.Get()) ui->Close_Mrec();
}

void PopupPushGame::_Init() {
    SX_PushMoreGames* games = SX_PushMoreGames::current.Get();
    // A link without "http" counts as no game, and the icon and name keep what they had.
    if (!games || games->linkPush.find("http") == std::string::npos) return;
    games->CreateIconPush(imgIconPush.Get());
    if (platform::Text* name = txtNameGame.Get()) name->text = games->nameGame;
}

void PopupPushGame::_OnClickDownloadGame() {
    // One reward per showing, however often the button is tapped before it closes.
    if (paid_) return;
    paid_ = true;
    if (SX_PushMoreGames* games = SX_PushMoreGames::current.Get()) games->OnDownloadedGame();
    VariableSystem::PlusCoin(SX_PushMoreGames::kDownloadReward);
    if (Popup_Ingame* ingame = Popup_Ingame::instance.Get()) ingame->SetTextCoin();
    if (auto* burst = EndlessRun::UiManager::StoreCoin::instance.Get()) burst->Onclcick();
    StartCoroutine(CloseLater());
}

platform::Coroutine PopupPushGame::CloseLater() {
    co_await platform::WaitForSeconds{kCloseSeconds};
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_PopPushGame();
    else
        Close();
}

}  // namespace Quarrytide::Ui_Manager
