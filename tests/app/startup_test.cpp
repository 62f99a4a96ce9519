// What the program does with its data directory and settings before and after it plays: an
// unusable or busy directory stops it before any play, damaged progress is told, settings.cfg is
// read, and a save that fails reaches the caller.
#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "app/GameSession.h"
#include "app/LevelReport.h"
#include "app/Options.h"
#include "app/Player.h"
#include "app/StopSignals.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/settings/Settings.h"
#include "tests/app/temp_dir.h"

namespace fs = std::filesystem;
using app::GameSession;
using app::Options;

namespace {

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Debug::SetEchoToStderr(false); }
    void TearDown() override {
        platform::Settings::Shared().LoadFromString("", "nothing");
        platform::Debug::SetEchoToStderr(true);
    }
    Options In(const fs::path& dir) const {
        Options o;
        o.fast = true;
        o.quiet = true;
        o.dataDir = dir.string();
        return o;
    }
    TempDir tmp_;
};

TEST_F(StartupTest, AnUnusableOrBusyDataDirectoryIsAnErrorBeforeAnyPlay) {
    std::ofstream(tmp_.path() / "plain") << "x";
    fs::create_directories(tmp_.path() / "busy");
    platform::PrefsStore holder(tmp_.path() / "busy");  // another program's store
    const std::pair<fs::path, const char*> cases[] = {
        {tmp_.path() / "plain", "Not a directory"},
        {"/proc/self/quarrytide", "/proc/self/quarrytide"},
        {tmp_.path() / "busy", "another quarrytide"},
    };
    for (const auto& [dir, why] : cases) {
        SCOPED_TRACE(dir.string());
        GameSession session(In(dir));
        EXPECT_FALSE(session.ok());
        EXPECT_NE(session.error().find(why), std::string::npos) << session.error();
        EXPECT_EQ(app::Play(In(dir)), 1);
    }
}

TEST_F(StartupTest, DamagedProgressIsToldAndTheSettingsFileIsRead) {
    const fs::path dir = tmp_.path() / "data";
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json") << "{\"format\": \"quarrytide-prefs\", \"ver";
    std::ofstream(dir / "settings.cfg") << "ads.stand_in.reward = refuse\n";
    GameSession session(In(dir));
    ASSERT_TRUE(session.ok()) << session.error();
    EXPECT_NE(session.notice().find("all progress is lost"), std::string::npos) << session.notice();
    EXPECT_EQ(platform::Settings::Shared().Get("ads.stand_in.reward"), "refuse");
}

TEST_F(StartupTest, AMalformedSettingsFileIsAnErrorNamingTheLine) {
    std::ofstream(tmp_.path() / "settings.cfg") << "# comment\nads.stand_in.reward refuse\n";
    GameSession session(In(tmp_.path()));
    EXPECT_FALSE(session.ok());
    EXPECT_NE(session.error().find("settings.cfg:2:"), std::string::npos) << session.error();
}

TEST_F(StartupTest, AFailedFinalSaveReachesTheCaller) {
    const fs::path dir = tmp_.path() / "gone";
    GameSession session(In(dir));
    ASSERT_TRUE(session.ok()) << session.error();
    platform::PlayerPrefs::SetInt("currentLevel", 2);
    fs::remove_all(dir);
    EXPECT_FALSE(session.Shutdown());
    EXPECT_NE(session.saveError().find(dir.string()), std::string::npos) << session.saveError();
}

TEST_F(StartupTest, AReportThatCouldNeverBeWrittenIsRefusedUpFront) {
    std::string error;
    EXPECT_TRUE(app::CanWriteReport((tmp_.path() / "report.json").string(), error)) << error;
    EXPECT_FALSE(app::CanWriteReport((tmp_.path() / "no" / "report.json").string(), error));
    EXPECT_NE(error.find("there is no folder"), std::string::npos) << error;
    EXPECT_FALSE(app::CanWriteReport(tmp_.str(), error));
    Options o = In(tmp_.path() / "data");
    o.jsonFile = (tmp_.path() / "no" / "report.json").string();
    EXPECT_EQ(app::Play(o), 2);
    EXPECT_FALSE(fs::exists(tmp_.path() / "data"));  // refused before the store was opened
}

// Each of these used to kill the program before its last flush (or, for SIGHUP and SIGPIPE,
// was not handled at all).
TEST_F(StartupTest, StopSignalsRequestAStopInsteadOfKilling) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        SCOPED_TRACE(sig);
        GameSession::StopRequested() = false;
        app::HandleStopSignals();
        std::raise(sig);  // still alive here
        EXPECT_TRUE(GameSession::StopRequested());
    }
    // A second interrupt is not caught again: a stuck run can always be ended.
    app::HandleStopSignals();
    std::raise(SIGINT);
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    app::RestoreDefaultSignals();
    GameSession::StopRequested() = false;
}

}  // namespace
