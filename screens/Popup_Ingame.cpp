// Minimal: the owning area completes this.
#include "screens/Popup_Ingame.h"

#include <algorithm>
#include <string>

namespace Quarrytide::Ui_Manager {

void Popup_Ingame::SetTextCoin() {
    if (!txt_value_Coin) return;
    std::string text = VariableSystem::currentCoin();
    if (auto coins = VariableSystem::ParseCoin(text)) text = std::to_string(*coins);
    txt_value_Coin->text = text;
}

void Popup_Ingame::textRun(uint64_t index, uint64_t coin) {
    StartCoroutine(DelayTextCoin(index, coin));
}

platform::Coroutine Popup_Ingame::DelayTextCoin(uint64_t step, uint64_t total) {
    co_await platform::WaitForSeconds{0.5f};
    // A step never adds more than is left, whatever the caller passed.
    uint64_t left = total;
    for (int i = 0; i < 3; ++i) {
        uint64_t part = i < 2 ? std::min(step, left) : left;
        left -= part;
        VariableSystem::AddCoins(part);
        CountTxt += static_cast<float>(part);
        SetTextCoin();
        co_await platform::WaitForSeconds{0.5f};
    }
    CountTxt = 0.0f;
    SetTextCoin();
}

}  // namespace Quarrytide::Ui_Manager
