/*
 * Checks the typed layer of CustomPlayerPrefs against the raw PlayerPrefs entries beneath it.
 * Tests write through the typed setters and inspect the stored text or number, or plant raw
 * content and read it back through the typed getters, so both the stored format and the round trip
 * are pinned. The entries live in a process-wide store, which the fixtures close after a test so
 * that nothing carries over. A second fixture opens that store on a temporary directory, where its
 * dirty flag tells whether a write has been flushed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/CustomPlayerPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PlayerPrefs.h"

using platform::Device;
using platform::PlayerPrefs;
using namespace std::chrono_literals;

// GoogleTest finds this overload by argument-dependent lookup when an expectation on a DateTime
// fails. The kind is printed as a number so that two values with equal ticks but different kinds
// can be told apart in the message.
void PrintTo(const DateTime& t, std::ostream* os) {
    *os << t.ToIsoString() << " kind " << static_cast<int>(t.kind);
}

namespace {

class CustomPlayerPrefsTest : public ::testing::Test {
  protected:
    // No Open follows the Close, so the tests on this fixture work without a directory. Closing
    // here as well covers entries left by tests that ran earlier in the process under another
    // fixture.
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override {
        PlayerPrefs::Close();
        // Undoes the local offset set by the time zone tests, which would otherwise shift local
        // times in later tests.
        Device::Reset();
    }
};

TEST_F(CustomPlayerPrefsTest, BoolIsStoredAsOneOrZeroAndOnlyOneReadsTrue) {
    CustomPlayerPrefs::SetBool("b", true);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    CustomPlayerPrefs::SetBool("b", false);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 0);

    struct Case {
        int stored;
        bool reads;
    };
    // The default passed to the getter is true, so a false for 2 and -1 proves that the stored
    // number was compared with 1. A nonzero test or a fallback to the default would both give
    // true.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        PlayerPrefs::SetInt("b", c.stored);
        EXPECT_EQ(CustomPlayerPrefs::GetBool("b", true), c.reads) << c.stored;
    }
}

TEST_F(CustomPlayerPrefsTest, AbsentKeysReadAsTheCallersDefaultOrTheClassDefault) {
    EXPECT_TRUE(CustomPlayerPrefs::GetBool("none", true));
    EXPECT_FALSE(CustomPlayerPrefs::GetBool("none"));
    EXPECT_EQ(CustomPlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("none", 7), 7);
    EXPECT_EQ(CustomPlayerPrefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("none"), 0.0);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("none", 2.5), 2.5);
    EXPECT_EQ(CustomPlayerPrefs::GetString("none"), "");
    EXPECT_EQ(CustomPlayerPrefs::GetString("none", "x"), "x");
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("none"), CustomPlayerPrefs::DEFAULT_DATE_TIME);
    EXPECT_FALSE(CustomPlayerPrefs::GetObjectValue<int>("none").has_value());
    // Checked last, after the reads above, to show that asking for a default does not create the
    // entry.
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("none"));
}

TEST_F(CustomPlayerPrefsTest, DoubleIsWrittenWithSeventeenDigitsAndReadsBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    // The texts carry up to 17 significant digits. 1e16 has exactly 17 digits and stays plain,
    // while 1e17 would need 18 and switches to an exponent.
    const Case cases[] = {
        {0.1, "0.10000000000000001"},
        {1.0, "1"},
        {-0.0, "-0"},
        {1.0 / 3.0, "0.33333333333333331"},
        {1e16, "10000000000000000"},
        {1e17, "1E+17"},
        {1e-5, "1.0000000000000001E-05"},
        {5e-324, "4.9406564584124654E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        CustomPlayerPrefs::SetDouble("d", c.value);
        EXPECT_EQ(PlayerPrefs::GetString("d"), c.text);
        // The default 99 matches none of the cases, so a failed parse cannot pass for a successful
        // read.
        double back = CustomPlayerPrefs::GetDouble("d", 99);
        // Bits are compared because -0.0 == 0.0 holds, and a lost sign would go unnoticed with a
        // plain comparison.
        EXPECT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(c.value)) << c.text;
    }
    // NaN is kept out of the table: it is unequal to itself and its bit pattern need not survive
    // the text.
    CustomPlayerPrefs::SetDouble("d", std::nan(""));
    EXPECT_EQ(PlayerPrefs::GetString("d"), "NaN");
    EXPECT_TRUE(std::isnan(CustomPlayerPrefs::GetDouble("d")));
}

TEST_F(CustomPlayerPrefsTest, DoubleTextThatDoesNotParseReadsAsTheDefault) {
    for (const char* text : {"", "abc", "1,5", "1.5x", "--1", "0x10"}) {
        PlayerPrefs::SetString("d", text);
        EXPECT_EQ(CustomPlayerPrefs::GetDouble("d", 4.25), 4.25) << '"' << text << '"';
    }
    // Spaces around a number are accepted for doubles, unlike the leading space that the date test
    // below expects to be refused.
    PlayerPrefs::SetString("d", " 2.5 ");
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), 2.5);
}

TEST_F(CustomPlayerPrefsTest, DateTimeIsTheDecimalTextOfItsBinaryForm) {
    DateTime utc = *DateTime::FromCivil(2024, 3, 9, 17, 5, 42, DateTimeKind::Utc);
    CustomPlayerPrefs::SetDateTime("t", utc);
    // The kind sits in the top two bits and the ticks in the 62 below. Utc is kind 1, hence 1
    // shifted left by 62.
    EXPECT_EQ(PlayerPrefs::GetString("t"), std::to_string(utc.ticks | (int64_t{1} << 62)));
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("t"), utc);

    // With no kind given, the kind bits stay zero and the text is the bare tick count.
    DateTime plain = *DateTime::FromCivil(2000, 1, 1);
    CustomPlayerPrefs::SetDateTime("t", plain);
    EXPECT_EQ(PlayerPrefs::GetString("t"), std::to_string(plain.ticks));
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("t"), plain);
}

TEST_F(CustomPlayerPrefsTest, LocalDateTimeIsStoredAsUtcAndReadInTheZoneOfTheReader) {
    Device::SetLocalOffset(120min);
    DateTime local = *DateTime::FromCivil(2024, 6, 1, 12, 0, 0, DateTimeKind::Local);
    CustomPlayerPrefs::SetDateTime("t", local);
    int64_t bits = std::stoll(PlayerPrefs::GetString("t"));
    EXPECT_LT(bits, 0);  // kind 2 sets the top bit
    // The mask keeps the low 62 bits, dropping the kind. Noon at an offset of +120 minutes must
    // therefore be stored as the ticks of 10:00 UTC.
    EXPECT_EQ(bits & 0x3FFF'FFFF'FFFF'FFFFll, local.ticks - 120 * DateTime::TicksPerMinute);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("t"), local);

    // Same moment seen from a zone seven hours further west.
    Device::SetLocalOffset(-300min);
    auto read = CustomPlayerPrefs::GetDateTime("t");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->kind, DateTimeKind::Local);
    // The stored 10:00 UTC less five hours is 05:00, while the stored text itself has not changed.
    EXPECT_EQ(read->Hour(), 5);
    EXPECT_EQ(read->ToUniversalTime(), DateTime::FromCivil(2024, 6, 1, 10, 0, 0, DateTimeKind::Utc));
}

TEST_F(CustomPlayerPrefsTest, LocalDateTimeBeforeTheOffsetFoldsAndReadsBack) {
    Device::SetLocalOffset(60min);
    // 00:30 on the first day less 60 minutes falls 30 minutes before the earliest date, so the UTC
    // tick count is negative and cannot sit unchanged beside the kind bits. The round trip still
    // has to give 00:30.
    DateTime early = *DateTime::FromCivil(1, 1, 1, 0, 30, 0, DateTimeKind::Local);
    CustomPlayerPrefs::SetDateTime("t", early);
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("t"), early);
}

TEST_F(CustomPlayerPrefsTest, DateTimeTextThatIsNotABinaryFormIsReportedAndKept) {
    PlayerPrefs::SetString("t", "");
    EXPECT_EQ(CustomPlayerPrefs::GetDateTime("t", DateTime{42}), DateTime{42});
    // The last text is a valid integer, 2^62 - 1, but its tick count lies beyond the calendar. The
    // one with twenty nines does not fit in 64 bits.
    for (const char* text : {"yesterday", "12.5", "99999999999999999999", " 1", "4611686018427387903"}) {
        PlayerPrefs::SetString("t", text);
        EXPECT_FALSE(CustomPlayerPrefs::GetDateTime("t").has_value()) << text;
        // A failed read leaves the entry as it was, so the original text is not lost.
        EXPECT_EQ(PlayerPrefs::GetString("t"), text);
    }
}

struct Loadout {
    std::string name;
    std::vector<int> levels;
    bool operator==(const Loadout&) const = default;
};
// nlohmann::json finds this pair by argument-dependent lookup, so both functions must stay in the
// namespace of Loadout.
void to_json(nlohmann::json& j, const Loadout& l) {
    j = {{"name", l.name}, {"levels", l.levels}};
}
void from_json(const nlohmann::json& j, Loadout& l) {
    // at() throws on a missing key or a non-object, and get_to() on a wrong type. The error test
    // below relies on these exceptions being turned into a failed read.
    j.at("name").get_to(l.name);
    j.at("levels").get_to(l.levels);
}

TEST_F(CustomPlayerPrefsTest, ObjectsAreJsonAndNullIsTheEmptyString) {
    Loadout l{"pm3", {1, 2}};
    CustomPlayerPrefs::SetObjectValue("o", l);
    // The keys come out sorted, so levels precedes name although to_json lists name first.
    EXPECT_EQ(PlayerPrefs::GetString("o"), R"({"levels":[1,2],"name":"pm3"})");
    EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<Loadout>("o"), l);

    CustomPlayerPrefs::SetObjectValue("o", nullptr);
    EXPECT_TRUE(PlayerPrefs::HasKey("o"));
    EXPECT_EQ(PlayerPrefs::GetString("o"), "");
    EXPECT_FALSE(CustomPlayerPrefs::GetObjectValue<Loadout>("o").has_value());

    CustomPlayerPrefs::SetObjectValue("o", std::optional<Loadout>{});
    EXPECT_EQ(PlayerPrefs::GetString("o"), "");

    PlayerPrefs::SetString("o", "null");
    // Filled beforehand so that the reset is visible: a JSON null counts as a successful read that
    // empties the optional, so true does not promise a value.
    std::optional<Loadout> value = l;
    EXPECT_TRUE(CustomPlayerPrefs::TryGetObjectValue("o", value));
    EXPECT_FALSE(value.has_value());
}

TEST_F(CustomPlayerPrefsTest, TextThatDoesNotFitTheTypeIsAnErrorNotACrash) {
    // Three ways to fail: broken syntax, a member of the wrong type, and an array where an object
    // is expected.
    for (const char* text : {"{", R"({"name":3,"levels":[]})", "[1,2]"}) {
        PlayerPrefs::SetString("o", text);
        std::optional<Loadout> value;
        EXPECT_FALSE(CustomPlayerPrefs::TryGetObjectValue("o", value)) << text;
        EXPECT_FALSE(value.has_value());
        // The capture starts after the Try call, so the single error counted belongs to
        // GetObjectValue.
        platform::LogCapture log;
        EXPECT_FALSE(CustomPlayerPrefs::GetObjectValue<Loadout>("o").has_value());
        EXPECT_EQ(log.Count(platform::LogKind::Error), 1);
        EXPECT_EQ(PlayerPrefs::GetString("o"), text);
    }
}

class CustomPlayerPrefsFileTest : public CustomPlayerPrefsTest {
  protected:
    // Replaces the base SetUp without calling it, and opens the store on a directory instead of
    // leaving it closed.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("qt_core_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same seed may have left, which Open could
        // otherwise load.
        std::filesystem::remove_all(dir);
        store = &PlayerPrefs::Open(dir);
    }
    void TearDown() override {
        // The store must be closed before its directory is removed.
        CustomPlayerPrefsTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    platform::PrefsStore* store = nullptr;
};

TEST_F(CustomPlayerPrefsFileTest, WritersFlushOnlyWhenAsked) {
    CustomPlayerPrefs::SetInt("i", 3);
    CustomPlayerPrefs::SetDouble("d", 0.5);
    EXPECT_TRUE(store->IsDirty());
    // The third argument asks for a flush. It covers the whole store, so the pending i and d are
    // written too.
    CustomPlayerPrefs::SetBool("b", true, true);
    EXPECT_FALSE(store->IsDirty());

    CustomPlayerPrefs::SetString("s", "x");
    EXPECT_TRUE(CustomPlayerPrefs::Save());
    EXPECT_FALSE(store->IsDirty());
}

TEST_F(CustomPlayerPrefsFileTest, DeletingFlushesEvenWhenTheKeyIsAbsent) {
    CustomPlayerPrefs::SetInt("i", 3);
    // Nothing is removed here, yet the pending write of i is flushed.
    CustomPlayerPrefs::DeleteKey("absent");
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(CustomPlayerPrefs::GetInt("i"), 3);

    CustomPlayerPrefs::SetInt("j", 4);
    CustomPlayerPrefs::DeleteAll();
    EXPECT_FALSE(store->IsDirty());
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("i"));

    // What was flushed is what a restart finds.
    CustomPlayerPrefs::SetInt("k", 5);
    // This deletion serves purely as the flush for k, ahead of the reopening that reads it from
    // disk.
    CustomPlayerPrefs::DeleteKey("absent");
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(CustomPlayerPrefs::GetInt("k"), 5);
    EXPECT_FALSE(CustomPlayerPrefs::HasKey("j"));
}

}  // namespace
