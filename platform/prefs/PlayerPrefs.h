#pragma once
// PlayerPrefs: the static facade game code calls; every call goes to the current PrefsStore.
// Until Open() is called the current store is an in-memory one (no file), so tests and tools can
// use PlayerPrefs freely without touching the user's data. The front ends call
// Open(DefaultDataDir()) (or OpenDefault()) at start, Tick() every frame, OnPause()/OnQuit().
//
// The auto-flush counts real time, as a player's phone would: a headless run as fast as the CPU
// allows plays many game seconds per real one, and saving each game second would block it on the
// disk. Tests set the clock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/prefs/DataDir.h"
#include "platform/prefs/PrefsStore.h"

namespace platform {

class PlayerPrefs {
  public:
    // Flushes the current store, then opens `dir` (created if missing) as the new current store.
    static PrefsStore& Open(const std::filesystem::path& dir);
    static PrefsStore& OpenDefault() { return Open(DefaultDataDir()); }
    // Flushes the current store and goes back to a fresh in-memory one.
    static void Close();
    static PrefsStore& Current();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Current().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static void SetFloatUntilNextSave(std::string_view key, float value) {
        Current().SetFloatUntilNextSave(key, value);
    }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Save() { return Current().Save(); }

    // Seconds of real time, only ever growing; SetClock(nullptr) goes back to the steady clock.
    using Clock = std::function<double()>;
    static void SetClock(Clock clock);
    static double Now();
    // Once a frame: the current store's auto-flush on Now().
    static void Tick() { Current().Tick(Now()); }
    static void Tick(double unscaledNow) { Current().Tick(unscaledNow); }
    static void OnPause() { Current().OnPause(); }
    static void OnQuit() { Current().OnQuit(); }
};

}  // namespace platform
