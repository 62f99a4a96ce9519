#pragma once
// What the victory, merge-defeat and runner-defeat screens have in common: the MREC layout, the
// referee's result flags, handing the pre-battle screen back, the reward arithmetic and the end
// of the round; and RewardResultScreen, the shared part of the two screens that pay a reward.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "screens/LuckyMultiplierBar.h"
#include "screens/PopUpBase.h"

namespace ResultScreenFlow {

// The in-game display moves aside and the MREC holder opens, and back.
void ShowMrec();
void HideMrec();

// Which result screen the referee reports as up.
void SetRefereeResult(bool victory, bool loseMerge);
// Every fighter of both sides stops attacking and running.
void StopFighterAnimations();
// The pre-battle screen gets its buying and start groups back and closes.
void ReleasePreBattleScreen();
// The in-game level line shows again; `refresh` rewrites it for the current level.
void ShowLevelText(bool refresh);

void PlaySound(const std::string& name);
// The next coin burst starts at `origin`.
void SetCoinOrigin(const platform::Ref<platform::GameObject>& origin);
void SpawnCoins();
void CreditCoins(uint64_t coins);

// The result screens run the end-of-level interstitial check themselves only when the referee
// does not (remote setting showInterEndGame false).
bool ScreensCheckInterstitial();
platform::Coroutine CheckInterstitialAfter(float seconds);

// After a result screen has closed: the bonus-level screen when index_Key was above 2, otherwise
// the next round.
void OpenBonusLevelOrRestart(int indexKey);
void RestartRound();
void OpenBonusLevel();

// reward x multiplier, kept within int.
int Times(int reward, int multiplier);
// The whole coins of an amount; nothing for a negative or broken one.
uint64_t WholeCoins(double amount);
// "+ " and the short form of the amount, for the accept buttons.
std::string PlusText(int amount);
// The short form of an amount; negative amounts read as 0.
std::string CoinText(int amount);

}  // namespace ResultScreenFlow

namespace Quarrytide::Ui_Manager {

// A result screen that pays a reward (victory, merge defeat): a multiplier bar whose needle picks
// how much a rewarded ad multiplies the reward, an accept button that asks for the ad and a
// no-thanks button, shown late, that takes the plain amount. Either way the coins are credited
// once per showing, a coin burst flies and the screen closes 2 s later. `Screen` is the screen
// itself, so each one keeps its own `instance`.
template <class Screen>
class RewardResultScreen : public PopUpBase {
  public:
    static inline platform::Ref<Screen> instance;

    static constexpr float kClosingSeconds = 2.f;
    static constexpr float kInterstitialDelay = 0.1f;

    // What the accept button promises: the reward times the zone under the needle.
    int Value_test = 0;
    platform::Ref<platform::Text> txt_Value_Coin;
    platform::Ref<platform::Button> btn_accept;
    platform::Ref<platform::Text> txt_Coin_btnAccept;
    platform::Ref<platform::Button> btn_nothank;
    platform::Ref<platform::GameObject> Spawn_Coin_Pos;

    void Awake() override;
    // The background music pauses, then the screen shows.
    void Open() override;

    // The ad's answer: earned pays the multiplied reward; not earned sets the needle going again.
    void CallBack(bool istrue);
    void checkCoinbtnAccept();
    // The whole part of the reward, kept within int.
    int WholeReward() const;

  protected:
    // The screen's multiplier bar, if it has one.
    virtual LuckyMultiplierBar* Bar() const = 0;
    // After a refused ad.
    virtual void RestartBar() = 0;
    virtual double Reward() const = 0;
    virtual void MultiplyReward(int multiplier) = 0;

    // First steps of showing: the MREC layout, the referee's flags, the fighters stand still, the
    // effects play at full volume and both choices are open again.
    void BeginShowing(bool victory);
    // The reward on the screen and on the accept button.
    void ShowReward(int amount);
    // Last steps of showing: the screen holds the input, coins will fly from Spawn_Coin_Pos, the
    // no-thanks button shows after `noThanksDelay`, and `sound` plays.
    void ShowChoices(float noThanksDelay, const std::string& sound);
    // Stops the needle and asks for a rewarded ad (granted at once with the debug switch on).
    void RequestRewardAd(int level, const std::string& logPlacement);
    // The plain reward is taken: both choices shut. False when it was already paid or the screen
    // is gone.
    bool BeginPlainPayment();
    void StopNeedle();
    void SetNoThanksShown(bool shown);
    platform::Coroutine Closing();

    // Coins have been credited on this showing; every later path is shut.
    bool credited_ = false;

  private:
    platform::Coroutine ShowNoThanksLater(float delay);
    platform::Coroutine HideNoThanksNextFrame();
    void SetAcceptInteractable(bool on);
};

}  // namespace Quarrytide::Ui_Manager
