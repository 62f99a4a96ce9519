#include "platform/sdk/sim/SimSettings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/log/Debug.h"
#include "platform/random/Random.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/settings/Settings.h"

extern char** environ;

namespace platform::sdk {
namespace {

constexpr std::string_view kPrefix = "ads.sim.";
// Read besides the ads.sim. keys: the quick stand-in (see SX_Interface).
constexpr std::string_view kStandInReward = "ads.stand_in.reward";
constexpr std::string_view kStandInSeconds = "ads.stand_in.reward_seconds";

// Indexed by SimFormat's value, so the order must match the enum: BackupInter1 is 8 and finds
// "backup_inter_1". A new format needs its place in both and a larger kSimFormatCount.
constexpr std::array<const char*, kSimFormatCount> kFormatNames{
    "interstitial",
    "rewarded",
    "banner",
    "mrec",
    "app_open",
    "backup_app_open_1",
    "backup_app_open_2",
    "backup_app_open_3",
    "backup_inter_1",
    "backup_inter_2",
    "backup_inter_3",
};

constexpr std::array<const char*, 9> kFields{"fill",          "latency",      "error_code",
                                             "error_message", "display_fail", "length",
                                             "reward",        "revenue",      "network"};

// The empty last entry names no setting; loops over this table test *g to step over it, so the
// bare prefix "ads.sim." stays an unknown key.
constexpr std::array<const char*, 9> kGlobals{"init_latency",     "auto_close",    "backup.init",
                                              "consent.required", "consent.form",  "consent.update",
                                              "review.request",   "review.launch", ""};

// Fields not set here keep FormatBehaviour's own initialisers: a rewarded ad changes length to 10
// and revenue to 0.02 but keeps latency 0.5. The default branch takes the six backup formats.
FormatBehaviour DefaultsFor(SimFormat f) {
    FormatBehaviour b;
    switch (f) {
        case SimFormat::Rewarded:
            b.length = 10;
            b.revenue = 0.02;
            break;
        case SimFormat::Banner:
            b.revenue = 0.0005;
            break;
        case SimFormat::MRec:
            b.revenue = 0.001;
            break;
        case SimFormat::AppOpen:
            b.revenue = 0.008;
            break;
        case SimFormat::Interstitial:
            b.revenue = 0.01;
            break;
        default:  // the backup network pays a little less
            b.revenue = 0.006;
            b.network = "SimBackup";
            break;
    }
    return b;
}

std::string Trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

// from_chars ignores the locale and takes neither leading spaces nor '+'. The whole text must be
// used up, so "0.5s" fails, and isfinite drops the "inf" and "nan" that from_chars accepts. out
// may be written even when the result is false ("0.5s" leaves 0.5), so callers parse into a local
// and copy it only on success.
bool ParseDouble(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseChance(const std::string& text, Chance& out) {
    if (text == "always") {
        out.p = 1;
        return true;
    }
    if (text == "never") {
        out.p = 0;
        return true;
    }
    double p = 0;
    if (!ParseDouble(text, p) || p < 0 || p > 1) return false;
    out.p = static_cast<float>(p);
    return true;
}

bool ParseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return out = true, true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return out = false, true;
    return false;
}

// One value of a format's field; false when it does not parse.
bool ApplyField(FormatBehaviour& b, std::string_view field, const std::string& v) {
    double d = 0;
    if (field == "fill") return ParseChance(v, b.fill);
    if (field == "display_fail") return ParseChance(v, b.displayFail);
    // The range test stands before the assignment in the && chain, so "-1" returns false with
    // latency unchanged. The trailing true keeps an accepted value of 0 from reading as a failure.
    if (field == "latency") return ParseDouble(v, d) && d >= 0 && (b.latency = d, true);
    if (field == "length") return ParseDouble(v, d) && d >= 0 && (b.length = d, true);
    if (field == "revenue") return ParseDouble(v, d) && d >= 0 && (b.revenue = d, true);
    if (field == "error_code") return ParseAdErrorCode(v, b.errorCode);
    if (field == "error_message") return b.errorMessage = v, true;
    if (field == "network") return !v.empty() && (b.network = v, true);
    if (field == "reward") {
        if (v != "grant" && v != "early" && v != "refuse") return false;
        // Both flags are written each time, so a later "grant" for one format clears an "early"
        // set for every format.
        b.rewardEarly = v == "early";
        b.rewardRefused = v == "refuse";
        return true;
    }
    return false;
}

bool ApplyGlobal(SimSettings& s, std::string_view name, const std::string& v) {
    double d = 0;
    if (name == "init_latency") return ParseDouble(v, d) && d >= 0 && (s.initLatency = d, true);
    if (name == "auto_close") return ParseDouble(v, d) && (s.autoClose = d, true);
    // Accepts "ok" or the setting's one bad word, which is "fail" for backup.init and "error" for
    // the other three; other text leaves the flag as it was.
    auto okOrError = [&](bool& fails, std::string_view bad) {
        if (v != "ok" && v != bad) return false;
        fails = v == bad;
        return true;
    };
    if (name == "backup.init") return okOrError(s.backupInitFails, "fail");
    if (name == "consent.update") return okOrError(s.consentUpdateFails, "error");
    if (name == "review.request") return okOrError(s.reviewRequestFails, "error");
    if (name == "review.launch") return okOrError(s.reviewLaunchFails, "error");
    if (name == "consent.required") return ParseBool(v, s.consentRequired);
    if (name == "consent.form") {
        if (v == "accept")
            s.consentForm = ConsentFormAnswer::Accept;
        else if (v == "dismiss")
            s.consentForm = ConsentFormAnswer::Dismiss;
        else if (v == "error")
            s.consentForm = ConsentFormAnswer::Error;
        else
            return false;
        return true;
    }
    return false;
}

bool IsField(std::string_view name) {
    for (const char* f : kFields)
        if (name == f) return true;
    return false;
}

int FormatIndex(std::string_view name) {
    for (int i = 0; i < kSimFormatCount; ++i)
        if (name == kFormatNames[i]) return i;
    return -1;
}

bool IsGlobal(std::string_view name) {
    for (const char* g : kGlobals)
        if (*g && name == g) return true;
    return false;
}

// Every key this file understands.
std::vector<std::string> KnownKeys() {
    std::vector<std::string> keys;
    for (const char* f : kFields) keys.push_back(std::string(kPrefix) + f);
    for (const char* fmt : kFormatNames)
        for (const char* f : kFields) keys.push_back(std::string(kPrefix) + fmt + "." + f);
    for (const char* g : kGlobals)
        if (*g) keys.push_back(std::string(kPrefix) + g);
    return keys;
}

}  // namespace

const char* SettingName(SimFormat f) {
    return kFormatNames[static_cast<size_t>(f)];
}

const char* AdFormatName(SimFormat f) {
    // The backup app-open formats share APPOPEN with the main one, and the default branch gives
    // the three backup interstitials INTER, so this name does not tell main and backup apart.
    switch (f) {
        case SimFormat::Interstitial:
            return "INTER";
        case SimFormat::Rewarded:
            return "REWARDED";
        case SimFormat::Banner:
            return "BANNER";
        case SimFormat::MRec:
            return "MREC";
        case SimFormat::AppOpen:
            return "APPOPEN";
        case SimFormat::BackupAppOpen1:
        case SimFormat::BackupAppOpen2:
        case SimFormat::BackupAppOpen3:
            return "APPOPEN";
        default:
            return "INTER";
    }
}

bool IsSimSettingKey(std::string_view key) {
    for (const std::string& k : KnownKeys())
        if (k == key) return true;
    return false;
}

bool Chance::Roll() const {
    if (p >= 1) return true;
    if (p <= 0) return false;
    return Random::Value() < p;
}

namespace {

// The quick local stand-in some tests and tools want: only rewarded ads, answering at once.
void ApplyStandIn(SimSettings& s, const SettingLookup& lookup) {
    auto mode = lookup(kStandInReward);
    if (!mode) return;
    const std::string m = Trim(*mode);
    if (m != "grant" && m != "refuse" && m != "none") {
        s.errors.push_back("Ad simulator setting " + std::string(kStandInReward) + " = \"" + m +
                           "\" is not grant, refuse or none");
        return;
    }
    // Only rewarded ads are to load, so every format is emptied first and the rewarded one filled
    // again below; the order matters.
    for (auto& b : s.formats) {
        b.fill.p = 0;
        b.latency = 0;
    }
    s.initLatency = 0;
    s.autoClose = 0;
    FormatBehaviour& rewarded = s.of(SimFormat::Rewarded);
    // "none" still loads, so a later "grant" finds an ad; it is the show that fails.
    rewarded.fill.p = 1;
    rewarded.displayFail.p = m == "none" ? 1.0f : 0.0f;
    rewarded.rewardRefused = m == "refuse";
    rewarded.length = 0.5;
    double seconds = 0;
    // A missing, unreadable or negative value leaves the length at 0.5.
    if (auto v = lookup(kStandInSeconds); v && ParseDouble(Trim(*v), seconds) && seconds >= 0)
        rewarded.length = seconds;
}

}  // namespace

SimSettings ReadSimSettings(const std::vector<std::string>& keys, const SettingLookup& lookup) {
    SimSettings s;
    for (int i = 0; i < kSimFormatCount; ++i) s.formats[i] = DefaultsFor(static_cast<SimFormat>(i));
    ApplyStandIn(s, lookup);
    auto bad = [&](const std::string& key, const std::string& value) {
        s.errors.push_back("Ad simulator setting " + key + " = \"" + value +
                           "\" does not parse; default kept");
    };
    // Every-format values first, so a format's own line wins over them.
    std::vector<std::pair<std::string, std::string>> perFormat;
    for (const std::string& key : keys) {
        if (key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        std::string_view name = std::string_view(key).substr(kPrefix.size());
        auto value = lookup(key);
        if (!value) continue;
        std::string v = Trim(*value);
        if (IsField(name)) {
            bool ok = true;
            // ApplyField stands before && ok so that it runs for each format even after a failure;
            // the single flag yields one error line instead of eleven.
            for (auto& b : s.formats) ok = ApplyField(b, name, v) && ok;
            if (!ok) bad(key, v);
        } else if (IsGlobal(name)) {
            if (!ApplyGlobal(s, name, v)) bad(key, v);
        } else if (size_t dot = name.rfind('.'); dot != std::string_view::npos &&
                                                 FormatIndex(name.substr(0, dot)) >= 0 &&
                                                 IsField(name.substr(dot + 1))) {
            // Format names and fields hold no dot, so the last dot splits the name:
            // "backup_inter_2.fill" gives format 9 and field "fill".
            perFormat.emplace_back(key, v);
        } else {
            s.errors.push_back("Unknown ad simulator setting: " + key);
        }
    }
    // With fill = 0.5 and rewarded.fill = always, listed in either order, rewarded ends at 1 and
    // the other ten at 0.5.
    for (const auto& [key, v] : perFormat) {
        std::string_view name = std::string_view(key).substr(kPrefix.size());
        size_t dot = name.rfind('.');
        FormatBehaviour& b = s.formats[FormatIndex(name.substr(0, dot))];
        if (!ApplyField(b, name.substr(dot + 1), v)) bad(key, v);
    }
    return s;
}

SimSettings ReadSimSettings() {
    std::vector<std::string> keys = SdkSettings::Keys();
    std::set<std::string> listed(keys.begin(), keys.end());
    std::vector<std::string> unknownEnv;
    // Variables name keys only loosely ('.' and '_' look alike), so match them against the keys
    // this reader knows.
    const std::string envPrefix = Settings::EnvName(kPrefix);
    std::vector<std::string> known = KnownKeys();
    for (char** e = environ; e && *e; ++e) {
        std::string_view var(*e);
        var = var.substr(0, var.find('='));
        if (var.compare(0, envPrefix.size(), envPrefix) != 0) continue;
        bool matched = false;
        for (const std::string& k : known)
            if (Settings::EnvName(k) == var) {
                // insert reports false for a key already listed, so a key set both in the settings
                // and in the environment is read once.
                if (listed.insert(k).second) keys.push_back(k);
                matched = true;
                break;
            }
        if (!matched) unknownEnv.emplace_back(var);
    }
    SimSettings s = ReadSimSettings(keys, [](std::string_view key) { return SdkSettings::Find(key); });
    // Added after the read because ReadSimSettings returns a fresh errors list; the message
    // carries the variable's name but not its value.
    for (const std::string& var : unknownEnv) s.errors.push_back("Unknown ad simulator setting: " + var);
    for (const std::string& e : s.errors) Debug::LogError(e);
    return s;
}

}  // namespace platform::sdk
