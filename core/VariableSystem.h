#pragma once
// The player's progress record: every value the game keeps between runs, one preference key each.
// Nothing is cached: each read and write goes to the store, so what one area writes every other
// area sees at once. Each property is a read-through handle used like this:
//
//   int level = VariableSystem::currentLevel();   // read
//   VariableSystem::currentLevel(level + 1);      // write
//   VariableSystem::CoinWinreward += 400;         // read, add, write
//
// Booleans go through CustomPlayerPrefs (1 true, 0 false); ints, floats and strings go to the
// store directly. No write asks for an immediate flush.
//
// An int may carry the range its value lives in: a stored value outside it (a damaged or edited
// store) reads as the nearest bound, with a warning, and writes are kept inside it. Adding to or
// taking from an int stops at its bounds instead of wrapping around.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/prefs/PlayerPrefs.h"

namespace prefvalue_detail {
// Booleans take CustomPlayerPrefs' encoding; out of line so this header stays light.
bool GetBool(std::string_view key, bool defaultValue);
void SetBool(std::string_view key, bool value);
// The stored int moved into lo..hi; one warning per key and value when it had to move.
int GetIntInRange(std::string_view key, int defaultValue, int lo, int hi);
}  // namespace prefvalue_detail

// The values an int preference may hold.
struct PrefRange {
    int lo = std::numeric_limits<int>::min();
    int hi = std::numeric_limits<int>::max();
};
inline constexpr PrefRange kCountRange{0};   // counters and amounts: never negative
inline constexpr PrefRange kNumberRange{1};  // level numbers and the like: 1 and up

// One key of the store with its kind and default. Copies are cheap and read through as well.
template <class T>
class PrefValue {
  public:
    // Strings take and keep their default as a view of a literal.
    using Stored = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;
    using Filter = Stored (*)(Stored);

    constexpr PrefValue(const char* key, Stored defaultValue, Filter onWrite = nullptr)
        : key_(key), default_(defaultValue), onWrite_(onWrite) {}
    constexpr PrefValue(const char* key, Stored defaultValue, PrefRange range,
                        Filter onWrite = nullptr) requires std::is_same_v<T, int>
        : key_(key), default_(defaultValue), onWrite_(onWrite), range_(range) {}

    T operator()() const {
        if constexpr (std::is_same_v<T, bool>)
            return prefvalue_detail::GetBool(key_, default_);
        else if constexpr (std::is_same_v<T, int>)
            return prefvalue_detail::GetIntInRange(key_, default_, range_.lo, range_.hi);
        else if constexpr (std::is_same_v<T, float>)
            return platform::PlayerPrefs::GetFloat(key_, default_);
        else
            return platform::PlayerPrefs::GetString(key_, default_);
    }
    void operator()(Stored value) const {
        if (onWrite_) value = onWrite_(value);
        if constexpr (std::is_same_v<T, bool>)
            prefvalue_detail::SetBool(key_, value);
        else if constexpr (std::is_same_v<T, int>)
            platform::PlayerPrefs::SetInt(key_, std::clamp(value, range_.lo, range_.hi));
        else if constexpr (std::is_same_v<T, float>)
            platform::PlayerPrefs::SetFloat(key_, value);
        else
            platform::PlayerPrefs::SetString(key_, value);
    }
    operator T() const { return (*this)(); }
    const PrefValue& operator=(Stored value) const {
        (*this)(value);
        return *this;
    }
    const PrefValue& operator+=(Stored delta) const
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if constexpr (std::is_same_v<T, int>)
            (*this)(static_cast<int>(std::clamp<int64_t>(int64_t{(*this)()} + delta, range_.lo, range_.hi)));
        else
            (*this)((*this)() + delta);
        return *this;
    }
    const PrefValue& operator-=(Stored delta) const
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if constexpr (std::is_same_v<T, int>)
            (*this)(static_cast<int>(std::clamp<int64_t>(int64_t{(*this)()} - delta, range_.lo, range_.hi)));
        else
            (*this)((*this)() - delta);
        return *this;
    }

    constexpr std::string_view key() const { return key_; }
    constexpr Stored defaultValue() const { return default_; }
    constexpr PrefRange range() const { return range_; }

  private:
    const char* key_;
    Stored default_;
    Filter onWrite_;
    PrefRange range_{};
};

class VariableSystem {
  public:
    static constexpr std::string_view kEmptyGrid =
        "null null null null null null null null null null null null null null null null null null null "
        "null ";

    static constexpr PrefValue<int> currentLevel{"currentLevel", 1, kNumberRange};
    // Unsigned 64-bit decimal text; change it through PlusCoin / MinusCoin.
    static constexpr PrefValue<std::string> currentCoin{"currentCoin", "0"};
    static constexpr PrefValue<int> CoinWinreward{"CoinWinreward", 600, kCountRange};
    static constexpr PrefValue<int> valueCoinExtra{"valueCoinExtra", 0, kCountRange};
    static constexpr PrefValue<int> index_Buy_Melee{"index_Buy_Melee", 200, kCountRange};
    static constexpr PrefValue<int> index_Buy_Range{"index_Buy_Range", 200, kCountRange};
    static constexpr PrefValue<int> MeleeCharRemain{"MeleeCharRemain", 1, kCountRange};
    static constexpr PrefValue<int> RangeCharRemain{"RangeCharRemain", 0, kCountRange};
    static constexpr PrefValue<int> Index_Lose{"Index_Lose", 0, kCountRange};
    static constexpr PrefValue<std::string> friendlyGridCharaterString{"friendlygridcharaterstring",
                                                                       kEmptyGrid};
    static constexpr PrefValue<int> currentTutorialStage{"current_tutorial_stage", 0};
    static constexpr PrefValue<bool> isFirstStartMerge{"isFirstStartMerge", false};
    static constexpr PrefValue<bool> isCheckFirstNewhero{"isCheckFirstNewhero", false};
    static constexpr PrefValue<bool> isFirstCollecNewhero{"isFirstCollecNewhero", false};
    static constexpr PrefValue<int> IndexLevelHelp{"IndexLevelHelp", 1};
    static constexpr PrefValue<bool> isMusic{"isMusic", true};
    static constexpr PrefValue<bool> isVibration{"isVibration", true};
    // True switches banner, MREC, interstitial and app-open ads off.
    static constexpr PrefValue<bool> isShowAds{"isShowAds", false};
    static constexpr PrefValue<int> CountMatchShowAds{"CountMatchShowAds", 0, kCountRange};
    static constexpr PrefValue<bool> isRewardFirstAds{"isRewardFirstAds", false};
    static constexpr PrefValue<bool> isRate{"isRate", false};
    static constexpr PrefValue<bool> isshowrate{"isshowrate", false};
    static constexpr PrefValue<int> index_rate{"index_rate", 0};
    static constexpr PrefValue<bool> _isShowFirst{"_isShowFirst", false};
    static constexpr PrefValue<int> CountMatchShowPushs{"CountMatchShowPushs", 0, kCountRange};
    // The calendar has seven days: writing 8 or more starts it over at 1.
    static constexpr PrefValue<int> DayInDailyGift{"DayInDailyGift", 1,
                                                   [](int day) { return day >= 8 ? 1 : day; }};
    static constexpr PrefValue<bool> isCheckClaimDaily{"isCheckClaimDaily", false};
    static constexpr PrefValue<bool> isFirstOpenDaily{"isFirstOpenDaily", false};
    static constexpr PrefValue<bool> isCheckIfTimePassMidnight{"isCheckIfTimePassMidnight", false};
    // Local date and time as DateTime::ToIsoString writes it; empty before the first check.
    static constexpr PrefValue<std::string> LastTimeLogin{"LastTimeLogin", ""};
    static constexpr PrefValue<float> keyOnlineRewardIndex{"keyOnlineRewardIndex", 0.0f};
    static constexpr PrefValue<float> keyTimerOnlineReward{"keyTimerOnlineReward", 0.0f};
    static constexpr PrefValue<bool> isDoneRunTime{"isDoneRunTime", false};
    static constexpr PrefValue<int> index_Key{"index_Key", 0};

    // Credits `coin` through the in-game display's count-up: coin / 3 after 0.5 s and after 1 s,
    // the rest after 1.5 s. Without a running display the coins are credited at once.
    static void PlusCoin(uint64_t coin);
    // Takes `coin` off the balance and refreshes the coin text. Callers check the balance first;
    // an amount above it is refused (logged) rather than wrapping around.
    static void MinusCoin(uint64_t coin);

    // The balance, or empty (with an error logged) when the stored text is not an unsigned 64-bit
    // decimal number. Every coin operation leaves such a text alone and does nothing.
    static std::optional<uint64_t> CoinBalance();
    // Adds to the stored balance (saturating); false when the balance text is bad.
    static bool AddCoins(uint64_t coin);
    static std::optional<uint64_t> ParseCoin(std::string_view text);
};

// Keys other areas keep in the same store without going through VariableSystem, so that every
// area spells them the same way. The prefixed ones are followed by an id or an ad-kind name.
class StoreKeys {
  public:
    static constexpr PrefValue<float> CountTxt{"CountTxt", 0.0f};
    // Graphics quality: 1 high, 0 low.
    static constexpr PrefValue<int> QualityLevel{"QualityLevel", 1};
    static constexpr PrefValue<int> keyIsOpenPushLog{"keyIsOpenPushLog", 1};
    static constexpr PrefValue<int> ShowInterCount{"ShowInterCount", 0, kCountRange};
    static constexpr PrefValue<int> ShowRVCount{"ShowRVCount", 0, kCountRange};
    static constexpr PrefValue<int> SessionStartCount{"SessionStartCount", 0, kCountRange};
    // Absent until the first remote configuration arrives.
    static constexpr PrefValue<std::string> sc_remote_config{"sc_remote_config", ""};

    static constexpr std::string_view isCheckLock_Melee = "isCheckLock_Melee";
    static constexpr std::string_view isCheckLock_Range = "isCheckLock_Range";
    static constexpr std::string_view revenueAd = "revenueAd";
    static constexpr std::string_view time_login_check_rev = "time_login_check_rev";
    static constexpr std::string_view pushDownloaded_ = "pushDownloaded_";

    static std::string Key(std::string_view prefix, std::string_view suffix) {
        return std::string(prefix) + std::string(suffix);
    }
};
