/*
 * Checks the character data from the id format up to the stored unlock flags. Ids are parsed and
 * rebuilt, the rule that fills a definition from its type, class and level is compared with the
 * shipped file, and the loaders must turn down faulty text with a message that names the file. The
 * reinforcement lists are loaded against a roster, so a roster comes first in those tests. Unlock
 * flags go through the preference store and need no content files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "merge/CharacterId.h"
#include "merge/CharacterRoster.h"
#include "merge/SO_Character.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Quarrytide::Character;

namespace {

const std::filesystem::path kData = QT_CONTENT_DIR;

// On a failed load this records the failure and hands back an empty roster, so the caller goes on
// to its own checks and no empty result is dereferenced.
CharacterRoster LoadShippedRoster() {
    std::string error;
    auto roster = CharacterRoster::Load(kData / "merge" / "characters.json", error);
    EXPECT_TRUE(roster) << error;
    return roster ? *roster : CharacterRoster{};
}

TEST(CharacterIdTest, RoundTripsEveryRosterKind) {
    for (const std::string& id : AllRosterIds()) {
        auto kind = ParseCharacterId(id);
        ASSERT_TRUE(kind) << id;
        EXPECT_EQ(MakeCharacterId(kind->type, kind->cls, kind->level), id);
    }
    EXPECT_EQ(ParseCharacterId("pm10"), (CharacterKind{MyType::Player, MyClass::Melee, 10}));
    // The digit in pd0 is not its level: the id parses to level 1.
    EXPECT_EQ(ParseCharacterId("pd0"), (CharacterKind{MyType::Player, MyClass::Default, 1}));
}

TEST(CharacterIdTest, RejectsIdsOutsideTheFormat) {
    // Levels run from 1 to 10 without sign or leading zero, so pm0, pm11, pm01 and pm+3 fail.
    // Letters are lower case, nothing may follow the number, and the default class exists only as
    // pd0, which rules out both ed0 and pd1.
    for (const char* bad :
         {"", "pm", "pm0", "pm11", "pm01", "pm+3", "Pm3", "xm3", "px3", "ed0", "pd1", "pm3 ", "null"})
        EXPECT_FALSE(ParseCharacterId(bad)) << '"' << bad << '"';
    // Building an id for a kind that has none gives an empty string, so callers must check for
    // that before using the result.
    EXPECT_EQ(MakeCharacterId(MyType::Enemy, MyClass::Default, 1), "");
    EXPECT_EQ(MakeCharacterId(MyType::Player, MyClass::Melee, 11), "");
}

// The authoring rule and the shipped data must agree entry for entry.
TEST(CharacterRosterTest, ShippedDataFollowsTheAuthoringRule) {
    CharacterRoster roster = LoadShippedRoster();
    ASSERT_EQ(roster.All().size(), AllRosterIds().size());
    for (const auto& stored : roster.All()) {
        SO_Character rebuilt;
        // Only these three fields are copied. CheckEnumState has to work out the id, name, health
        // and attack from them, so a stored value that strays from the rule shows up under its id.
        rebuilt.MyType = stored->MyType;
        rebuilt.MyClass = stored->MyClass;
        rebuilt.Level = stored->Level;
        rebuilt.CheckEnumState();
        EXPECT_EQ(rebuilt.ID, stored->ID);
        EXPECT_EQ(rebuilt.Name, stored->Name) << stored->ID;
        EXPECT_EQ(rebuilt.Health, stored->Health) << stored->ID;
        EXPECT_EQ(rebuilt.Attack, stored->Attack) << stored->ID;
    }
}

// The expected values are written out here, so a change made to the rule and the shipped file
// alike is still noticed.
TEST(CharacterRosterTest, AuthoringRuleGivesTheTableValues) {
    struct Case {
        MyType type;
        MyClass cls;
        int level;
        const char* id;
        const char* name;
        float health, attack;
    };
    const Case cases[] = {
        {MyType::Player, MyClass::Default, 1, "pd0", "Steve", 50, 10},
        {MyType::Player, MyClass::Melee, 1, "pm1", "Melee Default", 40, 6},
        {MyType::Enemy, MyClass::Melee, 3, "em3", "Captain America", 225, 35},
        {MyType::Player, MyClass::Range, 6, "pr6", "Goku SSJ2 ( Kame)", 1216, 602},
        {MyType::Enemy, MyClass::Range, 10, "er10", "Goku Ultra ( Spirit bomb)", 37072, 17274},
        {MyType::Player, MyClass::Melee, 10, "pm10", "One Punchman", 88452, 13230},
    };
    for (const Case& c : cases) {
        SO_Character def;
        def.MyType = c.type;
        def.MyClass = c.cls;
        def.Level = c.level;
        def.CheckEnumState();
        EXPECT_EQ(def.ID, c.id);
        EXPECT_EQ(def.Name, c.name);
        // Exact comparison works for these floats because each is a whole number far below 2^24,
        // the largest being 88452.
        EXPECT_EQ(def.Health, c.health) << c.id;
        EXPECT_EQ(def.Attack, c.attack) << c.id;
    }
}

// One row for each way to fall outside the rule: an enemy of the default class, a default level
// above 1, a level below 1 and a level above 10.
TEST(CharacterRosterTest, AuthoringRuleLeavesOtherCombinationsAlone) {
    struct Case {
        MyType type;
        MyClass cls;
        int level;
    };
    for (Case c : {Case{MyType::Enemy, MyClass::Default, 1}, Case{MyType::Player, MyClass::Default, 2},
                   Case{MyType::Player, MyClass::Melee, 0}, Case{MyType::Enemy, MyClass::Range, 11}}) {
        SO_Character def;
        def.MyType = c.type;
        def.MyClass = c.cls;
        def.Level = c.level;
        // Marker values that differ from an empty or zeroed definition, so both a reset and an
        // overwrite by the rule would be seen.
        def.ID = "keep";
        def.Name = "keep";
        def.Health = 3;
        def.Attack = 4;
        def.CheckEnumState();
        EXPECT_EQ(def.ID, "keep");
        EXPECT_EQ(def.Name, "keep");
        EXPECT_EQ(def.Health, 3);
        EXPECT_EQ(def.Attack, 4);
    }
}

// Makes faulty rosters by editing the text of the shipped file. Everything except the edited entry
// stays valid, so the reported error can be traced to that one change.
class RosterParseTest : public ::testing::Test {
  protected:
    // The shipped file with one entry replaced (or removed when `replacement` is empty).
    static std::string WithEntry(const std::string& id, const std::string& replacement) {
        std::string text;
        std::string error;
        EXPECT_TRUE(ReadTextFile(kData / "merge" / "characters.json", text, error)) << error;
        // The closing quote belongs to the search text; without it a search for pm1 would also
        // match pm10. The spacing must be the same as in the shipped file.
        std::string needle = "{\"ID\": \"" + id + "\"";
        size_t start = text.find(needle);
        EXPECT_NE(start, std::string::npos);
        // Takes the first closing brace after the id, which is right only while entries stay flat
        // and no name contains a brace.
        size_t end = text.find('}', start) + 1;
        // A removed entry must take one comma with it or the JSON no longer parses. An entry in
        // the middle drops the comma behind it; the last one has none there and reaches back 6
        // characters, over the comma, line break and indent before it.
        if (replacement.empty()) {
            // Also drop the separating comma.
            if (text[end] == ',')
                ++end;
            else if (text[start - 6] == ',')
                start -= 6;
        }
        return text.replace(start, end - start, replacement);
    }
    // Fails the test if the text parses after all, and returns whatever message was set so the
    // caller can look at it.
    static std::string ErrorFor(const std::string& text) {
        std::string error;
        EXPECT_FALSE(CharacterRoster::Parse(text, "characters.json", error));
        return error;
    }
};

TEST_F(RosterParseTest, ReportsTheFileAndTheEntry) {
    struct Case {
        std::string id, replacement, expected;
    };
    // Each expected text is a fragment of the message. The pr5 row keeps its id but claims level
    // 6, and the pm2 row turns into a second pm1. 1e39 is a valid JSON number but lies beyond the
    // largest float, about 3.4e38, so it has to be refused before it is narrowed.
    const Case cases[] = {
        {"pm3", "", "characters.json: entry \"pm3\" is missing"},
        {"pm3",
         R"({"ID": "pm3", "MyType": "Player", "MyClass": "Melee", "Level": 3, "Name": "Captain America", "Attack": 34})",
         "(\"pm3\"): missing field \"Health\""},
        {"er2",
         R"({"ID": "er2", "MyType": "Enemy", "MyClass": "Range", "Level": 2.5, "Name": "Hawkeye", "Health": 39, "Attack": 21})",
         "(\"er2\"): field \"Level\" must be a whole number"},
        {"pm4",
         R"({"ID": "pm4", "MyType": "Player", "MyClass": "Melee", "Level": 4, "Name": "Batman", "Health": "528", "Attack": 80})",
         "(\"pm4\"): field \"Health\" must be a number"},
        {"em1",
         R"({"ID": "em1", "MyType": "Foe", "MyClass": "Melee", "Level": 1, "Name": "Melee Default", "Health": 41, "Attack": 7})",
         "(\"em1\"): field \"MyType\" must be"},
        {"pr5",
         R"({"ID": "pr5", "MyType": "Player", "MyClass": "Range", "Level": 6, "Name": "Thor", "Health": 518, "Attack": 250})",
         "ID \"pr5\" does not match"},
        {"pm2",
         R"({"ID": "pm1", "MyType": "Player", "MyClass": "Melee", "Level": 1, "Name": "x", "Health": 1, "Attack": 1})",
         "duplicate ID \"pm1\""},
        {"pm5", R"("pm5")", "entry 5: not an object"},
        // values that make a fight unfinishable
        {"pm3",
         R"({"ID": "pm3", "MyType": "Player", "MyClass": "Melee", "Level": 3, "Name": "x", "Health": 0, "Attack": 34})",
         "(\"pm3\"): field \"Health\" is 0, must be above 0"},
        {"pm3",
         R"({"ID": "pm3", "MyType": "Player", "MyClass": "Melee", "Level": 3, "Name": "x", "Health": -5, "Attack": 34})",
         "(\"pm3\"): field \"Health\" is -5, must be above 0"},
        {"em2",
         R"({"ID": "em2", "MyType": "Enemy", "MyClass": "Melee", "Level": 2, "Name": "x", "Health": 1e39, "Attack": 9})",
         "(\"em2\"): field \"Health\" is 1e+39, must be above 0 and below 3.4e38"},
        {"er1",
         R"({"ID": "er1", "MyType": "Enemy", "MyClass": "Range", "Level": 1, "Name": "x", "Health": 30, "Attack": 0})",
         "(\"er1\"): field \"Attack\" is 0, must be above 0"},
        {"pr2",
         R"({"ID": "pr2", "MyType": "Player", "MyClass": "Range", "Level": 2, "Name": "x", "Health": 30, "Attack": -3.5})",
         "(\"pr2\"): field \"Attack\" is -3.5, must be above 0"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorFor(WithEntry(c.id, c.replacement));
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the file name.
        EXPECT_EQ(error.rfind("characters.json: ", 0), 0u) << error;
    }
}

// Covers text that is no JSON at all, a top level that is not an object, a characters value that
// is not an array and a missing characters key.
TEST_F(RosterParseTest, RejectsBrokenDocuments) {
    for (const char* text : {"", "{", "[]", R"({"characters": 3})", R"({"chars": []})"}) {
        std::string error = ErrorFor(text);
        EXPECT_EQ(error.rfind("characters.json: ", 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(CharacterRoster::Load(kData / "merge" / "no_such_file.json", error));
    // The message carries the bare file name, without the directories in front of it.
    EXPECT_EQ(error, "no_such_file.json: cannot be read");
}

TEST(ReinforcementListsTest, ShippedListsHoldNineOrMoreOfTheirClass) {
    CharacterRoster roster = LoadShippedRoster();
    std::string error;
    // The roster is passed in because the lists hold only ids, which are looked up there.
    auto lists = ReinforcementLists::Load(kData / "merge" / "reinforcements.json", roster, error);
    ASSERT_TRUE(lists) << error;
    EXPECT_GE(lists->Lst_SO_Melee.size(), ReinforcementLists::kMinimumEntries);
    EXPECT_GE(lists->Lst_SO_Range.size(), ReinforcementLists::kMinimumEntries);
    for (const auto& def : lists->Lst_SO_Melee) EXPECT_EQ(def->MyClass, MyClass::Melee);
    for (const auto& def : lists->Lst_SO_Range) EXPECT_EQ(def->MyClass, MyClass::Range);
}

TEST(ReinforcementListsTest, RejectsShortOrForeignLists) {
    CharacterRoster roster = LoadShippedRoster();
    const std::string nineRange = R"(["pr1","pr2","pr3","pr4","pr5","pr6","pr7","pr8","pr9"])";
    struct Case {
        std::string melee, expected;
    };
    // Entries count from 0, so entry 8 is the ninth. The second and third rows have nine ids and
    // pass the length check, which lets the lookup and the side check be reached.
    const Case cases[] = {
        {R"(["pm1","pm2","pm3","pm4","pm5","pm6","pm7","pm8"])", "\"Lst_SO_Melee\" holds 8 entries"},
        {R"(["pm1","pm2","pm3","pm4","pm5","pm6","pm7","pm8","pm99"])",
         "Lst_SO_Melee entry 8: \"pm99\" is not in the roster"},
        {R"(["pm1","pm2","pm3","pm4","pm5","pm6","pm7","pm8","em9"])",
         "Lst_SO_Melee entry 8: \"em9\" is not a player unit"},
        {R"("pm1")", "\"Lst_SO_Melee\" must be an array"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The Range half is valid in every row, so the error can come only from the Melee half.
        std::string text = R"({"Lst_SO_Melee": )" + c.melee + R"(, "Lst_SO_Range": )" + nineRange + "}";
        EXPECT_FALSE(ReinforcementLists::Parse(text, "reinforcements.json", roster, error));
        EXPECT_NE(error.find("reinforcements.json: " + c.expected), std::string::npos) << error;
    }
}

class UnlockFlagTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::PlayerPrefs::Close(); }
    void TearDown() override { platform::PlayerPrefs::Close(); }
    // The id is the only field filled in, as the flag's key is built from it.
    static SO_Character Def(const char* id) {
        SO_Character def;
        def.ID = id;
        return def;
    }
};

// With nothing stored, pd0 and pm1 answer true and the rest false. Despite the name, true means
// the hero is revealed.
TEST_F(UnlockFlagTest, FreshInstallRevealsOnlyTheStartingMeleeHeroes) {
    EXPECT_TRUE(Def("pd0").isCheckLock_Melee());
    EXPECT_TRUE(Def("pm1").isCheckLock_Melee());
    EXPECT_FALSE(Def("pm2").isCheckLock_Melee());
    EXPECT_FALSE(Def("pr1").isCheckLock_Range());
    EXPECT_FALSE(Def("pr2").isCheckLock_Range());
}

// The call with an argument writes the flag, the one without reads it. The key is the method's
// name followed by the id, and a stored 0 must win over the default of true that pm1 has on a
// fresh install.
TEST_F(UnlockFlagTest, FlagsLiveUnderTheirKeysInTheStore) {
    Def("pm3").isCheckLock_Melee(true);
    Def("pr1").isCheckLock_Range(true);
    Def("pm1").isCheckLock_Melee(false);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(platform::PlayerPrefs::GetInt("isCheckLock_Meleepm3", -1), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("isCheckLock_Rangepr1", -1), 1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("isCheckLock_Meleepm1", -1), 0);
    // Def makes a new object for each call, so these answers can come only from the store.
    EXPECT_TRUE(Def("pm3").isCheckLock_Melee());
    EXPECT_TRUE(Def("pr1").isCheckLock_Range());
    EXPECT_FALSE(Def("pm1").isCheckLock_Melee());
    EXPECT_FALSE(Def("pm3").isCheckLock_Range()) << "the two flags are separate keys";
}

}  // namespace
