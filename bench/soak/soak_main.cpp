// The soak: plays many levels headless in one session and watches what a long session must keep
// flat: resident memory, open file descriptors, and the coin ledger (each level starts with the
// coins the one before ended with plus the home screen's gifts, and the store holds the last
// level's balance).
//
//   quarrytide_soak [--levels N] [--every K] [--seed S]
//
// Prints a line every K levels (default 100) and a verdict; exits 1 when RSS grew by more than
// 1 MB after the first K levels (the warm-up), descriptors leaked, or the ledger broke.
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Player.h"
#include "core/VariableSystem.h"
#include "platform/log/Debug.h"
#include "tests/app/temp_dir.h"

namespace {

double RssMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes the allocator has handed out and not had back: growth here is a leak, growth of RSS
// alone may be fragmentation.
double HeapMegabytes() {
    return static_cast<double>(::mallinfo2().uordblks) / (1024.0 * 1024.0);
}

int OpenDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return -1;
    int n = 0;
    while (const dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') ++n;
    ::closedir(dir);
    return n - 1;  // the directory being read
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 2000, every = 100;
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--levels") {
            levels = std::atoi(argv[i + 1]);
        } else if (a == "--every") {
            every = std::atoi(argv[i + 1]);
        } else if (a == "--seed") {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: quarrytide_soak [--levels N] [--every K] [--seed S]\n");
            return 2;
        }
    }
    if (levels <= 0 || every <= 0) return 2;
    platform::Debug::SetEchoToStderr(false);
    TempDir data;
    app::Options o;
    o.fast = true;
    o.quiet = true;
    o.fresh = true;
    o.levels = levels;
    o.seed = seed;
    o.dataDir = data.str();
    o.adAnswer = "grant";

    const int fdsAtStart = OpenDescriptors();
    app::GameSession session(o);
    if (!session.ok()) {
        std::fprintf(stderr, "quarrytide_soak: %s\n", session.error().c_str());
        return 1;
    }
    double warmRss = 0, peakRss = 0;
    int ledgerBreaks = 0, fdsInPlay = -1, fdsMax = 0;
    size_t n = 0;
    int outcomes[5] = {};
    app::PlayHooks hooks;
    hooks.keepLevels = 2;  // enough for the ledger; the soak keeps its own counts
    hooks.enough = [&](const app::RunReport& report) {
        ++n;
        const app::LevelRecord& last = report.levels.back();
        ++outcomes[static_cast<int>(last.outcome)];
        if (report.levels.size() >= 2) {
            // What the level before ended with, plus the home screen's gifts taken since.
            const uint64_t carried =
                report.levels[report.levels.size() - 2].coinsAfter + last.dailyGift + last.onlineReward;
            if (carried != last.coinsBefore) {
                ++ledgerBreaks;
                std::printf("ledger: level %d starts with %llu coins, expected %llu\n", last.level,
                            static_cast<unsigned long long>(last.coinsBefore),
                            static_cast<unsigned long long>(carried));
            }
        }
        const auto balance = VariableSystem::CoinBalance();
        if (!balance || *balance != last.coinsAfter) {
            ++ledgerBreaks;
            std::printf("ledger: level %d ended with %llu coins, the store holds %s\n", last.level,
                        static_cast<unsigned long long>(last.coinsAfter),
                        balance ? std::to_string(*balance).c_str() : "no valid balance");
        }
        const int fds = OpenDescriptors();
        if (fdsInPlay < 0) fdsInPlay = fds;
        fdsMax = std::max(fdsMax, fds);
        if (n % static_cast<size_t>(every) == 0) {
            const double rss = RssMegabytes();
            if (n == static_cast<size_t>(every)) warmRss = rss;
            peakRss = std::max(peakRss, rss);
            std::printf(
                "levels %5zu  at level %5d  RSS %7.2f MB  heap %7.2f MB  descriptors %d  coins %llu\n", n,
                last.level, rss, HeapMegabytes(), fds, static_cast<unsigned long long>(last.coinsAfter));
            std::fflush(stdout);
        }
        return false;
    };
    app::PlayOutcome out = app::PlayLevels(session, o, nullptr, hooks);
    const bool saved = session.Shutdown();
    if (!out.error.empty()) {
        std::fprintf(stderr, "quarrytide_soak: %s\n", out.error.c_str());
        return 1;
    }
    const double endRss = RssMegabytes();
    using app::Outcome;
    std::printf(
        "played %zu levels (%d victories, %d defeats on grid, %d lost on the run, %d stuck) in %.0f s\n", n,
        outcomes[static_cast<int>(Outcome::Victory)], outcomes[static_cast<int>(Outcome::DefeatOnGrid)],
        outcomes[static_cast<int>(Outcome::LostOnRun)], outcomes[static_cast<int>(Outcome::Stuck)],
        out.report.wallSeconds);
    std::printf("RSS after warm-up %.2f MB, at the end %.2f MB, peak %.2f MB\n", warmRss, endRss, peakRss);
    std::printf("descriptors: %d before the session, %d in play, at most %d\n", fdsAtStart, fdsInPlay,
                fdsMax);
    std::printf("coin ledger: %d breaks; progress %s\n", ledgerBreaks, saved ? "saved" : "NOT saved");
    const bool flat = warmRss == 0 || endRss - warmRss <= 1.0;
    const bool ok = flat && fdsMax == fdsInPlay && ledgerBreaks == 0 && saved && out.exitCode == 0;
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}
