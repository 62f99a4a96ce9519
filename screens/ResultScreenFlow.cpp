#include "screens/ResultScreenFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/ShowAds.h"
#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "merge/MoveMerge.h"
#include "platform/ui/Controls.h"
#include "runner/MotionController.h"
#include "screens/Formatting_Number.h"
#include "screens/Music.h"
#include "screens/PopupMrec.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_Ingame.h"
#include "screens/StoreCoin.h"
#include "screens/UiManager.h"
#include "telemetry/Analytics_Service.h"

namespace ResultScreenFlow {

using Quarrytide::Ui_Manager::Popup_HomeStartMerge;
using Quarrytide::Ui_Manager::Popup_Ingame;
using Quarrytide::Ui_Manager::PopupMrec;
using Quarrytide::Ui_Manager::UiManager;

void ShowMrec() {
    if (Popup_Ingame* hud = Popup_Ingame::instance.Get()) hud->SetTargetMrec();
    if (UiManager* ui = UiManager::instance.Get())
        ui->Open_Mrec();
    else if (PopupMrec* mrec = PopupMrec::instance.Get())
        mrec->Open();
}

void HideMrec() {
    if (Popup_Ingame* hud = Popup_Ingame::instance.Get()) hud->SetTargetNoMrec();
    if (UiManager* ui = UiManager::instance.Get())
        ui->Close_Mrec();
    else if (PopupMrec* mrec = PopupMrec::instance.Get())
        mrec->Close();
}

void SetRefereeResult(bool victory, bool loseMerge) {
    if (MoveMerge* referee = MoveMerge::instance.Get()) {
        referee->isVictory = victory;
        referee->isLoseMerge = loseMerge;
    }
}

void StopFighterAnimations() {
    MoveMerge* referee = MoveMerge::instance.Get();
    if (!referee) return;
    for (const auto* side : {&referee->lst_character_Autoload, &referee->lst_Enemy_autoload})
        for (const auto& unit : *side)
            if (platform::GameObject* go = unit.Get())
                if (auto* motion = go->GetComponent<MotionController>()) {
                    motion->SetBoolAtk(false);
                    motion->SetBoolRun(false);
                }
}

void ReleasePreBattleScreen() {
    Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
    if (!screen) return;
    for (const auto* group : {&screen->btn_updateMelee, &screen->btn_updateRange, &screen->btn_StartFight})
        if (platform::GameObject* go = group->Get()) go->SetActive(true);
    screen->Close();
}

void ShowLevelText(bool refresh) {
    Popup_Ingame* hud = Popup_Ingame::instance.Get();
    if (!hud) return;
    if (platform::Text* level = hud->txt_Level.Get()) level->gameObject().SetActive(true);
    if (refresh) hud->SetTextLevel();
}

void PlaySound(const std::string& name) {
    if (Music* music = Music::instance.Get()) music->CallbackMusic(name);
}

void SetCoinOrigin(const platform::Ref<platform::GameObject>& origin) {
    if (StoreCoin* store = StoreCoin::instance.Get()) store->parent = origin;
}

void SpawnCoins() {
    if (StoreCoin* store = StoreCoin::instance.Get()) store->SpawnCoinRoundPosition();
}

void CreditCoins(uint64_t coins) {
    VariableSystem::PlusCoin(coins);
}

bool ScreensCheckInterstitial() {
    // Without the analytics service the referee runs the check (it reads a missing one as true).
    Analytics_Service* analytics = Analytics_Service::current.Get();
    return analytics && !analytics->showInterEndGame;
}

platform::Coroutine CheckInterstitialAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    if (ShowAds* ads = ShowAds::instance.Get()) ads->CheckShowInterAds();
}

void OpenBonusLevelOrRestart(int indexKey) {
    if (indexKey > 2)
        OpenBonusLevel();
    else
        RestartRound();
}

void RestartRound() {
    if (EventManager* events = EventManager::instance.Get()) events->RestartRound();
}

void OpenBonusLevel() {
    if (UiManager* ui = UiManager::instance.Get())
        if (auto* bonus = ui->Popup_bonuslevel.Get()) bonus->Open();
}

int Times(int reward, int multiplier) {
    int64_t product = static_cast<int64_t>(reward) * multiplier;
    return static_cast<int>(
        std::clamp<int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

uint64_t WholeCoins(double amount) {
    if (!(amount > 0)) return 0;
    // Past 2^63 a double no longer converts safely; no reward comes near it.
    constexpr double kMax = 9.0e18;
    return static_cast<uint64_t>(std::trunc(std::min(amount, kMax)));
}

std::string CoinText(int amount) {
    return Formatting_Number::prettyCurrency(amount > 0 ? static_cast<uint64_t>(amount) : 0);
}

std::string PlusText(int amount) {
    return "+ " + CoinText(amount);
}

}  // namespace ResultScreenFlow
