// Tests of platform/settings: the settings file, environment overrides, typed getters, secrets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/Debug.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsFile.h"
#include "tests/platform/platform_test_support.h"

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::Settings;
using platform_test::ScopedEnv;

namespace {

// A raw string, so backslashes reach the parser as they would from a file: the \n in "quoted" is
// two characters that the parser has to turn into a line break.
constexpr const char* kFile = R"(# Quarrytide settings
  # indented comment

ads.inter_unit = 0123456789abcdef
net.telemetry_host=telemetry.example.org
sdk.fill_rate = 0.75
sdk.load_delay_ms = 250
sdk.rewarded_fails = yes
url = https://example.org/page#anchor
ads.sdk_key = not-a-real-key
quoted = "  keeps blanks \"and\" \\ escapes\n"
empty =
)";

TEST(SettingsTest, ReadsTheFileFormat) {
    Settings s;
    // Keeps variables set on the machine running the test from replacing the values in the text.
    s.SetUseEnvironment(false);
    ASSERT_TRUE(s.LoadFromString(kFile, "test.cfg")) << s.LastError();
    EXPECT_EQ(s.Get("ads.inter_unit"), "0123456789abcdef");
    EXPECT_EQ(s.Get("net.telemetry_host"), "telemetry.example.org");
    // A # inside a value belongs to it; only lines that begin with one, indented or not, are
    // comments.
    EXPECT_EQ(s.Get("url"), "https://example.org/page#anchor");
    EXPECT_EQ(s.Get("quoted"), "  keeps blanks \"and\" \\ escapes\n");
    EXPECT_TRUE(s.Has("empty"));
    // A key with nothing after the equals sign is present, so its empty value wins over the
    // default.
    EXPECT_EQ(s.Get("empty", "dflt"), "");
    EXPECT_FALSE(s.Has("absent"));
    EXPECT_EQ(s.Get("absent", "dflt"), "dflt");
    EXPECT_EQ(s.Keys().size(), 9u);
}

TEST(SettingsTest, TypedGetters) {
    Settings s;
    s.SetUseEnvironment(false);
    ASSERT_TRUE(s.LoadFromString(kFile, "test.cfg"));
    EXPECT_FLOAT_EQ(s.GetFloat("sdk.fill_rate", 1.0f), 0.75f);
    EXPECT_DOUBLE_EQ(s.GetDouble("sdk.fill_rate"), 0.75);
    EXPECT_EQ(s.GetInt("sdk.load_delay_ms", 0), 250);
    EXPECT_TRUE(s.GetBool("sdk.rewarded_fails", false));
    EXPECT_EQ(s.GetInt("absent", 7), 7);
    EXPECT_TRUE(s.GetBool("absent", true));
    // Booleans are read without regard to case or surrounding blanks.
    s.Set("b1", " OFF ");
    s.Set("b2", "1");
    s.Set("i", "-42");
    s.Set("plus", "+3");
    EXPECT_FALSE(s.GetBool("b1", true));
    EXPECT_TRUE(s.GetBool("b2"));
    EXPECT_EQ(s.GetInt("i"), -42);
    EXPECT_EQ(s.GetInt("plus"), 3);

    LogCapture log;
    // Text that is not a number gives the default, and the warning names the key so that the
    // setting can be found.
    EXPECT_EQ(s.GetInt("net.telemetry_host", 9), 9);
    EXPECT_TRUE(log.Contains("net.telemetry_host"));
    // Larger than a 32-bit int can hold (2147483647): the default comes back, not a wrapped or
    // clipped number.
    s.Set("overflow", "99999999999");
    EXPECT_EQ(s.GetInt("overflow", 1), 1);
    EXPECT_FALSE(s.GetBool("url", false));
    // This name, with its blank and x, is not a key in the file, so the default comes back and not
    // the 250 of the similar key.
    EXPECT_EQ(s.GetFloat("sdk.load_delay_ms x", 2.0f), 2.0f);
    // The whole text has to be a number; the 1.5 in front is not taken on its own.
    s.Set("half", "1.5x");
    EXPECT_EQ(s.GetDouble("half", 4.0), 4.0);
}

// The layers are taken off one at a time: first the value set in code, then the environment's,
// until the file's shows again.
TEST(SettingsTest, EnvironmentOverridesFileAndSetOverridesBoth) {
    Settings s;
    ASSERT_TRUE(s.LoadFromString(kFile, "test.cfg"));
    // The variable's name is the key in capitals after QT_, with dots and dashes turned into
    // underscores.
    EXPECT_EQ(Settings::EnvName("ads.inter_unit"), "QT_ADS_INTER_UNIT");
    EXPECT_EQ(Settings::EnvName("sdk.fill-rate"), "QT_SDK_FILL_RATE");
    {
        ScopedEnv env("QT_ADS_INTER_UNIT", "fedcba9876543210");
        // This key is in no file, which shows that a variable can supply a setting by itself and
        // not only replace one.
        ScopedEnv only("QT_SDK_APP_OPEN_DELAY", "3");
        EXPECT_EQ(s.Get("ads.inter_unit"), "fedcba9876543210");
        EXPECT_EQ(s.GetInt("sdk.app_open_delay"), 3);
        s.Set("ads.inter_unit", "override");
        EXPECT_EQ(s.Get("ads.inter_unit"), "override");
        s.Unset("ads.inter_unit");
        EXPECT_EQ(s.Get("ads.inter_unit"), "fedcba9876543210");
        // Switching the environment off takes effect at once, without loading the file again, and
        // a key known only from a variable is then absent.
        s.SetUseEnvironment(false);
        EXPECT_EQ(s.Get("ads.inter_unit"), "0123456789abcdef");
        EXPECT_FALSE(s.Has("sdk.app_open_delay"));
    }
}

TEST(SettingsTest, MalformedFileNamesTheLineAndKeepsPreviousValues) {
    Settings s;
    s.SetUseEnvironment(false);
    ASSERT_TRUE(s.LoadFromString("a = 1\n", "good.cfg"));
    const std::pair<const char*, const char*> cases[] = {
        {"a = 1\njust words\n", "bad.cfg:2:"},
        {"bad key = 1\n", "bad.cfg:1:"},
        {"= 1\n", "bad.cfg:1:"},
        {"x = \"open\n", "bad.cfg:1:"},
        {"x = \"bad \\q escape\"\n", "bad.cfg:1:"},
        {"x = 1\n\nx = 2\n", "bad.cfg:3:"},
    };
    for (const auto& [text, where] : cases) {
        LogCapture log;
        EXPECT_FALSE(s.LoadFromString(text, "bad.cfg")) << text;
        EXPECT_TRUE(log.ContainsError(where)) << text << " / " << s.LastError();
        EXPECT_EQ(s.Get("a"), "1");
    }
}

TEST(SettingsTest, LoadsAFileAndReportsAMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("qt-settings-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Windows line endings, which must not end up in the values. The unnamed stream closes at the
    // end of the statement, so the text is on disk before it is loaded.
    std::ofstream(dir / "settings.cfg") << "net.host = example.org\r\nads.banner_unit = 00ff\r\n";
    Settings s;
    s.SetUseEnvironment(false);
    ASSERT_TRUE(s.LoadFile(dir / "settings.cfg")) << s.LastError();
    EXPECT_EQ(s.Get("net.host"), "example.org");
    EXPECT_EQ(s.Get("ads.banner_unit"), "00ff");
    LogCapture log;
    EXPECT_FALSE(s.LoadFile(dir / "nope.cfg"));
    EXPECT_TRUE(log.Contains((dir / "nope.cfg").string()));
    EXPECT_EQ(s.Get("net.host"), "example.org");
    fs::remove_all(dir);
}

TEST(SettingsTest, StartupFileIsOptionalInTheDataDirectoryButNotWhenNamed) {
    const fs::path dir = fs::temp_directory_path() / ("qt-startup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ScopedEnv named("QT_SETTINGS_FILE");
    // Without this, a variable set outside the test would name a file and the optional case could
    // not be tested.
    named.Unset();
    Settings s;
    s.SetUseEnvironment(false);
    {
        LogCapture log;
        EXPECT_TRUE(s.LoadStartupFile(dir));  // no settings.cfg: normal, and quiet
        EXPECT_EQ(log.Lines().size(), 0u);
    }
    std::ofstream(dir / "settings.cfg") << "ads.stand_in.reward = refuse\n";
    ASSERT_TRUE(s.LoadStartupFile(dir)) << s.LastError();
    EXPECT_EQ(s.Get("ads.stand_in.reward"), "refuse");

    // A named file must be there, and nothing at the path may block or flood the reader.
    ASSERT_EQ(::mkfifo((dir / "fifo.cfg").c_str(), 0600), 0);
    // Reading this link would never end, and opening the fifo would wait for a writer, so both
    // have to be refused by the kind of file they are.
    fs::create_symlink("/dev/zero", dir / "zero.cfg");
    std::ofstream(dir / "bad.cfg") << "ok = 1\nno equals sign\n";
    const std::pair<const char*, const char*> refused[] = {
        {"missing.cfg", "no such file"},
        {"fifo.cfg", "not a regular file"},
        {"zero.cfg", "not a regular file"},
        {"bad.cfg", "bad.cfg:2:"},
    };
    for (const auto& [file, why] : refused) {
        // A good settings.cfg still lies in the data directory, so each failure also shows that
        // there is no falling back to it when a file was named.
        named.Set((dir / file).c_str());
        EXPECT_FALSE(s.LoadStartupFile(dir)) << file;
        EXPECT_NE(s.LastError().find(why), std::string::npos) << s.LastError();
        EXPECT_EQ(s.Get("ads.stand_in.reward"), "refuse") << file;  // what was loaded stays
    }
    fs::remove_all(dir);
}

TEST(SettingsTest, DefaultFileFollowsTheEnvironment) {
    ScopedEnv file("QT_SETTINGS_FILE", "/etc/qt/settings.cfg");
    EXPECT_EQ(Settings::DefaultFile(), fs::path("/etc/qt/settings.cfg"));
    // An empty variable counts as not set, so the data directory decides.
    ScopedEnv none("QT_SETTINGS_FILE", "");
    ScopedEnv data("QT_DATA_DIR", "/data/qt");
    EXPECT_EQ(Settings::DefaultFile(), fs::path("/data/qt/settings.cfg"));
}

TEST(SettingsTest, SecretsAreRecognisedAndMasked) {
    Settings s;
    s.SetUseEnvironment(false);
    // Different spellings of the same idea: capitals inside a word, dashes, underscores, and "key"
    // alone. In the next list "keyboard_layout" shows that merely beginning with "key" is not
    // enough.
    for (const char* key : {"ads.sdk_key", "apiKey", "telemetry.api-key", "net.access_key", "consent_secret",
                            "auth.token", "db.password", "key"})
        EXPECT_TRUE(s.IsSecret(key)) << key;
    for (const char* key : {"ads.inter_unit", "net.telemetry_host", "sdk.fill_rate", "keyboard_layout"})
        EXPECT_FALSE(s.IsSecret(key)) << key;
    EXPECT_FALSE(s.IsSecret("ads.mediation"));
    s.MarkSecret("ads.mediation");
    EXPECT_TRUE(s.IsSecret("ads.mediation"));
    // A key marked by hand is recognised under its variable name too, which Dump needs for values
    // from the environment.
    EXPECT_TRUE(s.IsSecret("QT_ADS_MEDIATION"));
}

TEST(SettingsTest, DumpMasksSecretsEverywhere) {
    Settings s;
    // The environment stays on in this test, because the dump has to cover variables as well as
    // the file and values set in code.
    ASSERT_TRUE(s.LoadFromString(kFile, "test.cfg"));
    s.Set("net.secret_salt", "pepper123");
    // An empty secret is shown as empty, not as stars, so the reader can tell that it was never
    // filled in.
    s.Set("telemetry.token", "");
    ScopedEnv envSecret("QT_EXTRA_API_KEY", "envsecret456");
    ScopedEnv envPlain("QT_EXTRA_HOST", "host.example");
    const std::string dump = s.Dump();
    // Absence alone would also hold for an empty dump, so the checks that follow look for the
    // masked lines and the plain values too.
    EXPECT_EQ(dump.find("not-a-real-key"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("pepper123"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("envsecret456"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ads.sdk_key = ******"), std::string::npos) << dump;
    EXPECT_NE(dump.find("telemetry.token = \n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("ads.inter_unit = 0123456789abcdef"), std::string::npos) << dump;
    EXPECT_NE(dump.find("QT_EXTRA_HOST = host.example (environment)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("QT_EXTRA_API_KEY = ****** (environment)"), std::string::npos) << dump;

    LogCapture log;
    // The log is a second way out for the same values, so it is searched line by line as well.
    s.LogDump();
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("not-a-real-key"), std::string::npos);
        EXPECT_EQ(line.text.find("pepper123"), std::string::npos);
    }
    EXPECT_TRUE(log.Contains("ads.sdk_key = ******"));

    // A secret that fails to parse is not shown in the warning either.
    LogCapture warn;
    EXPECT_EQ(s.GetInt("ads.sdk_key", 1), 1);
    EXPECT_TRUE(warn.Contains("ads.sdk_key"));
    EXPECT_FALSE(warn.Contains("not-a-real-key"));
}

TEST(SettingsTest, NothingIsBuiltIn) {
    Settings s;
    s.SetUseEnvironment(false);
    // A new object has no keys and an empty dump, so a value seen elsewhere must have come from a
    // file, the environment or Set.
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_EQ(s.Get("ads.sdk_key"), "");
    EXPECT_EQ(s.Dump(), "");
}

TEST(SettingsFileTest, KeyRules) {
    EXPECT_TRUE(platform::IsValidSettingsKey("ads.inter_unit-2"));
    EXPECT_FALSE(platform::IsValidSettingsKey(""));
    EXPECT_FALSE(platform::IsValidSettingsKey("with space"));
    // Letters outside ASCII are refused, as are blanks and the empty key.
    EXPECT_FALSE(platform::IsValidSettingsKey("ümlaut"));
}

}  // namespace
