/*
 * Reads preferences within their range and moves the coin balance, which lives in the store as
 * decimal text and is parsed afresh for each operation. Adding and taking coins both start from
 * CoinBalance, so unreadable text stops them before anything is written. PlusCoin hands the amount
 * to an active HUD or else credits it through AddCoins, while MinusCoin writes the new balance
 * itself.
 */
#include "core/VariableSystem.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/CustomPlayerPrefs.h"
#include "platform/log/Debug.h"
#include "screens/Popup_Ingame.h"

bool prefvalue_detail::GetBool(std::string_view key, bool defaultValue) {
    return CustomPlayerPrefs::GetBool(key, defaultValue);
}

void prefvalue_detail::SetBool(std::string_view key, bool value) {
    CustomPlayerPrefs::SetBool(key, value);
}

// Needs lo <= hi, as std::clamp does. Only the returned value is moved: a stored -5 with range
// 0..10 reads as 0 while the store keeps -5 until the next write.
int prefvalue_detail::GetIntInRange(std::string_view key, int defaultValue, int lo, int hi) {
    const int stored = platform::PlayerPrefs::GetInt(key, defaultValue);
    const int value = std::clamp(stored, lo, hi);
    if (value != stored) {
        static std::string warned;  // the same bad value is read every frame: say it once
        std::string what = std::string(key) + "=" + std::to_string(stored);
        if (what != warned)
            platform::Debug::LogWarning("Preference \"" + std::string(key) + "\" holds " +
                                        std::to_string(stored) + ", outside " + std::to_string(lo) + ".." +
                                        std::to_string(hi) + "; using " + std::to_string(value));
        warned = std::move(what);
    }
    return value;
}

namespace {

void RefreshCoinText() {
    if (Popup_Ingame* hud = Popup_Ingame::instance.Get()) hud->SetTextCoin();
}

}  // namespace

std::optional<uint64_t> VariableSystem::ParseCoin(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: 18446744073709551616, one above the maximum, sets ec and is
    // refused.
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<uint64_t> VariableSystem::CoinBalance() {
    std::string text = currentCoin();
    auto coins = ParseCoin(text);
    if (!coins)
        platform::Debug::LogError("Coin balance \"" + text + "\" is not a number; coins left unchanged");
    return coins;
}

bool VariableSystem::AddCoins(uint64_t coin) {
    auto balance = CoinBalance();
    if (!balance) return false;
    // Saturate: a wrapped balance would wipe the player's coins.
    uint64_t room = std::numeric_limits<uint64_t>::max() - *balance;
    // Comparing with the room left avoids forming a sum that wraps: with room for 10, adding 25
    // credits 10.
    currentCoin(std::to_string(*balance + (coin < room ? coin : room)));
    return true;
}

void VariableSystem::PlusCoin(uint64_t coin) {
    // Checked before the count-up starts, so the HUD never runs for a balance that cannot be
    // credited.
    if (!CoinBalance()) return;
    Popup_Ingame* hud = Popup_Ingame::instance.Get();
    if (hud && hud->isActiveAndEnabled()) {
        hud->textRun(coin / 3, coin);
        return;
    }
    // No display to count up on: credit at once rather than lose the reward.
    AddCoins(coin);
    RefreshCoinText();
}

void VariableSystem::MinusCoin(uint64_t coin) {
    auto balance = CoinBalance();
    if (!balance) return;
    // An equal amount passes and leaves "0".
    if (coin > *balance) {
        platform::Debug::LogError("MinusCoin " + std::to_string(coin) + " is more than the balance " +
                                  std::to_string(*balance) + "; coins left unchanged");
        return;
    }
    currentCoin(std::to_string(*balance - coin));
    RefreshCoinText();
}
