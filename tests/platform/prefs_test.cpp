// Tests of platform/prefs: the preference store, its file, and the PlayerPrefs facade.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/platform_test_support.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::PlayerPrefs;
using platform::PrefsStore;
using platform_test::ScopedEnv;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qt-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path File() const { return dir_ / PrefsStore::kDefaultFileName; }
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void WriteRaw(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string ReadRaw(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

TEST_F(PrefsTest, EachKindRoundTripsAcrossRestart) {
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f / 3.0f,
                            -123456.789f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const std::string tricky =
        std::string("Việt \"quoted\" back\\slash\nnew line \t tab 日本語 🎮 ") + '\0' + "after NUL";
    {
        PrefsStore store(dir_);
        store.SetInt("currentLevel", 7);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        store.SetString("currentCoin", "18446744073709551615");
        store.SetString("tricky", tricky);
        store.SetString("empty", "");
        store.SetString("ключ ✓", "значение");
        store.SetString(std::string("bad\xff\xfe key"), std::string("bad \xc0\xaf"
                                                                    " bytes"));
        ASSERT_TRUE(store.Save());
    }
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("currentLevel"), 7);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i])) << i;
    EXPECT_EQ(store.GetString("currentCoin"), "18446744073709551615");
    EXPECT_EQ(store.GetString("tricky"), tricky);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("ключ ✓"), "значение");
    EXPECT_EQ(store.GetString(std::string("bad\xff\xfe key")), std::string("bad \xc0\xaf"
                                                                           " bytes"));
    EXPECT_EQ(store.Keys().size(), 3u + std::size(floats) + 5u);
}

TEST_F(PrefsTest, AbsentKeyOrOtherKindReadsDefault) {
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("nope", 42), 42);
    EXPECT_EQ(store.GetFloat("nope", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("nope", "dflt"), "dflt");
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetString("k", "s"), "s");
    EXPECT_EQ(store.GetFloat("k", 2.0f), 2.0f);
}

TEST_F(PrefsTest, WritingAnotherKindReplacesTheValue) {
    {
        PrefsStore store(dir_);
        store.SetInt("k", 1);
        store.SetString("k", "text");
        store.Save();
    }
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.SetFloat("k", 2.5f);
    EXPECT_EQ(store.GetFloat("k"), 2.5f);
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
    {
        PrefsStore store(dir_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.Save();
        store.DeleteKey("a");
        store.DeleteKey("absent");
        store.Save();
    }
    {
        PrefsStore store(dir_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.Save();
    }
    PrefsStore store(dir_);
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(PrefsTest, DroppingTheStoreWithoutFlushKeepsWhatWasFlushed) {
    {
        PrefsStore store(dir_);
        store.SetInt("saved", 1);
        store.SetString("savedText", "yes");
        ASSERT_TRUE(store.Save());
        store.SetInt("saved", 2);    // changed after the flush
        store.SetInt("unsaved", 3);  // never flushed
        EXPECT_TRUE(store.IsDirty());
    }  // destroyed like a killed process: no flush
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("saved"), 1);
    EXPECT_EQ(store.GetString("savedText"), "yes");
    EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PrefsTest, ProcessExitWithoutFlushLosesNothingFlushed) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store(dir_);
        store.SetInt("flushed", 11);
        store.SetFloat("flushedFloat", 0.25f);
        if (!store.Save()) ::_exit(3);
        store.SetInt("lost", 12);
        ::_exit(0);  // no destructors, no flush
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("flushed"), 11);
    EXPECT_EQ(store.GetFloat("flushedFloat"), 0.25f);
    EXPECT_FALSE(store.HasKey("lost"));
}

TEST_F(PrefsTest, KillDuringRepeatedFlushesNeverLeavesAHalfWrittenFile) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore store(dir_);
        const std::string padding(20000, 'x');  // big enough that a write takes a moment
        for (int32_t i = 1;; ++i) {
            store.SetInt("counter", i);
            store.SetString("padding", padding + std::to_string(i));
            store.Save();
        }
    }
    // Wait until the child has flushed at least once, let it run a little, then kill it.
    for (int i = 0; i < 2000 && !fs::exists(File()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    LogCapture log;
    PrefsStore store(dir_);
    EXPECT_EQ(log.Count(platform::LogKind::Error), 0);
    const int32_t counter = store.GetInt("counter");
    EXPECT_GE(counter, 1);
    EXPECT_EQ(store.GetString("padding"), std::string(20000, 'x') + std::to_string(counter));
    // Opening also removed any temporary file the kill left behind.
    EXPECT_EQ(DirEntries(), std::vector<std::string>{PrefsStore::kDefaultFileName});
}

TEST_F(PrefsTest, TruncatedFileIsReportedSetAsideAndStoreStartsEmpty) {
    {
        PrefsStore store(dir_);
        store.SetInt("a", 1);
        store.SetString("b", "some text that makes the file longer");
        store.Save();
    }
    const std::string whole = ReadRaw(File());
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteRaw(truncated);

    LogCapture log;
    PrefsStore store(dir_);
    EXPECT_TRUE(log.ContainsError(File().string()));
    EXPECT_TRUE(store.Keys().empty());
    const fs::path aside = dir_ / "prefs.json.corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadRaw(aside), truncated);
    EXPECT_TRUE(log.ContainsError(aside.string()));
    EXPECT_FALSE(fs::exists(File()));

    // The store works normally afterwards.
    store.SetInt("fresh", 5);
    ASSERT_TRUE(store.Save());
    PrefsStore again(dir_);
    EXPECT_EQ(again.GetInt("fresh"), 5);
}

TEST_F(PrefsTest, GarbageFilesAreEachSetAsideWithoutCrashing) {
    const std::string garbage[] = {
        "",
        std::string("\x00\x01\x02\xff garbage", 12),
        "not json at all",
        "[1, 2, 3]",
        R"({"format":"something-else","version":1,"entries":[]})",
        R"({"format":"quarrytide-prefs","version":99,"entries":[]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":{}})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a"}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a","int":1,"string":"x"}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a","int":4294967296}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a","int":1.5}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a","float_bits":-1}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a","float":1.0}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key_hex":"zz","int":1}]})",
        R"({"format":"quarrytide-prefs","version":1,"entries":[{"key":"a","int":1},{"key":"a","int":2}]})",
    };
    int n = 0;
    for (const std::string& bytes : garbage) {
        ++n;
        WriteRaw(bytes);
        LogCapture log;
        PrefsStore store(dir_);
        EXPECT_TRUE(log.ContainsError(File().string())) << bytes;
        EXPECT_TRUE(store.Keys().empty()) << bytes;
        EXPECT_TRUE(fs::exists(dir_ / ("prefs.json.corrupt-" + std::to_string(n)))) << bytes;
        EXPECT_FALSE(fs::exists(File())) << bytes;
    }
}

TEST_F(PrefsTest, UnreadableFileIsReportedNotFatal) {
    fs::create_directory(File());  // a directory where the file should be: open works, read fails
    LogCapture log;
    PrefsStore store(dir_);
    EXPECT_TRUE(log.ContainsError(File().string()));
    store.SetInt("k", 1);
    EXPECT_TRUE(store.Save());
    PrefsStore again(dir_);
    EXPECT_EQ(again.GetInt("k"), 1);
}

TEST_F(PrefsTest, TickFlushesAboutOneSecondAfterTheFirstChange) {
    PrefsStore store(dir_);
    store.Tick(10.0);
    store.SetInt("k", 1);
    store.Tick(10.4);
    store.SetInt("k2", 2);  // a later change does not push the flush back
    store.Tick(10.9);
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_FALSE(fs::exists(File()));
    store.Tick(11.0);
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_FALSE(store.IsDirty());
    store.Tick(20.0);  // nothing to do
    EXPECT_EQ(store.SaveCount(), 1);

    PrefsStore reader(dir_);
    EXPECT_EQ(reader.GetInt("k"), 1);
    EXPECT_EQ(reader.GetInt("k2"), 2);
}

TEST_F(PrefsTest, TickBeforeAnyTickStampsOnFirstTickAndIntervalIsConfigurable) {
    PrefsStore store(dir_);
    store.SetAutoFlushInterval(5.0);
    store.SetInt("k", 1);  // no Tick seen yet
    store.Tick(100.0);
    store.Tick(104.9);
    EXPECT_EQ(store.SaveCount(), 0);
    store.Tick(105.0);
    EXPECT_EQ(store.SaveCount(), 1);
}

TEST_F(PrefsTest, PauseAndQuitFlush) {
    PrefsStore store(dir_);
    store.SetInt("p", 1);
    store.OnPause();
    EXPECT_EQ(store.SaveCount(), 1);
    store.SetInt("q", 2);
    store.OnQuit();
    EXPECT_EQ(store.SaveCount(), 2);
    PrefsStore reader(dir_);
    EXPECT_EQ(reader.GetInt("q"), 2);
}

TEST_F(PrefsTest, SettingTheSameValueDoesNotDirty) {
    PrefsStore store(dir_);
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.Save();
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.DeleteKey("absent");
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PrefsTest, AtomicWritesLeaveNoTemporaryFiles) {
    PrefsStore store(dir_);
    for (int i = 0; i < 50; ++i) {
        store.SetInt("i", i);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(DirEntries(), std::vector<std::string>{PrefsStore::kDefaultFileName});
}

TEST_F(PrefsTest, StaleTemporaryFilesAreRemovedOnOpen) {
    {
        PrefsStore store(dir_);
        store.SetInt("k", 1);
        store.Save();
    }
    std::ofstream(dir_ / "prefs.json.tmp-999-1") << "{\"half";
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{PrefsStore::kDefaultFileName});
}

TEST_F(PrefsTest, FailedSaveIsReportedKeepsChangesAndBacksOff) {
    const fs::path sub = dir_ / "sub";
    PrefsStore store(sub);
    store.SetInt("k", 1);
    fs::remove_all(sub);  // the directory vanished: writes fail
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.ContainsError(sub.string()));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("k"), 1);

    log.Clear();
    for (int frame = 0; frame <= 600; ++frame) store.Tick(frame / 60.0);  // ten seconds of frames
    EXPECT_GE(log.Count(platform::LogKind::Error), 1);
    EXPECT_LE(log.Count(platform::LogKind::Error), 5);

    fs::create_directories(sub);
    EXPECT_TRUE(store.Save());
    PrefsStore reader(sub);
    EXPECT_EQ(reader.GetInt("k"), 1);
}

TEST_F(PrefsTest, InMemoryStoreWritesNothing) {
    PrefsStore store;
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("k", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(store.SaveCount(), 0);
}

TEST_F(PrefsTest, FileIsReadableJsonWithFloatBits) {
    PrefsStore store(dir_);
    store.SetFloat("volume", 0.5f);
    store.SetInt("level", 3);
    store.Save();
    const std::string text = ReadRaw(File());
    EXPECT_NE(text.find("\"quarrytide-prefs\""), std::string::npos);
    EXPECT_NE(text.find("\"float_bits\": 1056964608"), std::string::npos);
    EXPECT_NE(text.find("\"level\""), std::string::npos);
}

TEST_F(PrefsTest, EncodeDecodeRoundTrip) {
    platform::PrefsMap in{{"a", int32_t{-5}}, {"b", 3.25f}, {"c", std::string("x\"y")}};
    platform::PrefsMap out;
    std::string error;
    ASSERT_TRUE(platform::DecodePrefs(platform::EncodePrefs(in), out, error)) << error;
    EXPECT_EQ(out, in);
}

TEST_F(PrefsTest, PlayerPrefsIsInMemoryUntilOpened) {
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
    PlayerPrefs::SetInt("k", 4);
    PlayerPrefs::SetFloat("f", 1.25f);
    PlayerPrefs::SetString("s", "v");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "v");
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsTest, PlayerPrefsOpenRoutesToTheFileAndFlushesOnReplace) {
    PlayerPrefs::Open(dir_ / "first");
    EXPECT_TRUE(PlayerPrefs::Current().IsPersistent());
    PlayerPrefs::SetInt("level", 9);
    PlayerPrefs::Open(dir_ / "second");  // flushes the first
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetString("name", "b");
    PlayerPrefs::Tick(0.0);
    PlayerPrefs::Tick(1.0);
    PlayerPrefs::Close();
    EXPECT_EQ(PrefsStore(dir_ / "first").GetInt("level"), 9);
    EXPECT_EQ(PrefsStore(dir_ / "second").GetString("name"), "b");
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
}

TEST(DataDirTest, EnvironmentDecidesTheDefaultDataDirectory) {
    ScopedEnv qt("QT_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    qt.Set("/data/qt");
    xdg.Set("/xdg");
    home.Set("/home/ann");
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/data/qt"));
    qt.Set("");
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/xdg/quarrytide"));
    xdg.Set("relative/ignored");
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/home/ann/.local/share/quarrytide"));
    xdg.Unset();
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/home/ann/.local/share/quarrytide"));
}

}  // namespace
