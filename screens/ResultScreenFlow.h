#pragma once
// What the victory, merge-defeat and runner-defeat screens have in common: the MREC layout, the
// referee's result flags, handing the pre-battle screen back, the reward arithmetic and the end
// of the round.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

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
