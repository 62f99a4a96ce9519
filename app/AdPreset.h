#pragma once
// The --ads option: how the simulated ad networks behave for this run, as a comma-separated list
// of presets and settings:
//   grant | refuse     a rewarded ad grants its reward / plays out without granting it
//   none               no ad of any kind fills
//   slow               every load takes 5 s (and the SDKs 3 s to start)
//   fill=0.5           every format fills half the time (always, never or a probability)
//   KEY=VALUE          any ad simulator setting without its "ads.sim." prefix:
//                      interstitial.fill=never, rewarded.length=3, consent.required=true, ...
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

using AdSettingList = std::vector<std::pair<std::string, std::string>>;

// The settings the text stands for (full keys), or nothing with `error` naming the bad part.
std::optional<AdSettingList> ParseAdPreset(const std::string& text, std::string& error);
// Puts them into the shared settings, over the file and the environment.
void ApplyAdPreset(const AdSettingList& settings);

// The settings of an --ads text for as long as it lives (a bad text sets nothing).
class ScopedAdPreset {
  public:
    explicit ScopedAdPreset(const std::string& text);
    ~ScopedAdPreset();
    ScopedAdPreset(const ScopedAdPreset&) = delete;
    ScopedAdPreset& operator=(const ScopedAdPreset&) = delete;

  private:
    AdSettingList settings_;
};

}  // namespace app
