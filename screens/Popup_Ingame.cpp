/*
 * Writes the level and coin texts and pays rewards into the stored balance in timed steps. textRun
 * starts one coroutine per reward, and several can run side by side. What each still owes sits in
 * its own entry of pending_, which OnDisable reads to settle the debt when the display hides.
 */
#include "screens/Popup_Ingame.h"

#include <algorithm>
#include <string>

#include "core/SharedInstance.h"
#include "platform/locale/Localization.h"
#include "screens/Formatting_Number.h"
#include "screens/TextCase.h"
#include "screens/UiPlacement.h"

namespace Quarrytide::Ui_Manager {

void Popup_Ingame::Awake() {
    SharedInstance::Register(instance, this);
}

void Popup_Ingame::Start() {
    SetTextLevel();
    SetTextCoin();
}

void Popup_Ingame::SetTextLevel() {
    platform::Text* text = txt_Level.Get();
    if (!text) return;
    text->text = TextCase::ToUpper(platform::Localization::Shared().Translate("LEVEL")) + " " +
                 std::to_string(VariableSystem::currentLevel());
}

void Popup_Ingame::SetTextCoin() {
    platform::Text* text = txt_value_Coin.Get();
    if (!text) return;
    std::string stored = VariableSystem::currentCoin();
    auto coins = VariableSystem::ParseCoin(stored);
    text->text = coins ? Formatting_Number::prettyCurrency(*coins) : stored;
}

void Popup_Ingame::textRun(uint64_t index, uint64_t coin) {
    StartCoroutine(DelayTextCoin(index, coin));
}

platform::Coroutine Popup_Ingame::DelayTextCoin(uint64_t step, uint64_t total) {
    // A list keeps this iterator valid while other count-ups insert and erase their own entries.
    auto left = pending_.insert(pending_.end(), total);
    co_await platform::WaitForSeconds{kCountStepSeconds};
    // The last step takes the whole remainder, so division loses no coins: 100 with a step of 33
    // pays 33, 33 and 34, and 2 with a step of 0 pays 0, 0 and 2.
    for (int i = 0; i < 3; ++i) {
        // A step never adds more than is left, whatever the caller passed.
        uint64_t part = i < 2 ? std::min(step, *left) : *left;
        *left -= part;
        VariableSystem::AddCoins(part);
        CountTxt += static_cast<float>(part);
        SetTextCoin();
        co_await platform::WaitForSeconds{kCountStepSeconds};
    }
    pending_.erase(left);
    CountTxt = 0.0f;
    SetTextCoin();
}

void Popup_Ingame::OnDisable() {
    if (pending_.empty()) return;
    // An entry is reduced at each step, so only the unpaid rest is added: a reward of 100 hidden
    // after its first 33 still gets 67.
    for (uint64_t coins : pending_) VariableSystem::AddCoins(coins);
    pending_.clear();
    CountTxt = 0.0f;
    SetTextCoin();
}

void Popup_Ingame::SetTargetMrec() {
    if (imgRound && TargetPosMrec) UiPlacement::MoveTo(*imgRound, *TargetPosMrec);
}

void Popup_Ingame::SetTargetNoMrec() {
    if (imgRound && TargetPosNoMrec) UiPlacement::MoveTo(*imgRound, *TargetPosNoMrec);
}

}  // namespace Quarrytide::Ui_Manager
