// Tests of platform/device: defaults, setters, Reset, the clock and the language names.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/SystemLanguage.h"
#include "tests/platform/platform_test_support.h"

using namespace std::chrono_literals;
using platform::Device;
using platform::NetworkReachability;
using platform::SystemLanguage;
using platform_test::ScopedEnv;

namespace {

// Device keeps its settings in static state that outlives a test, so it is reset on both sides:
// SetUp drops what an earlier test left, TearDown drops what this one set. TearDown runs after the
// test body's locals are gone, so its Reset comes after the ScopedEnv objects have been destroyed.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override { Device::Reset(); }
};

TEST_F(DeviceTest, DefaultsAreSane) {
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(Device::ScreenHeight(), 1280);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaLocalArea);
    EXPECT_GT(Device::SystemMemorySize(), 0);
    EXPECT_EQ(Device::QualityLevel(), 1);
    EXPECT_FALSE(Device::ApplicationIdentifier().empty());
    EXPECT_FALSE(Device::ApplicationVersion().empty());
    // Just the length is checked here and in the region line below, since the text itself can
    // differ from one machine to another.
    EXPECT_EQ(Device::UniqueIdentifier().size(), 32u);
    EXPECT_EQ(Device::RegionCode().size(), 2u);
    EXPECT_FALSE(Device::TimeZoneName().empty());
    EXPECT_FALSE(Device::IsClockFrozen());
}

TEST_F(DeviceTest, EverythingIsSettableAndResetRestores) {
    // Read before the setters run. The default memory size is not a constant the test could spell
    // out, so Reset is checked against this value.
    const int realMemory = Device::SystemMemorySize();
    Device::SetLanguage(SystemLanguage::Vietnamese);
    Device::SetRegionCode("VN");
    Device::SetTimeZoneName("ICT");
    Device::SetSystemMemorySize(2048);
    Device::SetScreenSize(1080, 1920);
    Device::SetReachability(NetworkReachability::NotReachable);
    Device::SetApplicationIdentifier("com.example.test");
    Device::SetApplicationVersion("2.3.4");
    Device::SetUniqueIdentifier("abc");
    Device::SetQualityLevel(0);
    Device::SetTargetFrameRate(30);

    EXPECT_EQ(Device::Language(), SystemLanguage::Vietnamese);
    EXPECT_EQ(Device::RegionCode(), "VN");
    EXPECT_EQ(Device::TimeZoneName(), "ICT");
    EXPECT_EQ(Device::SystemMemorySize(), 2048);
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 1920);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Device::ApplicationIdentifier(), "com.example.test");
    EXPECT_EQ(Device::ApplicationVersion(), "2.3.4");
    EXPECT_EQ(Device::UniqueIdentifier(), "abc");
    EXPECT_EQ(Device::QualityLevel(), 0);
    EXPECT_EQ(Device::TargetFrameRate(), 30);

    Device::Reset();
    EXPECT_EQ(Device::SystemMemorySize(), realMemory);
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(Device::Reachability(), NetworkReachability::ViaLocalArea);
    EXPECT_EQ(Device::QualityLevel(), 1);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
}

TEST_F(DeviceTest, ClockCanBeFrozenAdvancedAndReleased) {
    // Seconds since the Unix epoch. A fixed instant lets the frozen readings below be compared
    // exactly.
    const auto t = Device::TimePoint(1'700'000'000s);
    Device::SetUtcNow(t);
    EXPECT_TRUE(Device::IsClockFrozen());
    EXPECT_EQ(Device::UtcNow(), t);
    EXPECT_EQ(Device::UtcNow(), t);  // frozen: does not move by itself
    Device::AdvanceClock(90min);
    EXPECT_EQ(Device::UtcNow(), t + 90min);

    Device::SetLocalOffset(420min);
    EXPECT_EQ(Device::LocalOffset(), 420min);
    // Local time is the UTC clock plus the offset: 90 minutes of advance and 420 minutes of offset
    // put it 510 minutes after t.
    EXPECT_EQ(Device::LocalNow(), t + 90min + 7h);

    Device::UseRealClock();
    EXPECT_FALSE(Device::IsClockFrozen());
    // The two clocks are read one after the other, so they differ a little in either direction.
    // Hence the absolute value and the generous 5 s; a clock still frozen near t would miss by far
    // more.
    const auto diff = Device::UtcNow() - std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(diff), 5s);
}

TEST_F(DeviceTest, AdvancingARunningClockFreezesIt) {
    // Taken before the clock is advanced, so the instant at which it freezes cannot be earlier.
    // The time that passes between the two calls is why the check is >= and not equality.
    const auto before = std::chrono::system_clock::now();
    Device::AdvanceClock(24h);
    EXPECT_TRUE(Device::IsClockFrozen());
    EXPECT_GE(Device::UtcNow(), before + 24h);
}

TEST_F(DeviceTest, TicksMatchTheDotNetEpoch) {
    // A default TimePoint is the Unix epoch. Ticks are 100 ns long and count from the start of
    // year 1, which is 719162 days earlier: 719162 * 864000000000 = 621355968000000000.
    EXPECT_EQ(Device::ToTicks(Device::TimePoint{}), 621355968000000000);
    // 1234567 microseconds are exactly 12345670 ticks, so the round trip has no fraction to lose
    // and can be compared with ==.
    const auto t = Device::TimePoint(1'700'000'000s) + 1234567us;
    EXPECT_EQ(Device::FromTicks(Device::ToTicks(t)), t);
    Device::SetUtcNow(t);
    Device::SetLocalOffset(-300min);
    // The clock is frozen, so both readings see the same instant and differ by the offset alone:
    // -180000000000 ticks. The LL keeps that product from overflowing an int.
    EXPECT_EQ(Device::LocalTicks() - Device::UtcTicks(), -300LL * 60 * 10'000'000);
}

// No Reset comes between the changes of TZ, so the offset has to be worked out from the current
// zone at the moment it is asked for.
TEST_F(DeviceTest, RealOffsetFollowsTheTimeZoneAndDaylightSaving) {
    ScopedEnv tz("TZ");
    tz.Set("UTC0");
    EXPECT_EQ(Device::LocalOffset(), 0min);
    tz.Set("ICT-7");  // POSIX form: seven hours east of UTC
    EXPECT_EQ(Device::LocalOffset(), 420min);
    // One hour east of UTC in winter; summer time runs from the last Sunday of March to the last
    // Sunday of October and, with no offset given, is one hour further ahead. The frozen clock
    // picks the season.
    tz.Set("CET-1CEST,M3.5.0,M10.5.0/3");
    Device::SetUtcNow(Device::TimePoint(1'705'000'000s));  // January 2024
    EXPECT_EQ(Device::LocalOffset(), 60min);
    Device::SetUtcNow(Device::TimePoint(1'720'000'000s));  // July 2024
    EXPECT_EQ(Device::LocalOffset(), 120min);
    Device::SetLocalOffset(15min);
    EXPECT_EQ(Device::LocalOffset(), 15min);
    // Dropping the override leaves the clock frozen in July, so the zone's summer offset of 120
    // comes back, not 60.
    Device::UseRealLocalOffset();
    EXPECT_EQ(Device::LocalOffset(), 120min);
}

TEST_F(DeviceTest, LanguageAndRegionComeFromTheLocaleEnvironment) {
    // All four variables are taken over, so that a locale set on the machine running the test
    // cannot win over the values below.
    ScopedEnv language("LANGUAGE"), all("LC_ALL"), messages("LC_MESSAGES"), lang("LANG");
    language.Unset();
    all.Unset();
    messages.Unset();
    lang.Set("vi_VN.UTF-8");
    // The locale is picked up again by Reset, so it must follow each change of the environment.
    Device::Reset();
    EXPECT_EQ(Device::Language(), SystemLanguage::Vietnamese);
    EXPECT_EQ(Device::RegionCode(), "VN");
    // LANG still says vi_VN, so this also shows that LC_ALL takes precedence.
    all.Set("pt_BR.UTF-8");
    Device::Reset();
    EXPECT_EQ(Device::Language(), SystemLanguage::Portuguese);
    EXPECT_EQ(Device::RegionCode(), "BR");
    // The C locale names neither language nor region: the language becomes Unknown and the region
    // falls back to US, without turning to LANG.
    all.Set("C");
    Device::Reset();
    EXPECT_EQ(Device::Language(), SystemLanguage::Unknown);
    EXPECT_EQ(Device::RegionCode(), "US");
}

TEST(SystemLanguageTest, TheGamesTwelveLanguagesHaveNames) {
    const std::pair<SystemLanguage, const char*> game[] = {
        {SystemLanguage::English, "English"},       {SystemLanguage::Vietnamese, "Vietnamese"},
        {SystemLanguage::Japanese, "Japanese"},     {SystemLanguage::Portuguese, "Portuguese"},
        {SystemLanguage::Spanish, "Spanish"},       {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
        {SystemLanguage::Korean, "Korean"},         {SystemLanguage::Russian, "Russian"},
        {SystemLanguage::German, "German"},         {SystemLanguage::French, "French"},
        {SystemLanguage::Indonesian, "Indonesian"}, {SystemLanguage::Italian, "Italian"},
    };
    for (const auto& [lang, name] : game) {
        EXPECT_EQ(platform::SystemLanguageName(lang), name);
        EXPECT_EQ(platform::SystemLanguageFromName(name), lang);
    }
    EXPECT_EQ(platform::SystemLanguageName(SystemLanguage::Thai), "Thai");
    EXPECT_EQ(platform::SystemLanguageName(SystemLanguage::Turkish), "Turkish");
    EXPECT_EQ(platform::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
    // Lookup by name ignores case, and a name it does not know gives Unknown.
    EXPECT_EQ(platform::SystemLanguageFromName("german"), SystemLanguage::German);
    EXPECT_EQ(platform::SystemLanguageFromName("Klingon"), SystemLanguage::Unknown);
}

TEST(SystemLanguageTest, LocaleTagsMapToLanguages) {
    using platform::SystemLanguageFromLocale;
    EXPECT_EQ(SystemLanguageFromLocale("en_US.UTF-8"), SystemLanguage::English);
    EXPECT_EQ(SystemLanguageFromLocale("fr"), SystemLanguage::French);
    EXPECT_EQ(SystemLanguageFromLocale("de-AT"), SystemLanguage::German);
    EXPECT_EQ(SystemLanguageFromLocale("ja_JP"), SystemLanguage::Japanese);
    EXPECT_EQ(SystemLanguageFromLocale("ko_KR.UTF-8"), SystemLanguage::Korean);
    EXPECT_EQ(SystemLanguageFromLocale("ru_RU"), SystemLanguage::Russian);
    EXPECT_EQ(SystemLanguageFromLocale("es_MX"), SystemLanguage::Spanish);
    EXPECT_EQ(SystemLanguageFromLocale("id_ID"), SystemLanguage::Indonesian);
    EXPECT_EQ(SystemLanguageFromLocale("it_IT@euro"), SystemLanguage::Italian);
    EXPECT_EQ(SystemLanguageFromLocale("th_TH"), SystemLanguage::Thai);
    EXPECT_EQ(SystemLanguageFromLocale("tr_TR"), SystemLanguage::Turkish);
    // Chinese is the one language here that needs more than its first part: the region TW or the
    // script Hant selects Traditional, while CN or a bare zh gives Simplified.
    EXPECT_EQ(SystemLanguageFromLocale("zh_CN.UTF-8"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(SystemLanguageFromLocale("zh"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(SystemLanguageFromLocale("zh_TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(SystemLanguageFromLocale("zh-Hant-HK"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(SystemLanguageFromLocale("C"), SystemLanguage::Unknown);
    EXPECT_EQ(SystemLanguageFromLocale(""), SystemLanguage::Unknown);
}

}  // namespace
