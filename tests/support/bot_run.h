#pragma once
// The options of a headless bot run, as the integration tests play it: as fast as the CPU allows,
// no progress bar, a fresh store in a data folder of the test's own, every rewarded ad granted.
#include <cstdint>

#include "app/Options.h"
#include "tests/app/temp_dir.h"

namespace test_support {

inline app::Options BotRun(const TempDir& data, uint64_t seed, int levels) {
    app::Options o;
    o.fast = true;
    o.quiet = true;
    o.fresh = true;
    o.dataDir = data.str();
    o.seed = seed;
    o.levels = levels;
    o.adAnswer = "grant";
    return o;
}

}  // namespace test_support
