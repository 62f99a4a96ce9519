#pragma once
// How the simulated ad networks behave, read from settings under "ads.sim.":
//
//   ads.sim.<field>            every format (a preset: fill = 0.5 makes every format fill half the time)
//   ads.sim.<format>.<field>   one format, over the line above
//
// formats: interstitial, rewarded, banner, mrec, app_open, backup_app_open_1..3, backup_inter_1..3
// fields:
//   fill           always | never | a probability 0..1 of a load filling       (always)
//   latency        real seconds a load takes                                  (0.5)
//   error_code     the load failure's code: NoFill, NetworkError, ...         (NoFill)
//   error_message  the load failure's text                                    ("No fill")
//   display_fail   always | never | a probability of a show failing            (never)
//   length         real seconds on screen before it may be closed             (5; rewarded 10)
//   reward         rewarded only: grant (close offered once earned) | early (close offered at once;
//                  the reward still comes to whoever waits) | refuse (plays out, never grants)
//   revenue        US dollars per impression                                  (per format)
//   network        network name in the revenue reports                        ("SimNetwork")
// and besides:
//   ads.sim.init_latency       real seconds the mediation SDK takes to initialise   (0.2)
//   ads.sim.auto_close         seconds after the close control appears until the ad closes by
//                              itself; negative waits for a tap                     (-1)
//   ads.sim.backup.init        ok | fail                                            (ok)
//   ads.sim.consent.required   true | false: the consent form comes up              (false)
//   ads.sim.consent.form       accept | dismiss | error                             (accept)
//   ads.sim.consent.update     ok | error                                           (ok)
//   ads.sim.review.request, ads.sim.review.launch   ok | error                      (ok)
// A key under "ads.sim." that names nothing here, or a value that does not parse, is an error
// naming the key; the default holds for it.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AdMediationSdk.h"

namespace platform::sdk {

enum class SimFormat {
    Interstitial,
    Rewarded,
    Banner,
    MRec,
    AppOpen,
    BackupAppOpen1,
    BackupAppOpen2,
    BackupAppOpen3,
    BackupInter1,
    BackupInter2,
    BackupInter3,
};
inline constexpr int kSimFormatCount = 11;
// "interstitial", "backup_inter_2", ...
const char* SettingName(SimFormat f);
// "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"
const char* AdFormatName(SimFormat f);

// A chance: always (1), never (0) or in between.
struct Chance {
    float p = 1;
    // Draws from the game's one random source only when the answer is not certain, so the
    // default "always" leaves the game's own draws untouched.
    bool Roll() const;
};

struct FormatBehaviour {
    Chance fill{1};
    double latency = 0.5;
    AdErrorCode errorCode = AdErrorCode::NoFill;
    std::string errorMessage = "No fill";
    Chance displayFail{0};
    double length = 5;
    bool rewardEarly = false;
    bool rewardRefused = false;
    double revenue = 0.01;
    std::string network = "SimNetwork";
};

enum class ConsentFormAnswer { Accept, Dismiss, Error };

struct SimSettings {
    std::array<FormatBehaviour, kSimFormatCount> formats{};
    double initLatency = 0.2;
    double autoClose = -1;
    bool backupInitFails = false;
    bool consentRequired = false;
    ConsentFormAnswer consentForm = ConsentFormAnswer::Accept;
    bool consentUpdateFails = false;
    bool reviewRequestFails = false;
    bool reviewLaunchFails = false;
    // One line per bad key or value.
    std::vector<std::string> errors;

    FormatBehaviour& of(SimFormat f) { return formats[static_cast<size_t>(f)]; }
    const FormatBehaviour& of(SimFormat f) const { return formats[static_cast<size_t>(f)]; }
};

// A key this reader understands ("ads.sim.fill", "ads.sim.rewarded.reward", ...).
bool IsSimSettingKey(std::string_view key);

// Looks a key up; empty when unset.
using SettingLookup = std::function<std::optional<std::string>(std::string_view key)>;

// `keys` are the names set anywhere (checked for unknown ones); `lookup` gives their values.
SimSettings ReadSimSettings(const std::vector<std::string>& keys, const SettingLookup& lookup);
// The same from the shared settings, their defaults file and the QT_ADS_SIM_* variables; logs
// every error.
SimSettings ReadSimSettings();

}  // namespace platform::sdk
