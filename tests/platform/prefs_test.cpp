// Tests of platform/prefs: the preference store, its file, and the PlayerPrefs facade.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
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

// Each test gets a new empty directory, and the tests open stores on it by path. The helpers look
// at the files directly, so a test can check what reached the disk while a store is still open.
// That matters because a second store on the same directory is refused while the first one lives.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in the buffer it is given, so the pattern has to
        // be a writable string, and dir_ is taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "qt-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // PlayerPrefs is shared by the whole process, so a store left open by one test would carry
        // over into the next. It is closed before its directory is deleted.
        PlayerPrefs::Close();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        fs::remove_all(dir_, ec);
    }
    fs::path File() const { return dir_ / PrefsStore::kDefaultFileName; }
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        // directory_iterator gives entries in no particular order, so the names are sorted to make
        // comparisons stable.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Replaces the whole file. The stream closes when the function returns, so a store opened next
    // sees all the bytes.
    void WriteRaw(const std::string& bytes) const {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Names of temporary files a flush left behind.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> names;
        for (const std::string& n : DirEntries())
            if (n.find(".tmp-") != std::string::npos) names.push_back(n);
        return names;
    }
    // What the file on disk holds for `key`, read without opening a store (which would need the
    // lock a live store holds).
    int32_t SavedInt(const std::string& key, const fs::path& file = {}) const {
        platform::PrefsMap values;
        std::string error;
        // The two failures stay distinct: -999 means the file did not decode, -1 means it decoded
        // but lacks the key. A key holding another kind makes std::get throw. Tests therefore
        // avoid storing these two numbers in keys they check this way.
        if (!platform::DecodePrefs(ReadRaw(file.empty() ? File() : file), values, error)) return -999;
        auto it = values.find(key);
        return it == values.end() ? -1 : std::get<int32_t>(it->second);
    }
    // A file that cannot be opened reads as an empty string, which the decoder rejects, so
    // SavedInt gives -999 for a missing file.
    static std::string ReadRaw(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

// Comparing bits tells apart what == on floats cannot: 0.0f == -0.0f is true, and a NaN is unequal
// even to itself.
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
    // The NUL is appended as a separate char because building a std::string from a plain literal
    // stops at the first NUL. The text after it shows that a loader has not cut the value short
    // there.
    const std::string tricky =
        std::string("Việt \"quoted\" back\\slash\nnew line \t tab 日本語 🎮 ") + '\0' + "after NUL";
    {
        PrefsStore store(dir_);
        store.SetInt("currentLevel", 7);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        for (size_t i = 0; i < std::size(floats); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        // This is 2^64 - 1, far beyond the int32 range, so it is kept as text and must come back
        // digit for digit.
        store.SetString("currentCoin", "18446744073709551615");
        store.SetString("tricky", tricky);
        store.SetString("empty", "");
        store.SetString("ключ ✓", "значение");
        // Neither the key nor the value is valid UTF-8, so JSON text cannot hold these bytes as
        // they are. Both must still come back unchanged.
        store.SetString(std::string("bad\xff\xfe key"), std::string("bad \xc0\xaf"
                                                                    " bytes"));
        ASSERT_TRUE(store.Save());
    }
    // The first store went out of scope with the block above. Were it still alive, this one would
    // be refused and read only defaults.
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("currentLevel"), 7);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(store.GetFloat("f" + std::to_string(i), 99.0f)), Bits(floats[i])) << i;
    EXPECT_EQ(store.GetString("currentCoin"), "18446744073709551615");
    EXPECT_EQ(store.GetString("tricky"), tricky);
    EXPECT_TRUE(store.HasKey("empty"));
    // A stored empty string is a value, not an absence, so the default must not be returned.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("ключ ✓"), "значение");
    EXPECT_EQ(store.GetString(std::string("bad\xff\xfe key")), std::string("bad \xc0\xaf"
                                                                           " bytes"));
    // Three ints, nine floats and five strings make 17 keys, so nothing was dropped, merged or
    // added on the way.
    EXPECT_EQ(store.Keys().size(), 3u + std::size(floats) + 5u);
}

TEST_F(PrefsTest, AbsentKeyOrOtherKindReadsDefault) {
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("nope", 42), 42);
    EXPECT_EQ(store.GetFloat("nope", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("nope", "dflt"), "dflt");
    // A read does not convert between kinds: an int 3 asked for as a string or a float counts as
    // absent and gives the caller's default.
    store.SetInt("k", 3);
    EXPECT_EQ(store.GetString("k", "s"), "s");
    EXPECT_EQ(store.GetFloat("k", 2.0f), 2.0f);
}

// Kinds share one set of keys. Storing a string under "k" removes the int that was there, both in
// memory and in the file, rather than keeping one value per kind.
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
        // Both keys are already on disk here, so the deletion itself has to mark the store as
        // changed, or the next Save would leave "a" in the file.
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
        // The store goes away with unsaved changes, and its destructor must not write them: the
        // reopened store has to show 1, not 2.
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
    // The child has to leave through _exit. If it returned, it would carry on as a second copy of
    // the test program and its teardown would delete the directory the parent still uses. Exit
    // code 3 means the save itself failed.
    if (child == 0) {
        PrefsStore store(dir_);
        store.SetInt("flushed", 11);
        store.SetFloat("flushedFloat", 0.25f);
        if (!store.Save()) ::_exit(3);
        store.SetInt("lost", 12);
        ::_exit(0);  // no destructors, no flush
    }
    int status = 0;
    // Waiting for the child first means that its hold on the directory has ended before the parent
    // opens a store there.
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
        // The loop has no end, so the child never gets back into the test framework; only the
        // signal stops it. Counter and padding change together before each Save, which makes a
        // mixture of two saves detectable.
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
    // kill only sends the signal. Until waitpid returns, the child may still be writing or holding
    // the directory, so the store is opened after it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    LogCapture log;
    PrefsStore store(dir_);
    EXPECT_EQ(log.Count(platform::LogKind::Error), 0);
    const int32_t counter = store.GetInt("counter");
    EXPECT_GE(counter, 1);
    // The padding ends in the counter of the same save: counter 41 must come with 20000 x's
    // followed by "41". Any other pairing would mean the file mixes two saves.
    EXPECT_EQ(store.GetString("padding"), std::string(20000, 'x') + std::to_string(counter));
    // An empty notice shows that the current file was good and the store did not have to recover
    // from an earlier generation.
    EXPECT_EQ(store.Notice(), "");
    // Opening also removed any temporary file the kill left behind.
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PrefsTest, TruncatedFileWithNoEarlierSaveIsSetAsideAndTheLossIsToldOnce) {
    {
        PrefsStore store(dir_);
        store.SetInt("a", 1);
        store.SetString("b", "some text that makes the file longer");
        store.Save();  // the first save: there is no previous generation yet
    }
    const std::string whole = ReadRaw(File());
    // Half of a JSON document lacks its closing brackets, so the file can be read but not decoded.
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteRaw(truncated);

    {
        LogCapture log;
        PrefsStore store(dir_);
        EXPECT_TRUE(log.ContainsError(File().string()));
        EXPECT_TRUE(store.Keys().empty());
        // Damaged contents are reported through Notice, not OpenError. OpenError is for a store
        // that may not write, while this one starts empty and can save again.
        EXPECT_EQ(store.OpenError(), "");
        const fs::path aside = dir_ / "prefs.json.corrupt-1";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(ReadRaw(aside), truncated);
        EXPECT_NE(store.Notice().find(File().string()), std::string::npos) << store.Notice();
        EXPECT_NE(store.Notice().find(aside.string()), std::string::npos) << store.Notice();
        EXPECT_NE(store.Notice().find("all progress is lost"), std::string::npos) << store.Notice();
        EXPECT_EQ(store.Notice().find('\n'), std::string::npos);
        // The damaged file was moved, not copied, so its old name stays free until the next save.
        EXPECT_FALSE(fs::exists(File()));

        // The store works normally afterwards.
        store.SetInt("fresh", 5);
        ASSERT_TRUE(store.Save());
    }
    // The second opening finds a good file and must be silent, even though the set-aside copy is
    // still in the directory.
    PrefsStore again(dir_);
    EXPECT_EQ(again.GetInt("fresh"), 5);
    EXPECT_EQ(again.Notice(), "");
}

TEST_F(PrefsTest, GarbageFilesAreEachSetAsideWithoutCrashing) {
    // The rows get further and further into the format: bytes that are not JSON, then JSON with
    // the wrong shape, format name or version, then single bad entries. The second row passes its
    // length, 12, because it starts with a NUL. 4294967296 is 2^32, too large for an int32, and
    // the last row repeats a key.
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
        // Earlier set-aside files stay in the directory, so the number in the name goes up with
        // each round: the first bad file becomes corrupt-1, the second corrupt-2.
        ++n;
        WriteRaw(bytes);
        // The capture has to exist before the store, because the error is logged while the store
        // is being constructed. A new one each round keeps an earlier round's error from
        // satisfying the check.
        LogCapture log;
        PrefsStore store(dir_);
        EXPECT_TRUE(log.ContainsError(File().string())) << bytes;
        EXPECT_TRUE(store.Keys().empty()) << bytes;
        EXPECT_TRUE(fs::exists(dir_ / ("prefs.json.corrupt-" + std::to_string(n)))) << bytes;
        EXPECT_FALSE(fs::exists(File())) << bytes;
    }
}

// What stands at the store's path is not a file the game wrote: reading it would block, never
// end, or fail. Each is an error that leaves it alone; the store starts empty and never writes.
TEST_F(PrefsTest, AFileThatCannotBeReadIsAnErrorNeverAReset) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }},
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"a symlink to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a symlink to an empty device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a symlink itself and does not follow it, so the device behind the
        // previous case is left alone.
        fs::remove_all(File());
        c.make(File());
        // symlink_status describes the link and not its target, so the later comparison would
        // notice a link that had been replaced by a regular file.
        const auto before = fs::symlink_status(File()).type();
        {
            LogCapture log;
            PrefsStore store(dir_);  // returns at once, whatever is there
            EXPECT_NE(store.OpenError().find(File().string()), std::string::npos) << store.OpenError();
            EXPECT_TRUE(log.ContainsError(File().string()));
            store.SetInt("k", 1);
            EXPECT_FALSE(store.Save());
            EXPECT_NE(store.LastSaveError().find(File().string()), std::string::npos)
                << store.LastSaveError();
        }
        EXPECT_EQ(fs::symlink_status(File()).type(), before);
        EXPECT_FALSE(fs::exists(dir_ / "prefs.json.corrupt-1"));
    }
}

TEST_F(PrefsTest, PermissionDeniedIsAnErrorAndTheFileIsKept) {
    // Permission bits do not stop root from reading, so the refusal tested here would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    {
        PrefsStore store(dir_);
        store.SetInt("level", 8);
        ASSERT_TRUE(store.Save());
    }
    fs::permissions(File(), fs::perms::none);
    PrefsStore store(dir_);
    EXPECT_NE(store.OpenError().find("Permission denied"), std::string::npos) << store.OpenError();
    store.SetInt("level", 1);
    EXPECT_FALSE(store.Save());
    // Reading is allowed again only so that SavedInt can look at the file. It must still hold 8,
    // not the 1 the refused store was given.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SavedInt("level"), 8);
}

// Every way a file can read but not decode; each falls back to the generation before it.
TEST_F(PrefsTest, ADamagedFileGivesWayToThePreviousGeneration) {
    // A valid beginning of a file; the cases below add one bad list of entries and the closing
    // brackets, so the entry is the only thing wrong.
    const std::string entry = R"({"format":"quarrytide-prefs","version":1,"entries":[)";
    struct Case {
        const char* what;
        // std::function rather than a plain function pointer, since some of the lambdas capture
        // entry.
        std::function<std::string(const std::string& good)> damage;
    };
    // 2147483648 is one more than the largest int32. The nesting case would exhaust the stack of a
    // parser that recurses without a limit. The last case adds only trailing spaces, which JSON
    // permits, so it is the size alone that makes the file unacceptable.
    const Case cases[] = {
        {"one byte missing", [](const std::string& g) { return g.substr(0, g.size() - 3); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"int of 2^31", [&](const std::string&) { return entry + R"({"key":"level","int":2147483648}]})"; }},
        {"1.5 for an int", [&](const std::string&) { return entry + R"({"key":"level","int":1.5}]})"; }},
        {"duplicate key",
         [&](const std::string&) { return entry + R"({"key":"a","int":1},{"key":"a","int":2}]})"; }},
        {"deep nesting",
         [](const std::string&) { return std::string(100000, '[') + std::string(100000, ']'); }},
        {"beyond the size cap",
         [](const std::string& g) { return g + std::string(platform::kDefaultReadCap, ' '); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting without the directory gives every case its own first and second save and lets
        // the set-aside file be corrupt-1 each time. The store creates the directory again.
        fs::remove_all(dir_);
        {
            PrefsStore store(dir_);
            store.SetInt("level", 3);
            ASSERT_TRUE(store.Save());
            store.SetInt("level", 4);  // the newest generation, the one to be damaged
            ASSERT_TRUE(store.Save());
        }
        // The second save kept the first as the previous generation, so 3 is what the store should
        // fall back to once the 4 is damaged.
        EXPECT_EQ(SavedInt("level", dir_ / "prefs.json.prev"), 3);
        const std::string damaged = c.damage(ReadRaw(File()));
        WriteRaw(damaged);
        {
            LogCapture log;
            PrefsStore store(dir_);
            EXPECT_EQ(store.OpenError(), "");
            EXPECT_EQ(store.GetInt("level"), 3);
            EXPECT_NE(store.Notice().find("save before it"), std::string::npos) << store.Notice();
            EXPECT_NE(store.Notice().find("prefs.json.corrupt-1"), std::string::npos) << store.Notice();
            EXPECT_TRUE(log.ContainsError(File().string()));
            // Compared inside EXPECT_TRUE so that a failure does not print both strings, which are
            // very long in the last two cases.
            EXPECT_TRUE(ReadRaw(dir_ / "prefs.json.corrupt-1") == damaged);
            // The good generation is the current file again, even if the game is killed now.
            EXPECT_EQ(SavedInt("level"), 3);
        }
    }
}

TEST_F(PrefsTest, AMissingFileBesideAPreviousGenerationUsesIt) {
    {
        PrefsStore store(dir_);
        store.SetInt("level", 3);
        store.Save();
        store.SetInt("level", 4);
        store.Save();
    }
    // Only the current file, holding 4, is removed. The store must take the 3 from the previous
    // generation instead of treating the directory as new and starting empty.
    fs::remove(File());
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("level"), 3);
    EXPECT_NE(store.Notice().find("is missing"), std::string::npos) << store.Notice();
}

TEST_F(PrefsTest, ASecondStoreOnTheSameDirectoryIsRefusedUntilTheFirstIsGone) {
    // Held by a pointer so that reset can end its life in the middle of the test.
    auto first = std::make_unique<PrefsStore>(dir_);
    first->SetInt("level", 5);
    {
        PrefsStore second(dir_);
        // The refusal applies within one process too, so the process named in the message is this
        // one.
        EXPECT_NE(second.OpenError().find("another quarrytide (process " + std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second.OpenError();
        second.SetInt("level", 1);
        EXPECT_FALSE(second.Save());
    }
    // The refused store has been destroyed by now, and that must not have released the first
    // store's hold or changed its data.
    EXPECT_TRUE(first->Save());
    first.reset();
    PrefsStore third(dir_);
    EXPECT_EQ(third.OpenError(), "");
    EXPECT_EQ(third.GetInt("level"), 5);

    // A holder that dies without cleaning up leaves the directory free.
    const fs::path other = dir_ / "other";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit skips this store's destructor, so the directory can become free only through the
        // death of the process. The exit code tells the parent whether the child really held it.
        PrefsStore held(other);
        ::_exit(held.OpenError().empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(PrefsStore(other).OpenError(), "");
}

TEST_F(PrefsTest, ADataDirectoryThatCannotBeUsedIsAnError) {
    std::ofstream(dir_ / "plain") << "x";
    // In turn: a plain file where the directory should be, a path below a plain file, a directory
    // that cannot be created in /proc, and one that exists there but takes no files.
    std::vector<fs::path> dirs = {dir_ / "plain", dir_ / "plain" / "below", "/proc/self/quarrytide",
                                  "/proc/self"};
    if (::geteuid() != 0) {  // root writes into read-only directories
        fs::create_directory(dir_ / "readonly");
        // Without the write permission the directory can be listed and entered, but no file can be
        // created in it.
        fs::permissions(dir_ / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        dirs.push_back(dir_ / "readonly");
    }
    for (const fs::path& dir : dirs) {
        SCOPED_TRACE(dir.string());
        PrefsStore store(dir);
        EXPECT_NE(store.OpenError().find(dir.string()), std::string::npos) << store.OpenError();
        store.SetInt("k", 1);
        EXPECT_FALSE(store.Save());
        EXPECT_FALSE(store.LastSaveError().empty());
        // A save refused because the store never opened properly still counts as a failed one.
        EXPECT_EQ(store.FailedSaveCount(), 1);
    }
}

TEST_F(PrefsTest, TickFlushesAboutOneSecondAfterTheFirstChange) {
    PrefsStore store(dir_);
    store.Tick(10.0);
    store.SetInt("k", 1);
    store.Tick(10.4);
    // The wait runs from the first change, made when the clock stood at 10.0, so the flush is due
    // at 11.0. Had this second change restarted it, the flush would come only at 11.4, and a store
    // changed constantly might never be flushed.
    store.SetInt("k2", 2);  // a later change does not push the flush back
    store.Tick(10.9);
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_FALSE(fs::exists(File()));
    store.Tick(11.0);
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_FALSE(store.IsDirty());
    store.Tick(20.0);  // nothing to do
    EXPECT_EQ(store.SaveCount(), 1);

    EXPECT_EQ(SavedInt("k"), 1);
    EXPECT_EQ(SavedInt("k2"), 2);
}

TEST_F(PrefsTest, TickBeforeAnyTickStampsOnFirstTickAndIntervalIsConfigurable) {
    PrefsStore store(dir_);
    store.SetAutoFlushInterval(5.0);
    // The store has no clock of its own, so the change gets its time from the first Tick, 100.0.
    // With the interval of 5 the flush is due at 105.0, and 104.9 is still too early.
    store.SetInt("k", 1);  // no Tick seen yet
    store.Tick(100.0);
    store.Tick(104.9);
    EXPECT_EQ(store.SaveCount(), 0);
    store.Tick(105.0);
    EXPECT_EQ(store.SaveCount(), 1);
}

// A countdown stored every frame: it never starts the auto-flush itself, rides along with the
// next flush of anything else, and is saved on pause and quit.
TEST_F(PrefsTest, AValueKeptUntilTheNextSaveGoesWithTheNextFlush) {
    // The float counterpart of SavedInt, with the same two answers: -999 for a file that does not
    // decode, -1 for an absent key.
    auto savedFloat = [&](const std::string& key) {
        platform::PrefsMap values;
        std::string error;
        if (!platform::DecodePrefs(ReadRaw(File()), values, error)) return -999.f;
        auto it = values.find(key);
        return it == values.end() ? -1.f : std::get<float>(it->second);
    };
    PrefsStore store(dir_);
    for (int frame = 0; frame <= 600; ++frame) {  // ten seconds of frames
        store.SetFloatUntilNextSave("timer", static_cast<float>(frame));
        // Frame 600 is at 10.0 seconds, ten times the usual one-second wait, so an ordinary
        // SetFloat here would have caused several flushes.
        store.Tick(frame / 60.0);
    }
    EXPECT_EQ(store.SaveCount(), 0);
    EXPECT_EQ(store.GetFloat("timer"), 600.f) << "readers see it at once";
    EXPECT_TRUE(store.IsDirty());

    // An ordinary change starts the wait, and the single flush that follows writes both coins and
    // the latest timer value, 601. The later Tick finds nothing left to save.
    store.SetInt("coins", 5);
    store.SetFloatUntilNextSave("timer", 601.f);
    store.Tick(11.0);
    store.Tick(12.0);
    EXPECT_EQ(store.SaveCount(), 1);
    EXPECT_EQ(savedFloat("timer"), 601.f);
    EXPECT_FALSE(store.IsDirty());

    store.SetFloatUntilNextSave("timer", 602.f);
    store.OnPause();
    EXPECT_EQ(savedFloat("timer"), 602.f);
    store.SetFloatUntilNextSave("timer", 602.f);  // unchanged: nothing to save
    EXPECT_FALSE(store.IsDirty());
    store.SetFloatUntilNextSave("timer", 603.f);
    store.OnQuit();
    // One save each from the auto-flush, the pause and the quit. The repeated 602 added none.
    EXPECT_EQ(store.SaveCount(), 3);
    EXPECT_EQ(savedFloat("timer"), 603.f);
}

TEST_F(PrefsTest, PauseAndQuitFlush) {
    PrefsStore store(dir_);
    store.SetInt("p", 1);
    store.OnPause();
    EXPECT_EQ(store.SaveCount(), 1);
    store.SetInt("q", 2);
    store.OnQuit();
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(SavedInt("q"), 2);
}

TEST_F(PrefsTest, SettingTheSameValueDoesNotDirty) {
    PrefsStore store(dir_);
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.Save();
    // A NaN is unequal to itself under ==, so a store comparing that way would see a change at
    // every call and keep rewriting the file. The same bits must count as the same value.
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    store.DeleteKey("absent");
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PrefsTest, AtomicWritesLeaveNoTemporaryFilesAndEachFlushKeepsTheOneBefore) {
    const fs::path prev = dir_ / "prefs.json.prev";
    {
        PrefsStore store(dir_);
        for (int i = 0; i < 50; ++i) {
            store.SetInt("i", i);
            ASSERT_TRUE(store.Save());
            EXPECT_EQ(SavedInt("i"), i);
            // After save i the current file holds i and the previous one i - 1; the first save has
            // nothing before it. The loop therefore ends with 49 and 48.
            if (i > 0) {
                EXPECT_EQ(SavedInt("i", prev), i - 1);
            }
        }
        EXPECT_EQ(TempFiles(), std::vector<std::string>{});
    }
    // The previous generation is a file of its own: damage to the current one leaves it whole.
    WriteRaw("{\"half");
    EXPECT_EQ(SavedInt("i", prev), 48);

    // Linking a file onto a name it already has changes nothing and leaves no temporary name.
    std::string error;
    ASSERT_TRUE(platform::LinkAtomically(prev, dir_ / "twin", error)) << error;
    // The second call finds the name already standing for the same file and still has to succeed.
    ASSERT_TRUE(platform::LinkAtomically(prev, dir_ / "twin", error)) << error;
    EXPECT_EQ(SavedInt("i", dir_ / "twin"), 48);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
    // A missing source makes the call fail without touching the existing twin, which still reads
    // 48.
    EXPECT_FALSE(platform::LinkAtomically(dir_ / "absent", dir_ / "twin", error));
    EXPECT_EQ(SavedInt("i", dir_ / "twin"), 48);
}

TEST_F(PrefsTest, StaleTemporaryFilesAreRemovedOnOpen) {
    {
        PrefsStore store(dir_);
        store.SetInt("k", 1);
        store.Save();
    }
    // Leftovers are made for both the current and the previous file, since a kill can interrupt
    // the writing of either. Each stream is a temporary that closes at the end of its statement,
    // before the store opens.
    std::ofstream(dir_ / "prefs.json.tmp-999-1") << "{\"half";
    std::ofstream(dir_ / "prefs.json.prev.tmp-999-2") << "{\"half";
    PrefsStore store(dir_);
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(TempFiles(), std::vector<std::string>{});
}

TEST_F(PrefsTest, FailedSaveIsReportedKeepsChangesAndBacksOff) {
    const fs::path sub = dir_ / "sub";
    PrefsStore store(sub);
    store.SetInt("k", 1);
    // The store opened normally and its directory is removed afterwards, so the failure arises in
    // the save and not in the opening.
    fs::remove_all(sub);  // the directory vanished: writes fail
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.ContainsError(sub.string()));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("k"), 1);

    // Cleared so that the counts below cover only the errors from the automatic attempts.
    log.Clear();
    for (int frame = 0; frame <= 600; ++frame) store.Tick(frame / 60.0);  // ten seconds of frames
    EXPECT_GE(log.Count(platform::LogKind::Error), 1);
    // The loop makes 601 ticks with a change waiting. Trying again at every frame would log
    // hundreds of errors; at most five means the attempts are spaced out, and at least one that
    // they do go on.
    EXPECT_LE(log.Count(platform::LogKind::Error), 5);

    fs::create_directories(sub);
    EXPECT_TRUE(store.Save());
    PrefsStore reader(sub);
    EXPECT_EQ(reader.GetInt("k"), 1);
}

TEST_F(PrefsTest, InMemoryStoreWritesNothing) {
    // Without a directory the store lives in memory. Save still succeeds and clears the changed
    // state, so callers need no special case, but SaveCount stays at 0 because nothing was
    // written.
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
    // 0.5f has the bits 0x3F000000, which is 1056964608 in decimal. Storing the bits as an integer
    // avoids any rounding through decimal text.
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
    // Closing first puts the facade in its in-memory state whatever ran before.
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
    // Opening another directory saves the old store's changes first. No Save or Tick came before
    // it, so the 9 found in "first" below can only come from this replacement.
    PlayerPrefs::Open(dir_ / "second");  // flushes the first
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetString("name", "b");
    // The new store has seen no Tick yet, so this one only gives the change its time; the next,
    // one second later, is when the flush falls due.
    PlayerPrefs::Tick(0.0);
    PlayerPrefs::Tick(1.0);
    PlayerPrefs::Close();
    // The facade has been closed, so both directories are free to open. Each temporary store is
    // destroyed at the end of its statement.
    EXPECT_EQ(PrefsStore(dir_ / "first").GetInt("level"), 9);
    EXPECT_EQ(PrefsStore(dir_ / "second").GetString("name"), "b");
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
}

TEST(DataDirTest, EnvironmentDecidesTheDefaultDataDirectory) {
    // Built with a name only, each object just remembers the current value and puts it back at the
    // end, so the changes below do not reach other tests.
    ScopedEnv qt("QT_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    qt.Set("/data/qt");
    xdg.Set("/xdg");
    home.Set("/home/ann");
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/data/qt"));
    // An empty variable counts as unset, so the choice moves on to XDG_DATA_HOME. QT_DATA_DIR is
    // used exactly as given, while the other two get a quarrytide directory below them.
    qt.Set("");
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/xdg/quarrytide"));
    // A relative XDG_DATA_HOME is passed over, with the same result as leaving it unset: the path
    // is built from HOME.
    xdg.Set("relative/ignored");
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/home/ann/.local/share/quarrytide"));
    xdg.Unset();
    EXPECT_EQ(platform::DefaultDataDir(), fs::path("/home/ann/.local/share/quarrytide"));
}

}  // namespace
