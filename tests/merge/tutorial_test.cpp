// The merge tutorial's hand over the grid as the main scene builds it, and the fog overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/merge/SupportContent.h"
#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "drag_test_support.h"
#include "merge/FogMask.h"
#include "merge/FriendlyGridString.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "merge/TutorialManager.h"
#include "merge_test_support.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

using namespace platform;

namespace {

using Cell = std::pair<int, int>;

// The fixture wires a real merge grid to a tutorial manager and drives both through a simulated
// finger, which also steps time: 50 frames make one second. Cells are {row, column} on a grid of 5
// rows by 4 columns, so {4, 3} is the last one.
class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerPrefs::Close();
        GameObject* managers = GameObject::Create("Managers");
        GameObject::Create("MoveMerge", managers)->AddComponent<MoveMerge>();
        grid = content::BuildMergeGrid(merge_test::Assets());
        grid->enemyData = std::make_shared<EnemyDataSO>();
        tutorial = GameObject::Create("TutorialManager", managers)->AddComponent<TutorialManager>();
        content::BuildGuideHand(*grid, *tutorial);
        // The finger needs the camera, which can only be made once the world exists, so it sits in
        // an optional and is filled last.
        finger.emplace(world, *drag_test::MakeCamera());
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // Puts the named units on an otherwise empty grid and then starts the merge phase. The order
    // matters: the layout string is stored first, ResetGrid rebuilds the tiles from it, one frame
    // passes, and only then is the event raised. The word "null" marks an empty cell.
    void Arrange(std::initializer_list<std::pair<Cell, const char*>> cells) {
        FriendlyTokenGrid tokens(5, std::vector<std::string>(4, "null"));
        for (auto& [cell, id] : cells)
            tokens[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = id;
        VariableSystem::friendlyGridCharaterString(WriteFriendlyGridString(tokens));
        grid->ResetGrid();
        grid->boxCollider->SetEnabled(false);
        finger->Frames(1);
        // The merge phase begins: the tutorial has its first look.
        EventManager::OnFinishEngageMergeBattleZone.Raise();
    }
    GridFriendly& Tile(Cell c) {
        return *grid->gridFriendly[static_cast<size_t>(c.first)][static_cast<size_t>(c.second)];
    }
    Vec3 At(Cell c) { return Tile(c).transform().position(); }
    bool Hint(Cell c) { return Tile(c).mergeEffectPrefab->activeSelf(); }
    GameObject& Hand() { return *tutorial->guideHandGameObject; }
    // The hand's cells are kept as float vectors with x as the row and y as the column; the casts
    // truncate, so (4.0, 3.0) becomes {4, 3}.
    static Cell CellOf(Vec2 v) { return {static_cast<int>(v.x), static_cast<int>(v.y)}; }
    float HandAlpha() { return Hand().GetComponent<Renderer>()->material()->color().a; }

    // Declared before the finger, so it is built ahead of everything SetUp creates and destroyed
    // after the finger that was given it.
    World world;
    GridManager* grid = nullptr;
    TutorialManager* tutorial = nullptr;
    std::optional<drag_test::Finger> finger;
};

TEST_F(TutorialTest, EachStageShowsItsLessonAndEveryRefreshUpdatesTheHints) {
    // One row of the table: the flag and stage to set, the units to place, the glide expected of
    // the hand, and the cells whose merge effect must be on after the refresh.
    struct Case {
        const char* what;
        bool firstUnitPlaced;
        int stage;
        std::vector<std::pair<Cell, const char*>> units;
        std::optional<std::pair<Cell, Cell>> glide;  // none: the hand stays hidden
        std::vector<Cell> hints;
    };
    // In the samples a melee unit is led along its row to column 0, {4, 3} to {4, 0}, and a ranged
    // one up its column to row 0, {4, 2} to {0, 2}. At stage 2 the hand is gone but matching pairs
    // are still hinted.
    const Case cases[] = {
        {"before the first free unit", false, 0, {{{4, 3}, "pm1"}, {{3, 3}, "pm1"}}, {}, {}},
        // Cells are searched row by row, so [3,3] comes before [4,3].
        {"merge lesson", true, 0, {{{4, 3}, "pm1"}, {{3, 3}, "pm1"}}, {{{3, 3}, {4, 3}}}, {{3, 3}, {4, 3}}},
        {"nothing to merge", true, 0, {{{4, 3}, "pm1"}, {{3, 3}, "pr1"}}, {}, {}},
        {"move lesson, melee", true, 1, {{{4, 3}, "pm2"}}, {{{4, 3}, {4, 0}}}, {}},
        {"move lesson, ranged", true, 1, {{{4, 2}, "pr2"}}, {{{4, 2}, {0, 2}}}, {}},
        {"move lesson on an empty grid", true, 1, {}, {}, {}},
        {"after the lessons", true, 2, {{{4, 3}, "pm1"}, {{3, 3}, "pm1"}}, {}, {{3, 3}, {4, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VariableSystem::isFirstStartMerge(c.firstUnitPlaced);
        VariableSystem::currentTutorialStage(c.stage);
        // The cases share one tutorial, so a hand left showing by the merge lesson would otherwise
        // leak into the case after it.
        tutorial->HideGuideHand();
        FriendlyTokenGrid tokens(5, std::vector<std::string>(4, "null"));
        for (auto& [cell, id] : c.units)
            tokens[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = id;
        VariableSystem::friendlyGridCharaterString(WriteFriendlyGridString(tokens));
        grid->ResetGrid();
        finger->Frames(1);
        // A hint left from before goes unless the refresh keeps it.
        Tile({0, 0}).ShowMergeEffect();
        tutorial->ShowGuideHandStage1();

        EXPECT_EQ(tutorial->HandShown(), c.glide.has_value());
        if (c.glide) {
            auto [from, to] = *c.glide;
            EXPECT_EQ(CellOf(tutorial->handStartCell), from);
            EXPECT_EQ(CellOf(tutorial->handEndCell), to);
            EXPECT_EQ(Hand().transform().position(), At(from) + tutorial->handOffset);
            EXPECT_EQ(HandAlpha(), 0);
            finger->Frames(50);  // 1 s: half way, half faded in
            const Vec3 mid = Hand().transform().position();
            EXPECT_NE(mid, At(from) + tutorial->handOffset);
            // A linear fade would stand at about 0.5 after half the glide, so a value above that
            // tells an easing curve from a straight one.
            EXPECT_GT(HandAlpha(), 0.5f) << "the fade eases out";
            finger->Frames(50);  // 2 s: back to the start for the next glide
            // The tolerance is there because the loop need not land exactly on the start at frame
            // 100.
            EXPECT_LT(Distance(Hand().transform().position(), At(from) + tutorial->handOffset), 0.2f);
        }
        const bool placed = c.firstUnitPlaced;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 4; ++col) {
                // No case lists {0, 0} among its hints, so the effect switched on there by hand
                // must be off again after a refresh. Only the first case, where the flag is false,
                // expects it to survive.
                const bool wanted = std::find(c.hints.begin(), c.hints.end(), Cell{r, col}) != c.hints.end();
                // Before the first unit nothing refreshes, so the old hint stays.
                const bool expected = wanted || (!placed && r == 0 && col == 0);
                EXPECT_EQ(Hint({r, col}), expected) << r << "," << col;
            }
    }
}

TEST_F(TutorialTest, AMergeThenAMoveTakeTheTutorialThroughItsStages) {
    // The stage is not set here: the test relies on it starting at 0, which the merge lesson below
    // confirms.
    VariableSystem::isFirstStartMerge(true);
    Arrange({{{4, 3}, "pm1"}, {{3, 3}, "pm1"}});
    ASSERT_TRUE(tutorial->HandShown());
    EXPECT_EQ(CellOf(tutorial->handStartCell), (Cell{3, 3}));
    EXPECT_EQ(CellOf(tutorial->handEndCell), (Cell{4, 3}));

    finger->Carry(At({3, 3}), At({4, 3}));  // the first hero, pm2
    EXPECT_EQ(VariableSystem::currentTutorialStage(), 1);
    ASSERT_TRUE(tutorial->HandShown()) << "the move lesson follows at once";
    // The merged unit stands where the drag ended, so the next glide starts from {4, 3} and, for a
    // melee unit, ends in column 0.
    EXPECT_EQ(CellOf(tutorial->handStartCell), (Cell{4, 3}));
    EXPECT_EQ(CellOf(tutorial->handEndCell), (Cell{4, 0}));

    finger->Carry(At({4, 3}), At({4, 0}));
    EXPECT_EQ(VariableSystem::currentTutorialStage(), 2);
    EXPECT_FALSE(tutorial->HandShown());
    // Both ways of bringing up the hand are tried, the direct call and the phase event, and
    // neither may show it at stage 2.
    tutorial->ShowGuideHandStage1();
    EventManager::OnFinishEngageMergeBattleZone.Raise();
    EXPECT_FALSE(tutorial->HandShown()) << "done for good";
}

TEST_F(TutorialTest, TheFogFadesOutAtTheGridAndIsBackAtTheRestart) {
    GameObject* go = GameObject::Create("FogMask");
    auto* image = go->AddComponent<Image>();
    // Red starts at 0.5 rather than 0 or 1, so a fade that overwrote the whole colour would be
    // noticed.
    image->color = {0.5f, 0.5f, 0.6f, 1};
    go->AddComponent<FogMask>()->fogMaskImg = image;

    EventManager::OnStartEngageMergeBattleZone.Raise();
    finger->Frames(25);
    EXPECT_GT(image->color.a, 0.f);
    EXPECT_LT(image->color.a, 1.f);
    // That makes 51 frames, or 1.02 s, just past a one-second fade, where the opacity must be
    // exactly 0.
    finger->Frames(26);
    EXPECT_EQ(image->color.a, 0.f);
    EXPECT_EQ(image->color.r, 0.5f) << "only the opacity fades";

    EventManager::OnRestartRound.Raise();
    finger->Frames(1);
    EXPECT_EQ(image->color.a, 1.f);
    // The 60 frames that follow are more than the 51 the first fade was given, so an opacity still
    // at 1 means no fade began, not that one is unfinished.
    go->SetActive(false);
    EventManager::OnStartEngageMergeBattleZone.Raise();
    finger->Frames(60);
    EXPECT_EQ(image->color.a, 1.f) << "a hidden overlay listens to nothing";
}

}  // namespace
