// The settings file: parsed or refused naming the source and line; every value accepted reads
// back through the typed getters without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/log/Debug.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool muted = (platform::Debug::SetEchoToStderr(false), true);
    (void)muted;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::SettingsMap parsed;
    std::string error;
    if (!platform::ParseSettings(text, "settings.cfg", parsed, error)) {
        if (error.rfind("settings.cfg:", 0) != 0) std::abort();
        return 0;
    }
    platform::Settings settings;
    settings.SetUseEnvironment(false);
    if (!settings.LoadFromString(text, "settings.cfg")) std::abort();
    for (const auto& [key, value] : parsed) {
        if (!platform::IsValidSettingsKey(key) || settings.Get(key) != value) std::abort();
        settings.GetInt(key);
        settings.GetDouble(key);
        settings.GetBool(key);
        settings.Displayed(key);
    }
    return 0;
}
