/*
 * Checks the replay format and the program that uses it. The format tests write and parse replays
 * in memory, then feed the parser damaged text. The run test starts the real program through a
 * shell: it records two levels, replays them in another data directory and compares the results,
 * then replays with a bent hash and with changed content, where the exit code and the error output
 * tell what happened.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "content/scenes/GameContent.h"
#include "tests/app/temp_dir.h"
#include "tests/support/test_files.h"

using namespace app;
using Kind = platform::InputSystem::Kind;

namespace {

using test_support::ReadAll;

void WriteAll(const std::filesystem::path& p, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the whole text is in the file
    // before a program started next reads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// There is no end line here: each case that uses this header adds its own body, and the case
// without an end line is the one reported as cut short.
const char* kHeader =
    "quarrytide-replay 1\nseed 3\ncontent abc\nlevels 2\ndriver bot\nhash-every 60\nclock 100\n";

TEST(ReplayFileFormat, WritesAndReadsBackBitForBit) {
    ReplayFile f;
    f.seed = 42;
    f.content = "0123456789abcdef";
    f.levels = 7;
    f.clock = 1798000000;
    // The positions need every digit of a float, and two events share frame 9, so the round trip
    // has to keep both exact values and the order within a frame.
    f.events = {{5, Kind::Press, {360.123456f, 0.1f}, 0},
                {9, Kind::Move, {1e-7f, 1279.99f}, 0},
                {9, Kind::Release, {3, 4}, 0},
                {12, Kind::Cancel, {}, 1}};
    f.window = {{9, ReplayWindowEvent::Kind::Pause},
                {10, ReplayWindowEvent::Kind::Resume},
                {10, ReplayWindowEvent::Kind::Blur},
                {61, ReplayWindowEvent::Kind::Focus}};
    f.driver = "person";
    f.ads = "interstitial.fill=never,error_message=No fill";
    // The first hash uses the top bit of its 64, which a signed or shorter number would lose.
    f.hashes = {{0, 0xdeadbeefcafef00dull}, {60, 1}, {61, 2}};
    f.endFrame = 61;
    std::string error;
    auto back = ParseReplay(WriteReplay(f), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 42u);
    EXPECT_EQ(back->clock, f.clock);
    EXPECT_EQ(back->events, f.events);
    EXPECT_EQ(back->hashes, f.hashes);
    EXPECT_EQ(back->window, f.window);
    EXPECT_EQ(back->driver, "person");
    EXPECT_EQ(back->ads, f.ads);
    EXPECT_EQ(back->endFrame, 61);
}

TEST(ReplayFileFormat, TamperedFilesAreClearErrors) {
    struct Case {
        std::string text;
        const char* mentions;
    };
    const std::string h = kHeader;
    // Most cases spoil a single line after a good header. Frame numbers may repeat but not go
    // back, and this holds across kinds of line: a window event at frame 11 is refused after a
    // touch at frame 12.
    const Case cases[] = {
        {"", "empty"},
        {"something else\n", "not a replay file"},
        {h + "e 10 press 1 2 0\n", "cut short"},
        {h + "e -4 press 1 2 0\nend 5\n", "bad frame number \"-4\""},
        {h + "e ten press 1 2 0\nend 5\n", "bad frame number"},
        {h + "e 10 press 1 2 0\ne 9 release 1 2 0\nend 20\n", "frame 9 comes after frame 10"},
        {h + "e 10 tap 1 2 0\nend 20\n", "unknown touch phase \"tap\""},
        {h + "e 10 press 1 nan 0\nend 20\n", "position"},
        {h + "e 10 press 1 2\nend 20\n", "an event line is"},
        {h + "h 10 xyz\nend 20\n", "hash line"},
        {h + "end 20\ne 21 press 1 2 0\n", "after the end line"},
        {h + "bogus 1\nend 20\n", "unknown or malformed line"},
        {h + "w 10 minimise\nend 20\n", "unknown window event \"minimise\""},
        {h + "w 10\nend 20\n", "a window line is"},
        {h + "e 12 press 1 2 0\nw 11 pause\nend 20\n", "frame 11 comes after frame 12"},
        {"quarrytide-replay 3\nseed 1\ncontent abc\nend 1\n",
         "replay version 3 is not one this program reads"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseReplay(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << "\n -> " << error;
    }
}

// The program itself: record two levels, then play them again.
class ReplayRunTest : public ::testing::Test {
  protected:
    // Returns the program's exit code, or -1 when it did not exit by itself, as after a signal.
    // The shell splits args, so the paths in it must hold no spaces. Each run overwrites out.txt
    // and err.txt, so Err() shows only the latest run.
    int Run(const std::string& args) {
        const std::string command = std::string(QT_PROGRAM_PATH) + " --fast --quiet " + args + " > " +
                                    (dir.path() / "out.txt").string() + " 2> " +
                                    (dir.path() / "err.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Err() { return ReadAll(dir.path() / "err.txt"); }
    std::string P(const char* name) { return (dir.path() / name).string(); }
    static std::string WithoutWallTime(std::string json) {
        // The wall time differs from run to run even when the game is the same, so it is taken out
        // before the two reports are compared.
        auto j = nlohmann::json::parse(json);
        j["totals"].erase("wallSeconds");
        return j.dump();
    }
    TempDir dir;
};

TEST_F(ReplayRunTest, ARecordedRunReplaysToTheSameGameAndStopsWhereItLeavesIt) {
    ASSERT_EQ(Run("--fresh --levels 2 --data-dir " + P("a") + " --record " + P("run.replay") + " --json " +
                  P("a.json")),
              0)
        << Err();
    // A separate data directory keeps the recorded run's saved progress out of the replay, so
    // equal results can come only from the replay file.
    ASSERT_EQ(Run("--replay " + P("run.replay") + " --data-dir " + P("b") + " --json " + P("b.json")), 0)
        << Err();
    EXPECT_EQ(WithoutWallTime(ReadAll(P("a.json"))), WithoutWallTime(ReadAll(P("b.json"))));
    EXPECT_EQ(ReadAll(dir.path() / "a" / "prefs.json"), ReadAll(dir.path() / "b" / "prefs.json"));

    // A recorded hash that does not match: the replay stops and names the frame.
    std::string text = ReadAll(P("run.replay"));
    // Searching from the middle of the file picks a hash well into the run rather than the first
    // one.
    const size_t at = text.find("\nh ", text.size() / 2);
    ASSERT_NE(at, std::string::npos);
    // `at` is the newline, so at + 3 is the first digit of the frame: in "\nh 60 ab" the next
    // space is the one after 60, and the hash starts just behind it.
    const size_t hex = text.find(' ', at + 3) + 1;
    // The new digit differs from the old one and is still valid hex, so the file parses and only
    // the comparison during play can fail.
    text[hex] = text[hex] == '0' ? '1' : '0';
    WriteAll(P("bent.replay"), text);
    EXPECT_EQ(Run("--replay " + P("bent.replay") + " --data-dir " + P("c")), 5);
    EXPECT_NE(Err().find("the replay diverged at frame "), std::string::npos) << Err();

    // Other content: refused before anything is played.
    const auto content = dir.path() / "content";
    // The change is made to a copy, since the original content directory is used by the other
    // runs.
    std::filesystem::copy(content::DefaultContentDir(), content, std::filesystem::copy_options::recursive);
    // One more newline leaves the JSON's meaning as it was, yet the content has to count as
    // different.
    std::ofstream(content / "screens" / "rewards.json", std::ios::app) << "\n";
    EXPECT_EQ(Run("--replay " + P("run.replay") + " --data-dir " + P("d") + " --content " + content.string()),
              2);
    EXPECT_NE(Err().find("the replay was recorded with content"), std::string::npos) << Err();
}

}  // namespace
