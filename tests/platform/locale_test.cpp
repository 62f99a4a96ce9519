// Tests of platform/locale: loading translation tables, fallbacks, language names and callbacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/locale/LanguageNames.h"
#include "platform/locale/Localization.h"
#include "platform/log/Debug.h"

namespace fs = std::filesystem;
using platform::Localization;
using platform::LogCapture;

namespace {

// The rows are built with gaps: "DAY" has an empty French text and "ONLY_FRENCH" has no English
// one, so each drives a different fallback. The German and Vietnamese columns are spelled in
// capitals to send the loader through its alias handling.
constexpr const char* kTable = R"({
  "LEVEL": {"English": "Level", "French": "Niveau", "GERMANY": "Stufe", "VIETNAMESE": "Cấp"},
  "DAY":   {"English": "Day", "French": ""},
  "ONLY_FRENCH": {"French": "Seulement"}
})";

TEST(LocalizationTest, TranslatesWithFallbackToEnglishThenKey) {
    Localization loc;
    ASSERT_TRUE(loc.LoadFromString(kTable, "table.json"));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_EQ(loc.Translate("LEVEL"), "Level");
    // From here French is current, so the next lookups show its own text first, then English, then
    // the bare key.
    ASSERT_TRUE(loc.SetCurrentLanguage("French"));
    EXPECT_EQ(loc.Translate("LEVEL"), "Niveau");
    EXPECT_EQ(loc.Translate("DAY"), "Day");  // empty French text falls back to English
    EXPECT_EQ(loc.Translate("ONLY_FRENCH"), "Seulement");
    EXPECT_EQ(loc.Translate("MISSING"), "MISSING");
    // Japanese is accepted although kTable has no such column. Each lookup then goes to English,
    // and to the key where English is absent too.
    ASSERT_TRUE(loc.SetCurrentLanguage("Japanese"));
    EXPECT_EQ(loc.Translate("LEVEL"), "Level");
    EXPECT_EQ(loc.Translate("ONLY_FRENCH"), "ONLY_FRENCH");
    // Japanese is still current, so "Stufe" can come only from the language argument. Both
    // spellings must reach the column that the table calls "GERMANY".
    EXPECT_EQ(loc.Translate("LEVEL", "German"), "Stufe");
    EXPECT_EQ(loc.Translate("LEVEL", "GERMANY"), "Stufe");
    EXPECT_TRUE(loc.HasKey("DAY"));
    EXPECT_FALSE(loc.HasKey("MISSING"));
}

TEST(LocalizationTest, ColumnsAndNamesUseTheGamesAliases) {
    Localization loc;
    ASSERT_TRUE(loc.LoadFromString(kTable, "table.json"));
    // Columns are reported under their canonical names, not as the table spells them. The expected
    // order is alphabetical and also the order of first appearance, so this check does not tell
    // those two apart.
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "French", "German", "Vietnamese"}));
    ASSERT_TRUE(loc.SetCurrentLanguage("GERMANY"));
    EXPECT_EQ(loc.CurrentLanguage(), "German");
    EXPECT_EQ(loc.Translate("LEVEL"), "Stufe");
    ASSERT_TRUE(loc.SetCurrentLanguage("VIETNAMESE"));
    EXPECT_EQ(loc.CurrentLanguage(), "Vietnamese");
    EXPECT_EQ(loc.Translate("LEVEL"), "Cấp");
}

TEST(LocalizationTest, EverySettingsDropDownNameIsAcceptedAndReportedAsTheGameReadsIt) {
    // name set on change → name reported.
    const std::pair<const char*, const char*> table[] = {
        {"English", "English"},       {"VIETNAMESE", "Vietnamese"}, {"Japanese", "Japanese"},
        {"PORTUGUESE", "Portuguese"}, {"SPANISH", "Spanish"},       {"CHINESE", "Chinese"},
        {"KOREAN", "Korean"},         {"RUSSIAN", "Russian"},       {"GERMANY", "German"},
        {"FRENCH", "French"},         {"Indonesian", "Indonesian"}, {"ITALIAN", "Italian"},
    };
    // No table is loaded here, so each name has to be accepted from the built-in list alone.
    Localization loc;
    std::vector<std::string> reported;
    for (const auto& [set, shown] : table) {
        // The first row sets English, which is already current. Setting the same language again
        // must still return true.
        ASSERT_TRUE(loc.SetCurrentLanguage(set)) << set;
        EXPECT_EQ(loc.CurrentLanguage(), shown);
        reported.push_back(loc.CurrentLanguage());
    }
    // The lists are compared element by element, so the rows above must stay in the order of
    // GameLanguages(). A language added there needs a row at the same place here.
    EXPECT_EQ(reported, platform::GameLanguages());
}

TEST(LocalizationTest, UnknownLanguageIsRefusedUnlessATableHasIt) {
    Localization loc;
    // The capture has to exist before the refused call, or its message would not be recorded.
    LogCapture log;
    EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
    // A refused name leaves the language as it was.
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    EXPECT_TRUE(log.Contains("Klingon"));
    ASSERT_TRUE(loc.LoadFromString(R"({"HELLO": {"English": "Hello", "Klingon": "nuqneH"}})", "k.json"));
    // The lower-case name is matched against the loaded column without regard to case, and the
    // name reported afterwards has the table's spelling.
    ASSERT_TRUE(loc.SetCurrentLanguage("klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "Klingon");
    EXPECT_EQ(loc.Translate("HELLO"), "nuqneH");
}

TEST(LocalizationTest, MalformedInputNamesSourceAndEntryAndKeepsPreviousTables) {
    Localization loc;
    // The good table is loaded under another source name, so "bad.json" in a message can come only
    // from the failing load.
    ASSERT_TRUE(loc.LoadFromString(kTable, "good.json"));
    struct Case {
        const char* text;
        // Each of these texts must turn up both in the error log and in LastError().
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"{ not json", {"bad.json", "not valid JSON"}},
        {"[1,2]", {"bad.json", "top level"}},
        {R"({"LEVEL": "Level"})", {"bad.json", "\"LEVEL\""}},
        {R"({"LEVEL": {"English": 5}})", {"bad.json", "\"LEVEL\"", "\"English\""}},
        {R"({"": {"English": "x"}})", {"bad.json", "empty"}},
        {R"({"LEVEL": {"German": "a", "GERMANY": "b"}})", {"bad.json", "\"LEVEL\"", "twice"}},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the messages of an earlier case from satisfying this
        // one.
        LogCapture log;
        EXPECT_FALSE(loc.LoadFromString(c.text, "bad.json")) << c.text;
        for (const std::string& m : c.mentions) {
            EXPECT_TRUE(log.ContainsError(m)) << c.text << " should mention " << m;
            EXPECT_NE(loc.LastError().find(m), std::string::npos) << loc.LastError();
        }
        // Most of the bad inputs carry a "LEVEL" entry of their own. If one were applied in part,
        // this lookup would no longer give the English text of the good table.
        EXPECT_EQ(loc.Translate("LEVEL"), "Level") << c.text;
    }
}

TEST(LocalizationTest, LoadsFromFilesAndMerges) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("qt-locale-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the loads below read it.
    std::ofstream(dir / "a.json") << R"({"A": {"English": "a", "French": "fa"}})";
    std::ofstream(dir / "b.json") << R"({"A": {"French": "fa2"}, "B": {"English": "b"}})";
    std::ofstream(dir / "broken.json") << R"({"A": )";

    Localization loc;
    ASSERT_TRUE(loc.LoadFromFile(dir / "a.json"));
    // Merging works per language within an entry: "A" keeps its English text, its French goes from
    // "fa" to "fa2", and "B" is added.
    ASSERT_TRUE(loc.LoadFromFile(dir / "b.json", Localization::LoadMode::Merge));
    loc.SetCurrentLanguage("French");
    EXPECT_EQ(loc.Translate("A"), "fa2");
    // "B" has no French text, so this is the English fallback working on a merged entry.
    EXPECT_EQ(loc.Translate("B"), "b");
    {
        LogCapture log;
        // The load runs in the default mode, which replaces the tables on success. On failure the
        // merged ones must survive, as the lookup of "B" below shows.
        EXPECT_FALSE(loc.LoadFromFile(dir / "broken.json"));
        EXPECT_TRUE(log.ContainsError((dir / "broken.json").string()));
        EXPECT_FALSE(loc.LoadFromFile(dir / "missing.json"));
        EXPECT_TRUE(log.ContainsError((dir / "missing.json").string()));
    }
    EXPECT_EQ(loc.Translate("B"), "b");
    ASSERT_TRUE(loc.LoadFromFile(dir / "a.json"));  // replace drops B
    EXPECT_FALSE(loc.HasKey("B"));
    fs::remove_all(dir);
}

TEST(LocalizationTest, LanguageChangedCallbacksRunInOrderOnRealChanges) {
    Localization loc;
    std::vector<std::string> calls;
    // The callback reads the language back from loc, so the recorded text also shows that the
    // switch is complete before callbacks run.
    const int a = loc.AddLanguageChanged([&] { calls.push_back("a:" + loc.CurrentLanguage()); });
    loc.AddLanguageChanged([&] { calls.push_back("b:" + loc.CurrentLanguage()); });
    loc.SetCurrentLanguage("FRENCH");
    loc.SetCurrentLanguage("French");  // same language: no callbacks
    loc.SetCurrentLanguage("Nonsense");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:French", "b:French"}));
    // The id returned on adding identifies the one callback to drop; the other keeps running.
    loc.RemoveLanguageChanged(a);
    loc.SetCurrentLanguage("English");
    EXPECT_EQ(calls.back(), "b:English");
    // Two calls came from the change to French and one from the change to English; the repeated
    // and the refused names added none.
    EXPECT_EQ(calls.size(), 3u);
}

TEST(LocalizationTest, ACallbackMayRemoveItself) {
    Localization loc;
    int calls = 0;
    int id = 0;
    // The callback captures id by reference because its value is known only once
    // AddLanguageChanged has returned.
    id = loc.AddLanguageChanged([&] {
        ++calls;
        loc.RemoveLanguageChanged(id);
    });
    loc.SetCurrentLanguage("Korean");
    // This is a real change too, so the count would reach 2 if the callback were still registered.
    loc.SetCurrentLanguage("Russian");
    EXPECT_EQ(calls, 1);
}

TEST(LocalizationTest, SystemLanguageIsUsedWhenKnown) {
    using platform::Device;
    using platform::SystemLanguage;
    Localization loc;
    Device::SetLanguage(SystemLanguage::ChineseSimplified);
    loc.UseSystemLanguage();
    EXPECT_EQ(loc.CurrentLanguage(), "Chinese");
    // Thai is not among the names the settings offer, yet it is taken over from the device.
    Device::SetLanguage(SystemLanguage::Thai);
    loc.UseSystemLanguage();
    EXPECT_EQ(loc.CurrentLanguage(), "Thai");
    // Thai is current at this point, so English afterwards shows that an unknown system language
    // selects English and does not merely keep the last one.
    Device::SetLanguage(SystemLanguage::Unknown);
    loc.UseSystemLanguage();
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    // The device language is static state that outlives loc, so it is reset for the tests that
    // follow.
    Device::Reset();
}

TEST(LanguageNamesTest, CanonicalNames) {
    using platform::CanonicalLanguageName;
    EXPECT_EQ(CanonicalLanguageName("germany"), "German");
    EXPECT_EQ(CanonicalLanguageName("ChineseSimplified"), "Chinese");
    EXPECT_EQ(CanonicalLanguageName("indonesian"), "Indonesian");
    // An empty string is the answer for a name that is not known.
    EXPECT_EQ(CanonicalLanguageName("xx"), "");
    EXPECT_EQ(platform::GameLanguages().size(), 12u);
}

}  // namespace
