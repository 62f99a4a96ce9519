#pragma once
// Command-line options of the quarrytide program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = true;  // no window client yet: always headless
    int levels = 10;       // levels to play, 0 = until stopped
    uint64_t seed = 1;
    bool fast = false;       // as fast as the CPU allows instead of real time
    std::string dataDir;     // where the preference store lives; empty = the user's data directory
    bool fresh = false;      // start from an empty store
    std::string jsonFile;    // machine-readable report
    std::string galleryDir;  // photograph every screen into this folder instead of playing
    bool quiet = false;      // no progress bar
    bool trace = false;      // a line per road of the run: crowd size and gates passed
    std::string adAnswer;    // --ads: how the simulated ad networks behave (AdPreset.h); empty = settings
    std::string contentDir;  // content data to play instead of the shipped one
    std::string recordFile;  // write the run's inputs there (a replay)
    std::string replayFile;  // play a recorded run again
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
