#pragma once
// Reads the cheap facts about the real machine that Device starts from (and returns to on Reset).
#include <string>

#include "platform/device/NetworkReachability.h"
#include "platform/device/SystemLanguage.h"

namespace platform {

struct DeviceFacts {
    SystemLanguage language = SystemLanguage::Unknown;  // $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG
    std::string region = "US";                          // region part of that locale, upper case
    std::string timeZoneName = "UTC";                   // standard abbreviation of the local zone
    int systemMemoryMB = 4096;                          // physical memory
    int screenWidth = 720;                              // the portrait reference screen
    int screenHeight = 1280;
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;  // not probed
    std::string applicationIdentifier = "com.quarrytide.game";
    std::string applicationVersion = "1.0.0";
    int qualityLevel = 1;  // 1 high, 0 low
    int targetFrameRate = 60;
    std::string uniqueIdentifier;  // 32 hex chars derived from the machine id (not the id itself)
};

DeviceFacts ProbeDevice();

}  // namespace platform
