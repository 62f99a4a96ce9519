// The support plane and robot over the arena as the main scene builds them: which one the
// pre-battle screen sends, the plane's coins, and what a tap on each does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/merge/SupportContent.h"
#include "core/VariableSystem.h"
#include "merge/AidPlane.h"
#include "merge/Buble.h"
#include "merge/FlyGunDam.h"
#include "merge/RewardHelpXWing.h"
#include "platform/input/InputSystem.h"
#include "platform/random/Random.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "screens/Formatting_Number.h"
#include "screens/Music.h"
#include "screens/Popup_HomeStartMerge.h"
#include "tests/screens/battle_screens_support.h"

using namespace platform;
using screens_test::BattleScreensTest;

namespace {

// Adds a camera and the two flyers to the battle screens. The base SetUp has to run first, because
// the flyers are built over its grid and handed to its pre-battle screen.
class SupportFlyerTest : public BattleScreensTest {
  protected:
    void SetUp() override {
        BattleScreensTest::SetUp();
        // Above and behind the player's grid, as the merge view looks at the arena.
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 16, -6});
        eye->transform().SetEulerAngles({45, 0, 0});
        camera = eye->AddComponent<Camera>();
        flyers = content::BuildSupportFlyers(*grid);
        // The screen shows and hides the flyers through these pointers, so they must be set before
        // it is first opened.
        PreBattle().AidPlane = &flyers.plane->gameObject();
        PreBattle().FlyGunDam = &flyers.robot->gameObject();
        // Stages 0 and 1 are the merge and move lessons, during which no flyer comes. Stage 2 is
        // the first one past them.
        VariableSystem::currentTutorialStage(2);
        // A fixed seed gives the same draws on each run, so the counts and coin limits checked
        // below cannot fail by chance.
        Random::InitState(20261225);
    }
    Popup_HomeStartMerge& PreBattle() { return *screens.preBattle; }
    GameObject& Plane() { return flyers.plane->gameObject(); }
    GameObject& Robot() { return flyers.robot->gameObject(); }
    GameObject& Bubble() { return *flyers.robot->Popup_Buble; }

    // Which flyer one opening of the pre-battle screen sends.
    std::string Opening() {
        ui().Open_HomeStartMerge();
        std::string sent = Plane().activeSelf() ? "plane" : Robot().activeSelf() ? "robot" : "";
        if (Plane().activeSelf() && Robot().activeSelf()) sent = "both";
        // Closing the screen and hiding both flyers brings every opening back to the same start; a
        // flyer left over would be counted again.
        ui().Close_HomeStartMerge();
        Plane().SetActive(false);
        Robot().SetActive(false);
        return sent;
    }
    Vec2 ScreenOf(const GameObject& go) const {
        Vec3 s = camera->WorldToScreenPoint(go.transform().position());
        return {s.x, s.y};
    }
    // A touch that begins at `down` and ends at `up` on the next frame.
    void Touch(Vec2 down, Vec2 up) {
        // Press and release each get a frame of their own, so the game sees the touch begin before
        // it sees it end.
        world.input().Press(down);
        Step();
        world.input().Release(up);
        Step();
    }
    // Both points are worked out before the touch starts. The release therefore lands where the
    // flyer was a frame earlier, which works as long as it moves only a little in that time.
    void TapOn(const GameObject& go) { Touch(ScreenOf(go), ScreenOf(go)); }
    int Played(std::string_view name) const {
        const auto& played = Music::instance->played;
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    // Counts from the start of the test, so a test that repeats an action has to compare the
    // number before and after.
    int Opened(std::string_view name) const {
        return static_cast<int>(std::count(screens.ui->calls.begin(), screens.ui->calls.end(), name));
    }
    void FillGrid() {
        for (int i = 0; i < 20; ++i) grid->SpawmMeleeSodier(0);
        // ASSERT leaves only this helper. If the grid is not full the failure is recorded, but the
        // calling test carries on.
        ASSERT_TRUE(grid->IsFullPos());
    }

    Camera* camera = nullptr;
    content::SupportFlyers flyers;
};

TEST_F(SupportFlyerTest, ThePreBattleScreenSendsAFlyerOnlyAfterTheTutorial) {
    struct Case {
        const char* what;
        int stage, lost;
        int planes, robots;  // of 1000 openings; -1: about 51 in 100
    };
    // The first row has three defeats and still sends nothing, so the lessons come before the
    // losing streak. Past them, three defeats always bring the robot, while fewer leave it to
    // chance whether the plane comes.
    const Case cases[] = {
        {"merge lesson", 0, 3, 0, 0},
        {"move lesson", 1, 0, 0, 0},
        {"three fights lost in a row", 2, 3, 0, 1000},
        {"fewer than three lost", 2, 2, -1, 0},
        {"a victory since", 5, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VariableSystem::currentTutorialStage(c.stage);
        VariableSystem::Index_Lose(c.lost);
        int planes = 0, robots = 0;
        for (int i = 0; i < 1000; ++i) {
            const std::string sent = Opening();
            ASSERT_NE(sent, "both");
            // The comparison adds 1 or 0, so an opening that sent nothing raises neither count.
            planes += sent == "plane";
            robots += sent == "robot";
        }
        EXPECT_EQ(robots, c.robots);
        // Rows with a fixed outcome must match exactly. For the random ones the window is 60 to
        // either side of 510, nearly four standard deviations.
        if (c.planes >= 0) {
            EXPECT_EQ(planes, c.planes);
        } else {
            // 510 expected; the seeded source lands within a few standard deviations (16).
            EXPECT_GT(planes, 450);
            EXPECT_LT(planes, 570);
        }
    }
}

TEST_F(SupportFlyerTest, StartingTheFightSendsTheFlyerAway) {
    for (int lost : {0, 3}) {
        VariableSystem::Index_Lose(lost);
        // With no defeats about half of the openings send nothing, so the screen is reopened until
        // a flyer is out.
        do {
            ui().Close_HomeStartMerge();
            ui().Open_HomeStartMerge();
        } while (!Plane().activeSelf() && !Robot().activeSelf());
        StepSeconds(0.3);
        PreBattle()._Onclick_StartFight();
        EXPECT_FALSE(Plane().activeSelf());
        EXPECT_FALSE(Robot().activeSelf());
        // Takes back the started fight, so the second pass begins before battle as the first did.
        referee->isCheckStartFight = false;
        ui().Close_HomeStartMerge();
    }
}

TEST_F(SupportFlyerTest, ThePlaneCarriesFourToSixRewardsWorthOfCoins) {
    struct Range {
        int coinWinReward, lo, hi;
    };
    // The rows fit four times the reward less 400 up to six times the reward plus 400: 600 gives 4
    // x 200 = 800 and 6 x 1000 = 6000. A reward of 0 would start below zero and is held at 0. For
    // 400000000 the upper end would be 2400002400, more than an int can hold, so it stops at
    // 2147483647.
    for (const Range& r : {Range{600, 800, 6000}, Range{1000, 2400, 8400}, Range{0, 0, 2400},
                           Range{400000000, 1599998400, 2147483647}}) {
        auto [lo, hi] = RewardHelpXWing::CoinRange(r.coinWinReward);
        EXPECT_EQ(lo, r.lo) << r.coinWinReward;
        EXPECT_EQ(hi, std::max(r.hi, r.lo + 1)) << r.coinWinReward;
    }

    VariableSystem::CoinWinreward(600);
    int lowest = 1 << 30, highest = 0;
    // Each showing draws a new amount. The upper end is exclusive, so a reward of 600 pays 800 to
    // 5999, and 3000 draws come within 100 of both ends.
    for (int i = 0; i < 3000; ++i) {
        Plane().SetActive(true);
        const int amount = VariableSystem::valueCoinExtra();
        lowest = std::min(lowest, amount);
        highest = std::max(highest, amount);
        ASSERT_EQ(flyers.plane->GetComponent<RewardHelpXWing>()->txt_Valuecoin->text,
                  "+" + Formatting_Number::prettyCurrency(static_cast<uint64_t>(amount)));
        Plane().SetActive(false);
    }
    EXPECT_GE(lowest, 800);
    EXPECT_LE(highest, 5999);
    EXPECT_LT(lowest, 900);
    EXPECT_GT(highest, 5900);
}

// Each row changes one condition of the tap that works. The touch has to begin and end on the
// plane, with no unit in hand, no widget in the way and fewer than three defeats in a row.
TEST_F(SupportFlyerTest, ATapCountsWhenItBeginsAndEndsOnThePlane) {
    const Vec2 beside{40, 1240};
    GameObject* cover = nullptr;
    struct Case {
        const char* what;
        bool beganOn, endedOn, carrying, overWidget;
        int lost;
        bool opens;
    };
    const Case cases[] = {
        {"a tap on the plane", true, true, false, false, 0, true},
        {"began on it, ended beside", true, false, false, false, 0, false},
        {"began beside, ended on it", false, true, false, false, 0, false},
        {"while a unit is carried", true, true, true, false, 0, false},
        {"began over a widget", true, true, false, true, 0, false},
        {"three fights lost in a row", true, true, false, false, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VariableSystem::Index_Lose(c.lost);
        referee->isClickHelp = c.carrying;
        Plane().SetActive(true);
        // A second of flight brings the plane into view; the ASSERT below confirms that it is
        // inside the 720 x 1280 screen before it is tapped.
        StepSeconds(1);
        if (c.overWidget) {
            // The cover fills the canvas and is fully transparent, which shows that a widget
            // blocks the tap even when nothing of it can be seen.
            cover = Ui::CreateObject("Cover", screens.canvas);
            cover->GetComponent<RectTransform>()->Stretch();
            cover->AddComponent<Image>()->color = Color::Clear();
        }
        const int before = Opened("Open_ExtraCoin");
        const Vec2 on = ScreenOf(Plane());
        ASSERT_TRUE(on.x > 0 && on.x < 720 && on.y > 0 && on.y < 1280) << on.x << ", " << on.y;
        Touch(c.beganOn ? on : beside, c.endedOn ? ScreenOf(Plane()) : beside);
        EXPECT_EQ(Opened("Open_ExtraCoin") - before, c.opens ? 1 : 0);
        EXPECT_EQ(Plane().activeSelf(), !c.opens) << "the plane leaves when it opens the offer";
        // Cover, carrying flag, offer and plane are all put back, so that nothing from this row
        // can decide the next.
        if (cover) platform::Destroy(cover);
        cover = nullptr;
        referee->isClickHelp = false;
        ui().Close_ExtraCoin();
        Plane().SetActive(false);
        Step();
    }
}

TEST_F(SupportFlyerTest, TheRobotOffersItsUnitOrSaysTheGridIsFull) {
    ui().Open_HomeStartMerge();
    // Chosen before the robot is shown, since the gun and sword are checked straight after with no
    // frame in between.
    PreBattle().index_random_help = 2;
    Robot().SetActive(true);
    EXPECT_TRUE(flyers.robot->Gun->activeSelf());
    EXPECT_FALSE(flyers.robot->Sword->activeSelf());
    FillGrid();
    StepSeconds(1);

    TapOn(Robot());
    EXPECT_TRUE(Robot().activeSelf()) << "keeps flying";
    EXPECT_TRUE(Bubble().activeSelf());
    EXPECT_EQ(Opened("Open_Reinforcements"), 0);
    // Half a second gives the bubble time to reach its full size.
    StepSeconds(0.5);
    EXPECT_EQ(Bubble().transform().localScale(), Vec3::One());

    // Emptying the grid is the only change, so the same tap now opens the offer and the robot
    // leaves.
    grid->ResetGrid();
    Step();
    TapOn(Robot());
    EXPECT_EQ(Opened("Open_Reinforcements"), 1);
    EXPECT_FALSE(Robot().activeSelf());
    TapOn(Robot());
    EXPECT_EQ(Opened("Open_Reinforcements"), 1) << "a robot that left takes no taps";
}

TEST_F(SupportFlyerTest, AUnitThatGoesWhileHeldNoLongerBlocksTaps) {
    // A crowd soldier under the steering finger can die before the finger lifts.
    VariableSystem::isFirstStartMerge(true);
    grid->SpawmOneMeleeChar();
    // The newest child of the pool is taken to be the soldier just spawned.
    GameObject* unit = grid->friendPool->children().back().get();
    Step();
    // Aims half a unit above the soldier's own position, so that the touch lands on its body.
    Vec3 s = camera->WorldToScreenPoint(unit->transform().position() + Vec3{0, 0.5f, 0});
    world.input().Press({s.x, s.y});
    Step();
    ASSERT_TRUE(referee->isClickHelp);
    platform::Destroy(unit);
    // The finger is still down here, so the flag has to clear because the unit is gone and not
    // because of a release.
    Step();
    EXPECT_FALSE(referee->isClickHelp);

    Plane().SetActive(true);
    StepSeconds(1);
    // The old touch is ended before the tap, so that the tap starts as a new one.
    world.input().Release({s.x, s.y});
    Step();
    TapOn(Plane());
    EXPECT_EQ(Opened("Open_ExtraCoin"), 1);
}

TEST_F(SupportFlyerTest, AFlyerCirclesWhileShownAndStartsOverEachTime) {
    Plane().SetActive(true);
    EXPECT_EQ(Played("AirPlane"), 1);
    // Read before any frame has run, so this is the first point of the path.
    const Vec3 start = Plane().transform().localPosition();
    StepSeconds(2);
    const Vec3 later = Plane().transform().localPosition();
    EXPECT_GT(Distance(start, later), 1.f);
    // The height has to stay between 4.5 and 7.5 on the way round.
    EXPECT_LT(later.y, 7.5f);
    EXPECT_GT(later.y, 4.5f);
    Plane().SetActive(false);
    // Hiding the plane puts it back at its first point at once, without waiting for the next
    // showing.
    EXPECT_EQ(Plane().transform().localPosition(), start) << "rewound";
    EXPECT_TRUE(Music::instance->audioSrc_Airplane->isPaused());
    Plane().SetActive(true);
    StepSeconds(2);
    // Two seconds into the second showing it has to be where it was two seconds into the first,
    // within 0.01.
    EXPECT_LT(Distance(Plane().transform().localPosition(), later), 0.01f) << "the same pass again";
}

}  // namespace
