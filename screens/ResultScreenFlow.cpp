/*
 * Carries the steps the result screens share: free helpers that reach the referee, the display and
 * the services through their singletons, and the RewardResultScreen template, whose screens supply
 * the bar and the reward. Popup_Victory shows itself through BeginShowing, ShowReward and
 * ShowChoices. After that, RequestRewardAd leads to CallBack, which pays the multiplied amount, or
 * BeginPlainPayment lets the screen pay the plain one; both ways end in Closing. The paths share
 * credited_: the first to set it shuts the other until BeginShowing clears it.
 */
#include "screens/ResultScreenFlow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/SX_Interface.h"
#include "ads/ShowAds.h"
#include "core/EventManager.h"
#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "merge/MoveMerge.h"
#include "platform/ui/Controls.h"
#include "runner/MotionController.h"
#include "screens/Formatting_Number.h"
#include "screens/Music.h"
#include "screens/PopupMrec.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/Popup_Ingame.h"
#include "screens/Popup_LoseMerge.h"
#include "screens/Popup_Victory.h"
#include "screens/ResultScreenSteps.h"
#include "screens/StoreCoin.h"
#include "screens/UiManager.h"
#include "telemetry/Analytics_Service.h"
#include "telemetry/LogManager.h"

namespace ResultScreenFlow {

using Quarrytide::Ui_Manager::Popup_HomeStartMerge;
using Quarrytide::Ui_Manager::Popup_Ingame;
using Quarrytide::Ui_Manager::PopupMrec;
using Quarrytide::Ui_Manager::UiManager;

// Without a UiManager the MREC popup is opened directly. HideMrec makes the same choice, so the
// two must keep matching.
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
    // The lists hold references that may no longer resolve, so an empty one is skipped, as is a
    // unit without a MotionController.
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
    // The groups are switched back on before the screen closes, so its next opening does not start
    // with them hidden.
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

// ShowAds is looked up after the wait, so the check goes to whichever instance exists then, or is
// dropped if there is none.
platform::Coroutine CheckInterstitialAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    if (ShowAds* ads = ShowAds::instance.Get()) ads->CheckShowInterAds();
}

// A key of 3 opens the bonus level; a key of 2 restarts the round.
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

// The product is formed in 64 bits before it is clamped: 1,000,000,000 times 5 would overflow an
// int, but here it becomes 5,000,000,000 and returns as 2,147,483,647.
int Times(int reward, int multiplier) {
    int64_t product = static_cast<int64_t>(reward) * multiplier;
    return static_cast<int>(
        std::clamp<int64_t>(product, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

uint64_t WholeCoins(double amount) {
    // The negated comparison also catches NaN, which compares false with everything; "amount <= 0"
    // would let it through to the cast.
    if (!(amount > 0)) return 0;
    // Past 2^63 a double no longer converts safely; no reward comes near it.
    constexpr double kMax = 9.0e18;
    // Fractions are dropped, not rounded: 1400.9 pays 1400. Infinity is brought down to the cap
    // before the cast.
    return static_cast<uint64_t>(std::trunc(std::min(amount, kMax)));
}

// Negative amounts are replaced before the conversion to unsigned, where -1 would turn into an
// enormous number.
std::string CoinText(int amount) {
    return Formatting_Number::prettyCurrency(amount > 0 ? static_cast<uint64_t>(amount) : 0);
}

std::string PlusText(int amount) {
    return "+ " + CoinText(amount);
}

}  // namespace ResultScreenFlow

namespace Quarrytide::Ui_Manager {

namespace flow = ResultScreenFlow;

template <class Screen>
void RewardResultScreen<Screen>::Awake() {
    // The cast down is valid because each screen derives from RewardResultScreen of itself; it
    // gives Register the type that instance holds.
    SharedInstance::Register(instance, static_cast<Screen*>(this));
}

template <class Screen>
void RewardResultScreen<Screen>::Open() {
    ResultScreenSteps::PauseBackground();
    PopUpBase::Open();
}

template <class Screen>
void RewardResultScreen<Screen>::CallBack(bool istrue) {
    // An answer that arrives after the coins were paid, or once the screen is gone, pays nothing.
    if (credited_ || !isActiveAndEnabled()) return;
    // credited_ stays false after a refused ad, so the player can ask for another or still take
    // the plain amount.
    if (!istrue) {
        RestartBar();
        return;
    }
    // Set before anything is paid, so a second answer stops at the guard above.
    credited_ = true;
    SetAcceptInteractable(false);
    // The no-thanks button goes a frame later; until then credited_ makes BeginPlainPayment refuse
    // a tap on it.
    StartCoroutine(HideNoThanksNextFrame());
    LuckyMultiplierBar* bar = Bar();
    // Must come before the label and the credit, which both read the reward afterwards: 1400 with
    // the bar at 3 shows and pays 4200. Without a bar the reward is paid once, unmultiplied.
    MultiplyReward(bar ? bar->value : 1);
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::PlusText(WholeReward());
    flow::PlaySound("AddCoin");
    flow::CreditCoins(flow::WholeCoins(Reward()));
    StartCoroutine(Closing());
}

template <class Screen>
void RewardResultScreen<Screen>::checkCoinbtnAccept() {
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::PlusText(Value_test);
}

// The cap is applied while the value is still 64 bits wide, so the narrowing cast cannot wrap.
template <class Screen>
int RewardResultScreen<Screen>::WholeReward() const {
    uint64_t whole = flow::WholeCoins(Reward());
    return static_cast<int>(std::min<uint64_t>(whole, std::numeric_limits<int>::max()));
}

template <class Screen>
void RewardResultScreen<Screen>::BeginShowing(bool victory) {
    flow::ShowMrec();
    flow::SetRefereeResult(victory, !victory);
    flow::StopFighterAnimations();
    ResultScreenSteps::SetEffectsVolume(1);
    // Has to be cleared on every showing: left over from the last one, it would make CallBack and
    // BeginPlainPayment refuse to pay.
    credited_ = false;
    SetAcceptInteractable(true);
}

template <class Screen>
void RewardResultScreen<Screen>::ShowReward(int amount) {
    if (platform::Text* body = txt_Value_Coin.Get()) body->text = flow::CoinText(amount);
    if (platform::Text* onButton = txt_Coin_btnAccept.Get()) onButton->text = flow::CoinText(amount);
    // Value_test starts at the plain amount, so checkCoinbtnAccept has a valid figure before the
    // bar's zone is applied.
    Value_test = amount;
}

template <class Screen>
void RewardResultScreen<Screen>::ShowChoices(float noThanksDelay, const std::string& sound) {
    UiManager::SetIsUI(true);
    flow::SetCoinOrigin(Spawn_Coin_Pos);
    SetNoThanksShown(false);
    StartCoroutine(ShowNoThanksLater(noThanksDelay));
    flow::PlaySound(sound);
}

template <class Screen>
void RewardResultScreen<Screen>::RequestRewardAd(int level, const std::string& logPlacement) {
    // The needle stops before the request because CallBack reads the bar's value only when the
    // answer arrives.
    StopNeedle();
    ShowAds* ads = ShowAds::instance.Get();
    // The debug grant runs CallBack within this call and returns before the ad request and its log
    // entry.
    if (ads && ads->isCheating) {
        CallBack(true);
        return;
    }
    if (SX_Interface* facade = SX_Interface::current.Get()) {
        // The ad can outlast the screen, so the callback keeps a Ref instead of "this" and drops
        // the answer when it no longer resolves.
        platform::Ref<RewardResultScreen> self(this);
        facade->ShowRewardAds("reward_ads", level, [self](bool earned) {
            if (RewardResultScreen* screen = self.Get()) screen->CallBack(earned);
        });
    }
    LogManager::LogAds(AdsType::RewardedVideo, logPlacement, level);
}

// Shuts both choices but credits nothing; the caller must pay after a true result. An ad answer
// that comes later stops at the credited_ check in CallBack.
template <class Screen>
bool RewardResultScreen<Screen>::BeginPlainPayment() {
    if (credited_ || !isActiveAndEnabled()) return false;
    credited_ = true;
    flow::PlaySound("AddCoin");
    SetAcceptInteractable(false);
    SetNoThanksShown(false);
    return true;
}

template <class Screen>
void RewardResultScreen<Screen>::StopNeedle() {
    if (LuckyMultiplierBar* bar = Bar()) bar->CheckClick();
}

template <class Screen>
void RewardResultScreen<Screen>::SetNoThanksShown(bool shown) {
    if (platform::Button* button = btn_nothank.Get()) button->gameObject().SetActive(shown);
}

template <class Screen>
platform::Coroutine RewardResultScreen<Screen>::Closing() {
    flow::SpawnCoins();
    co_await platform::WaitForSeconds{kClosingSeconds};
    // The key is read before Close, so nothing that closing does can change which way the round
    // continues. No wait follows Close either, so the last step does not depend on a hidden screen
    // resuming its coroutine.
    int key = VariableSystem::index_Key();
    Close();
    flow::OpenBonusLevelOrRestart(key);
}

template <class Screen>
platform::Coroutine RewardResultScreen<Screen>::ShowNoThanksLater(float delay) {
    co_await platform::WaitForSeconds{delay};
    // Checked after the wait: if an ad pays half a second into a one-second delay, the button
    // stays hidden.
    if (!credited_) SetNoThanksShown(true);
}

template <class Screen>
platform::Coroutine RewardResultScreen<Screen>::HideNoThanksNextFrame() {
    co_await platform::NextFrame{};
    SetNoThanksShown(false);
}

template <class Screen>
void RewardResultScreen<Screen>::SetAcceptInteractable(bool on) {
    if (platform::Button* button = btn_accept.Get()) button->interactable = on;
}

// The member bodies live in this source file, so each screen type needs its own instantiation
// here; another screen using the template would otherwise fail to link.
template class RewardResultScreen<Popup_Victory>;
template class RewardResultScreen<Popup_LoseMerge>;

}  // namespace Quarrytide::Ui_Manager
