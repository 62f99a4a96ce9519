/*
 * Turns game events into telemetry messages and keeps a failed report from reaching the game. Enum
 * values become fixed text through Name, and each Log method wraps the construction of its message
 * in a lambda. Report runs that lambda and sends the result.
 */
#include "telemetry/LogManager.h"

#include <exception>

#include "platform/locale/AsciiCase.h"
#include "platform/log/Debug.h"
#include "telemetry/CSMessage.h"

const char* LogManager::Name(LevelDifficulty d) {
    switch (d) {
        case LevelDifficulty::Easy:
            return "easy";
        case LevelDifficulty::Normal:
            return "normal";
        case LevelDifficulty::Hard:
            return "hard";
        case LevelDifficulty::Hell:
            return "hell";
        case LevelDifficulty::God:
            return "god";
    }
    // Reached only by a value that matches no enumerator, such as a cast from 7; it goes out as
    // "easy".
    return "easy";
}

const char* LogManager::Name(PassLevelStatus s) {
    switch (s) {
        case PassLevelStatus::Fail:
            return "fail";
        case PassLevelStatus::Pass:
            return "pass";
        case PassLevelStatus::FailAfterPassed:
            return "failafterpassed";
        case PassLevelStatus::Repass:
            return "repass";
    }
    return "fail";
}

const char* LogManager::Name(AdsType t) {
    // Every value other than Interstitial, even one out of range, goes out as RewardedVideo.
    return t == AdsType::Interstitial ? "Interstitial" : "RewardedVideo";
}

const char* LogManager::Name(FlowType f) {
    return f == FlowType::sink ? "sink" : "source";
}

namespace {

// A report must never break the moment that sends it.
template <class Build>
void Report(const char* what, Build&& build) {
    // Building happens inside the try as well, so an exception from a message's constructor is
    // logged just like one from Send.
    try {
        build().Send(false);
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string(what) + " report not sent: " + e.what());
    }
}

}  // namespace

void LogManager::LogLevel(int level, LevelDifficulty difficulty, int duration, PassLevelStatus status,
                          const std::string& where) {
    // Capturing by reference works because Report runs the lambda before it returns; a deferred
    // call would need copies.
    Report("Level",
           [&] { return ZRNetWork::CSLevelLog(level, Name(difficulty), duration, Name(status), where); });
}

void LogManager::LogAds(AdsType type, const std::string& adWhere, int level) {
    Report("Ad", [&] { return ZRNetWork::CSAdLog("", Name(type), "", "", "", adWhere, level); });
}

void LogManager::LogResource(FlowType flowType, const std::string& itemType, const std::string& currency,
                             int amount, int level) {
    Report("Resource", [&] {
        // Only the item type is lowered: "Coin" goes out as "coin", while the currency keeps its
        // case.
        return ZRNetWork::CSResourceLog(Name(flowType), platform::AsciiLowerCopy(itemType), "", currency,
                                        amount, level);
    });
}
