// `quarrytide report`: the runs go to child processes of this program (one world each), as many
// at once as there are cores; their per-level lines drive one progress bar.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/ProgressBar.h"
#include "app/Report.h"
#include "platform/prefs/AtomicFile.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the runs inherit the
// environment.
extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// A started run. It has no destructor and is copied freely, so RunReportCommand must close `out`
// and wait for `pid` itself, once for each run.
struct Child {
    pid_t pid = -1;
    int out = -1;
    uint64_t seed = 0;
    std::string pending;  // the part of a line read so far
    int levelsDone = 0;
};

// Another report or a run's report: the platform's safe reader (regular files, size cap).
bool ReadFile(const fs::path& path, std::string& text) {
    // The reason is dropped: callers only learn that there is no text and print their own message.
    std::string why;
    return platform::ReadWholeFile(path, text, why) == platform::ReadResult::Ok;
}

bool WriteFile(const fs::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Without the flush, a full disk could go unnoticed until the destructor, after the result was
    // returned. A failed open also shows up in the test below, since the stream stays failed.
    out.flush();
    if (!out) error = "cannot write " + path.string();
    return static_cast<bool>(out);
}

// Starts one run; its stdout comes back through a pipe, its stderr goes to a log beside its report.
bool Spawn(const std::string& self, const ReportOptions& o, const fs::path& runs, uint64_t seed, Child& child,
           std::string& error) {
    // Names the run's data directory, JSON report and log. RunReportCommand builds the report's
    // path again from the seed, so the two must agree.
    const std::string name = "seed-" + std::to_string(seed);
    std::vector<std::string> args = {self,
                                     "--fast",
                                     "--fresh",
                                     "--levels",
                                     std::to_string(o.levels),
                                     "--seed",
                                     std::to_string(seed),
                                     "--data-dir",
                                     (runs / name).string(),
                                     "--json",
                                     (runs / (name + ".json")).string()};
    if (!o.contentDir.empty()) {
        args.push_back("--content");
        args.push_back(o.contentDir);
    }
    // The pointers lead into the strings of `args`, so nothing may be added to `args` from here
    // on. The list must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "cannot make a pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child, in this order, before the program starts: the pipe's write
    // end becomes stdout, then the unused read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string log = (runs / (name + ".log")).string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Does not search PATH, so `self` must be a usable path. The error is the return value, not
    // errno.
    const int rc = posix_spawn(&child.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or reading would never reach the end after the run
    // exits, and runs started later would inherit it.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        error = "cannot start " + self;
        return false;
    }
    // From here the read end belongs to the child record.
    child.out = pipeFds[0];
    child.seed = seed;
    return true;
}

// Reads what a run printed; counts its finished levels. False at the end of its output.
bool Drain(Child& child) {
    char buffer[4096];
    // Reads once per call, so it does not block when poll has reported the pipe; anything beyond
    // 4096 bytes is reported again next round. An error counts as the end, like 0 bytes.
    const ssize_t n = read(child.out, buffer, sizeof buffer);
    if (n <= 0) return false;
    child.pending.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    // Only whole lines are counted, and the rest waits for the next read: "level 1 won\nlev"
    // counts one level and leaves "lev" in `pending`.
    for (size_t nl; (nl = child.pending.find('\n', start)) != std::string::npos; start = nl + 1)
        if (child.pending.compare(start, 6, "level ") == 0) ++child.levelsDone;
    child.pending.erase(0, start);
    return true;
}

}  // namespace

// Returns 0 for help or a full success, 2 when the arguments, the --compare file or the output
// directory are unusable, and 1 when playing or writing went wrong.
int RunReportCommand(const std::vector<std::string>& args, const std::string& self) {
    ReportParse parsed = ParseReportOptions(args);
    // Help looks like a failed parse apart from its empty error, so it is tested first.
    if (!parsed.options && parsed.error.empty()) {
        std::printf("%s", ReportUsage().c_str());
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "quarrytide report: %s\n%s", parsed.error.c_str(), ReportUsage().c_str());
        return 2;
    }
    const ReportOptions o = *parsed.options;
    // Stays null without --compare, which ToHtml takes as nothing to compare. The file is checked
    // before any run starts, so a wrong one costs no playing time.
    nlohmann::json compare;
    if (!o.compareFile.empty()) {
        std::string text;
        if (!ReadFile(o.compareFile, text)) {
            std::fprintf(stderr, "quarrytide report: cannot read %s\n", o.compareFile.c_str());
            return 2;
        }
        compare = nlohmann::json::parse(text, nullptr, false);
        // contains() is false for anything but an object, so the lookup after it is reached only
        // when the key exists.
        if (compare.is_discarded() || !compare.contains("levels") || !compare["levels"].is_array()) {
            std::fprintf(stderr, "quarrytide report: %s is not a report.json\n", o.compareFile.c_str());
            return 2;
        }
    }
    const fs::path out(o.outDir);
    const fs::path runsDir = out / "runs";
    std::error_code ec;
    fs::create_directories(runsDir, ec);
    if (ec) {
        std::fprintf(stderr, "quarrytide report: cannot make %s: %s\n", runsDir.string().c_str(),
                     ec.message().c_str());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency() may return 0; without the minimum of 1 no run would ever start and
    // the loop below would not end.
    const int jobs = o.jobs > 0 ? o.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    ProgressBar bar(stdout, true);
    std::vector<Child> running;
    uint64_t next = 0;
    int finishedLevels = 0, failedRuns = 0;
    // Fits an int: the option limits allow at most 10000 x 100000 = 1000000000.
    const int totalLevels = o.runs * o.levels;
    std::string error;
    while (next < static_cast<uint64_t>(o.runs) || !running.empty()) {
        // Fills the free places. With 4 runs and 2 jobs, two start at once and the third starts in
        // the round after one has ended.
        while (next < static_cast<uint64_t>(o.runs) && static_cast<int>(running.size()) < jobs) {
            Child child;
            if (!Spawn(self, o, runsDir, o.seed + next, child, error)) {
                std::fprintf(stderr, "quarrytide report: %s\n", error.c_str());
                return 1;
            }
            running.push_back(child);
            ++next;
        }
        // Built anew each round in the order of `running`, so fds[i] belongs to running[i].
        std::vector<pollfd> fds;
        for (const Child& c : running) fds.push_back({c.out, POLLIN, 0});
        // Waits at most 250 ms, so the loop comes round even while the runs print nothing.
        poll(fds.data(), fds.size(), 250);
        // Goes backwards because of the erase below: it shifts only entries already handled, so
        // the remaining indexes still match `fds`.
        for (size_t i = running.size(); i-- > 0;) {
            Child& c = running[i];
            // A closed pipe can still hold output; Drain goes on returning true until it is empty,
            // so the last lines are counted too.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (Drain(c)) continue;
            close(c.out);
            int status = 0;
            // Collects the exit status, so that no finished process is left behind as a zombie.
            waitpid(c.pid, &status, 0);
            finishedLevels += c.levelsDone;
            // Exit codes 0 and 3 are both accepted; any other code, or an end by a signal, is a
            // failure.
            if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
                ++failedRuns;
                bar.Line("run with seed " + std::to_string(c.seed) + " failed (see runs/seed-" +
                         std::to_string(c.seed) + ".log)");
            }
            // `c` refers into the vector and must not be used after this; its level count was
            // saved above so the bar does not fall back.
            running.erase(running.begin() + static_cast<long>(i));
        }
        int done = finishedLevels;
        for (const Child& c : running) done += c.levelsDone;
        bar.Show(done, totalLevels,
                 std::to_string(running.size()) + " runs playing, " + std::to_string(next) + "/" +
                     std::to_string(o.runs) + " started");
    }
    bar.Finish();

    BalanceReport report;
    report.options = o;
    // Reads in seed order, not in the order the runs ended, so the number of jobs does not change
    // the order in the report.
    for (int k = 0; k < o.runs; ++k) {
        const uint64_t seed = o.seed + static_cast<uint64_t>(k);
        std::string text;
        const fs::path file = runsDir / ("seed-" + std::to_string(seed) + ".json");
        if (!ReadFile(file, text)) {
            std::fprintf(stderr, "quarrytide report: run %llu left no report\n",
                         static_cast<unsigned long long>(seed));
            continue;
        }
        auto j = nlohmann::json::parse(text, nullptr, false);
        // A text that is not JSON never reaches RunReportFromJson, so `error` says nothing about
        // it and the message below chooses its own words.
        auto run = j.is_discarded() ? std::nullopt : RunReportFromJson(j, error);
        if (!run) {
            std::fprintf(stderr, "quarrytide report: %s: %s\n", file.string().c_str(),
                         j.is_discarded() ? "not JSON" : error.c_str());
            continue;
        }
        report.runs.push_back(std::move(*run));
    }
    // Returns before anything is written, so report files already in the directory stay as they
    // are.
    if (report.runs.empty()) {
        std::fprintf(stderr, "quarrytide report: no run finished\n");
        return 1;
    }
    report.levels = Summarize(report.runs, o);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Stops at the first file that fails; the ones written before it remain.
    if (!WriteFile(out / "report.json", ToJson(report).dump(2) + "\n", error) ||
        !WriteFile(out / "report.csv", ToCsv(report), error) ||
        !WriteFile(out / "report.html", ToHtml(report, compare), error)) {
        std::fprintf(stderr, "quarrytide report: %s\n", error.c_str());
        return 1;
    }
    int flagged = 0;
    // Counts levels, not flags: a level with two flags adds 1.
    for (const LevelSummary& s : report.levels) flagged += !s.flags.empty();
    std::printf("%d runs x %d levels in %.1f s; %d levels stand out; report in %s\n",
                static_cast<int>(report.runs.size()), o.levels, report.wallSeconds, flagged,
                (out / "report.html").string().c_str());
    for (const LevelSummary& s : report.levels)
        for (const std::string& f : s.flags) std::printf("  level %d: %s\n", s.level, f.c_str());
    // The report is written even if some runs failed; the exit code is then the sign for scripts.
    return failedRuns > 0 ? 1 : 0;
}

}  // namespace app
