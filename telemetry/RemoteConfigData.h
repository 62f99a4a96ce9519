#pragma once
// The remote configuration record: thresholds of ads, rating and cross-promotion that the maker's
// configuration service can change without a new build. Member names are those of the JSON document
// the service sends and of the copy kept in the preference store.
//
// Readers take the record held by RemoteConfigManager::Config() and read it again whenever
// NetManager::OnCallback is raised.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ZRNetWork {

struct DataRemote {
    int Rate_indexShow = 6;
    int Rate_levelStartShow = 2;
    bool Push_Adr_isOpenShow = false;
    std::string Push_Adr_linkGame;
    std::string Push_Adr_linkIcon;
    std::string Push_Adr_nameGame;
    bool Push_Ios_isOpenShow = false;
    std::string Push_Ios_linkGame;
    std::string Push_Ios_linkIcon;
    std::string Push_Ios_nameGame;
    int Push_indexShow = 20;
    int Push_levelStartShow = 15;
    int Ads_TimeAutoShow = 0;  // seconds; above 0 switches the interstitial pacing to timer mode
    int Ads_LevelStartAds = 1;
    int Ads_IndexShowAds = 1;
    float version_Adr = 0.4f;
    float version_IOS = 0.1f;
    bool showAOAremote = false;
    float RefreshRateNativeAd = 10;

    bool operator==(const DataRemote&) const = default;
};

struct RemoteConfigData {
    std::string code;
    std::string msg;
    DataRemote data;

    bool operator==(const RemoteConfigData&) const = default;

    // Compact JSON, members in declaration order.
    std::string ToJson() const;
};

struct RemoteConfigParse {
    bool ok = false;                   // the text was a JSON object; `record` is usable
    RemoteConfigData record;           // members that were missing or of the wrong type hold their defaults
    std::string error;                 // why the text was refused, when !ok
    std::vector<std::string> ignored;  // "data.Rate_indexShow: expected an integer, got string"
};

// Reads a record the way the game trusts it: a document that is not a JSON object is refused as a
// whole; inside it, a member of the wrong type (or an integer out of range) keeps its default and is
// listed in `ignored`. Unknown members are skipped silently, as the service may add new ones.
RemoteConfigParse ParseRemoteConfig(std::string_view text);

// The same for a document already parsed, whose members overwrite those of `base`.
RemoteConfigParse DecodeRemoteConfig(const nlohmann::ordered_json& doc, RemoteConfigData base = {});
// The record as a JSON object, members in declaration order.
nlohmann::ordered_json EncodeRemoteConfig(const RemoteConfigData& record);

}  // namespace ZRNetWork
