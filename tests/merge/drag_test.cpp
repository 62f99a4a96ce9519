/*
 * Plays the merge phase with a simulated finger on a real grid and checks what a drop does.
 * Arrange writes a layout string to the store, has GridManager rebuild the grid from it and raises
 * the event that switches dragging on; the finger then presses, moves and releases at tile
 * positions through the camera. Results are read from the tiles, from the saved layout and from
 * the calls and sounds that UiManager and Music record. Unit pointers must be fetched after
 * Arrange, because a rebuild replaces the units.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/VariableSystem.h"
#include "drag_test_support.h"
#include "merge/Buble.h"
#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/FlyGunDam.h"
#include "merge/GridManager.h"
#include "merge/MoveMerge.h"
#include "merge/TutorialManager.h"
#include "merge_test_support.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Renderer.h"
#include "screens/DoTween_Popup.h"
#include "screens/Music.h"
#include "screens/UiManager.h"
#include "screens/Vibrationsoft.h"
#include "tests/support/world_fixture.h"

using namespace platform;

namespace {

using Cell = std::pair<int, int>;

class DragTest : public test_support::WorldTest {
  protected:
    void SetUp() override {
        PlayerPrefs::Close();
        // Past the first free unit: the grid takes the finger.
        VariableSystem::isFirstStartMerge(true);
        // The managers are created before the grid, and no unit is placed until a test calls
        // Arrange, so a unit meets a complete set of them.
        GameObject* managers = GameObject::Create("Managers");
        ui = GameObject::Create("UiManager", managers)->AddComponent<UiManager>();
        referee = GameObject::Create("MoveMerge", managers)->AddComponent<MoveMerge>();
        music = GameObject::Create("Music", managers)->AddComponent<Music>();
        GameObject::Create("Vibrationsoft", managers)->AddComponent<Vibrationsoft>();
        tutorial = GameObject::Create("TutorialManager", managers)->AddComponent<TutorialManager>();
        tutorial->guideHandGameObject = GameObject::Create("GuideHand", managers);
        card = GameObject::Create("NewHeroCard", managers)->AddComponent<DoTween_Popup>();
        grid = content::BuildMergeGrid(merge_test::Assets());
        grid->enemyData = std::make_shared<EnemyDataSO>();  // no enemy: only our side matters here
        // The finger is optional because it has no default constructor and keeps a reference to a
        // camera, which can be created only once the test's world is up.
        finger.emplace(world, *drag_test::MakeCamera());
    }
    void TearDown() override { PlayerPrefs::Close(); }

    // The saved arrangement rebuilt, the crowd trigger spent and dragging switched on, as when the
    // merge phase has begun.
    void Arrange(std::initializer_list<std::pair<Cell, const char*>> cells) {
        // The order matters: ResetGrid builds from the stored string, so that is written first,
        // and the event comes last because it reaches only units that already exist. Units built
        // after it would stay undraggable.
        VariableSystem::friendlyGridCharaterString(Layout(cells));
        grid->ResetGrid();
        grid->boxCollider->SetEnabled(false);
        Step();
        EventManager::OnFinishEngageMergeBattleZone.Raise();
    }
    static std::string Layout(std::initializer_list<std::pair<Cell, const char*>> cells) {
        // Five rows of four columns, with "null" for an empty tile. A cell is (row, column), so
        // {4, 3} is the last tile. Cells are not range checked, and a cell listed twice keeps the
        // later id.
        FriendlyTokenGrid tokens(5, std::vector<std::string>(4, "null"));
        for (auto& [cell, id] : cells)
            tokens[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)] = id;
        return WriteFriendlyGridString(tokens);
    }

    GridFriendly& Tile(Cell c) {
        // Plain indexing without a range check: the row must be 0 to 4 and the column 0 to 3.
        return *grid->gridFriendly[static_cast<size_t>(c.first)][static_cast<size_t>(c.second)];
    }
    Vec3 At(Cell c) { return Tile(c).transform().position(); }
    // An empty tile gives null, which IdOn turns into an empty string, so a test can compare ids
    // without checking for a unit first.
    GameObject* UnitOn(Cell c) { return Tile(c).IsEmpty() ? nullptr : Tile(c).currentCharacter.Get(); }
    std::string IdOn(Cell c) {
        GameObject* unit = UnitOn(c);
        return unit ? unit->GetComponent<Class_Character>()->ID : "";
    }
    Color ColourOf(Cell c) { return Tile(c).GetComponent<Renderer>()->material()->color(); }
    static std::string Saved() { return VariableSystem::friendlyGridCharaterString(); }
    int Opened(std::string_view name) const {
        // Counts over the whole test, since Arrange does not clear the list. Expectations after
        // several drops are therefore running totals; the same goes for Played.
        return static_cast<int>(std::count(ui->calls.begin(), ui->calls.end(), name));
    }
    int Played(std::string_view name) const {
        return static_cast<int>(std::count(music->played.begin(), music->played.end(), name));
    }
    void Carry(Cell from, Cell to) { finger->Carry(At(from), At(to)); }

    // These point at components owned by objects in the world; the fixture only looks at them and
    // never frees them.
    UiManager* ui = nullptr;
    MoveMerge* referee = nullptr;
    Music* music = nullptr;
    TutorialManager* tutorial = nullptr;
    DoTween_Popup* card = nullptr;
    GridManager* grid = nullptr;
    std::optional<drag_test::Finger> finger;
};

TEST_F(DragTest, EqualUnitsMergeIntoOneOfTheNextLevelOnTheTargetTile) {
    struct Case {
        const char* id;
        const char* merged;
        MyClass cls;
    };
    const Case cases[] = {
        {"pm3", "pm4", MyClass::Melee}, {"pr1", "pr2", MyClass::Range}, {"pm9", "pm10", MyClass::Melee}};
    // The same two tiles serve each case, and the target is neither in the row nor in the column
    // of the start, so the unit is carried diagonally across the grid.
    const Cell from{4, 3}, to{2, 1};
    for (const Case& c : cases) {
        Arrange({{from, c.id}, {to, c.id}});
        // Refs are taken before the drop so that the checks below can tell that both old units
        // were destroyed and a new one made, rather than one of them raised a level.
        Ref<GameObject> carried(UnitOn(from));
        Ref<GameObject> standing(UnitOn(to));
        Carry(from, to);

        EXPECT_FALSE(carried) << c.id;
        EXPECT_FALSE(standing) << c.id;
        ASSERT_EQ(IdOn(to), c.merged) << c.id;
        EXPECT_TRUE(Tile(from).IsEmpty());
        // One child in the pool means the two old units have left it and only the merged one
        // remains, with nothing over from an earlier case.
        EXPECT_EQ(grid->friendPool->children().size(), 1u);
        EXPECT_EQ(Saved(), Layout({{to, c.merged}})) << c.id;

        GameObject& unit = *UnitOn(to);
        auto* body = unit.GetComponent<Class_Character>();
        EXPECT_EQ(body->myClass, c.cls);
        EXPECT_EQ(body->Health, body->SO_Character->Health) << "a merged unit starts at full health";
        EXPECT_TRUE(unit.CompareTag("Player"));
        // The merged unit is created after the event that switches dragging on, and the event is
        // not raised again, so the merge itself has to leave the new unit draggable and its
        // collider a trigger.
        EXPECT_TRUE(unit.GetComponent<Drag>()->enabled());
        EXPECT_TRUE(body->capsuleCollider->isTrigger);
        EXPECT_EQ(unit.transform().position(), At(to));
        EXPECT_EQ(ColourOf(to), Drag::kPlain);
    }
    // One sound for each of the three cases, counted across the loop.
    EXPECT_EQ(Played("bonus_soldier_Merge"), 3);
}

TEST_F(DragTest, RefusedDropsReturnTheUnitAndLeaveBothAsTheyWere) {
    struct Case {
        const char* what;
        const char* carried;
        const char* target;  // null: an enemy unit stands on the target tile
    };
    const Case cases[] = {
        {"different ids", "pm3", "pr3"},
        {"same class, other level", "pm3", "pm2"},
        {"top level", "pm10", "pm10"},
        {"enemy unit", "pm3", nullptr},
    };
    const Cell from{4, 3}, to{3, 2};
    for (const Case& c : cases) {
        if (c.target) {
            Arrange({{from, c.carried}, {to, c.target}});
        } else {
            Arrange({{from, c.carried}});
            // An enemy is put on the tile by hand, which bypasses the layout string.
            Tile(to).currentCharacter = Instantiate(merge_test::Assets().Unit("em3"), At(to),
                                                    Quat::Identity(), grid->friendPool.Get());
            // Saves the grid by hand so that the snapshot taken below describes it with the enemy
            // on the tile.
            grid->SaveFriendlyGridData();
        }
        GameObject* carried = UnitOn(from);
        GameObject* standing = UnitOn(to);
        const std::string saved = Saved();

        // Press, move and release are separate here, unlike in Carry, so that the highlight can be
        // read while the unit hangs over the target. It must light up even for a drop that will be
        // refused.
        finger->Press(At(from));
        finger->MoveTo(At(to));
        EXPECT_EQ(ColourOf(to), Drag::kHighlight) << c.what;
        finger->Release(At(to));
        finger->Frames(10);

        // Compares pointers, so a refused drop has to bring back the very same unit and not a
        // fresh copy with the same id.
        EXPECT_EQ(UnitOn(from), carried) << c.what;
        EXPECT_EQ(UnitOn(to), standing) << c.what;
        EXPECT_EQ(carried->transform().position(), At(from)) << c.what;
        EXPECT_EQ(standing->transform().position(), At(to)) << c.what;
        EXPECT_EQ(ColourOf(to), Drag::kPlain) << c.what;
        EXPECT_EQ(Saved(), saved) << c.what;
        // The carried unit must still name its old tile as its own, because the next drag starts
        // from there.
        EXPECT_EQ(carried->GetComponent<Drag>()->currentGrid.Get(), &Tile(from)) << c.what;
    }
    EXPECT_EQ(Played("bonus_soldier_Merge"), 0);
}

TEST_F(DragTest, AMergeWithNoUnitForTheNextLevelIsRefused) {
    const Cell from{4, 3}, to{4, 2};
    Arrange({{from, "pm3"}, {to, "pm3"}});
    // Cut only after Arrange, so the layout is built with the full list. Two "pm3" then ask for
    // level 4, the fourth entry, which no longer exists.
    grid->listMeleeChar.resize(3);  // levels 1 to 3 only
    Ref<GameObject> carried(UnitOn(from));
    Ref<GameObject> standing(UnitOn(to));
    // Created just before the drop, so errors from setting up the grid cannot satisfy the check.
    LogCapture log;
    Carry(from, to);
    EXPECT_TRUE(log.ContainsError("FusionCharacter"));
    EXPECT_EQ(UnitOn(from), carried.Get());
    EXPECT_EQ(UnitOn(to), standing.Get());
    EXPECT_EQ(carried->transform().position(), At(from));
    EXPECT_EQ(Saved(), Layout({{from, "pm3"}, {to, "pm3"}}));
}

// The test follows one unit through three drops, each beginning where the last one ended: home to
// first, first to second, and second to a spot over the enemy grid.
TEST_F(DragTest, DropsOnEmptyTilesMoveTheUnitAndItsOwnTileSettlesIt) {
    const Cell home{4, 3}, first{1, 0}, second{2, 2};
    Arrange({{home, "pr2"}});
    GameObject* unit = UnitOn(home);

    finger->Press(At(home));
    // The flag is up for as long as the finger holds the unit: set by the press and cleared by the
    // release, before the settling frames run.
    EXPECT_TRUE(referee->isClickHelp);
    EXPECT_EQ(ColourOf(home), Drag::kHighlight);
    finger->MoveTo(At(first));
    EXPECT_EQ(ColourOf(home), Drag::kPlain);
    EXPECT_EQ(ColourOf(first), Drag::kHighlight);
    finger->Release(At(first));
    EXPECT_FALSE(referee->isClickHelp);
    // Gives the drop ten frames to settle before positions are compared exactly; Carry has the
    // same wait built in.
    finger->Frames(10);
    EXPECT_EQ(UnitOn(first), unit);
    EXPECT_TRUE(Tile(home).IsEmpty());
    EXPECT_EQ(unit->transform().position(), At(first));
    EXPECT_EQ(ColourOf(first), Drag::kPlain);
    EXPECT_EQ(Saved(), Layout({{first, "pr2"}}));

    // The next pick-up starts from the new tile.
    Carry(first, second);
    EXPECT_EQ(UnitOn(second), unit);
    // The tile left behind has to be empty; otherwise the unit would stand on two tiles and be
    // saved twice.
    EXPECT_TRUE(Tile(first).IsEmpty());
    EXPECT_EQ(Saved(), Layout({{second, "pr2"}}));

    // Carried over the enemy grid, where there is no tile of ours, it comes back down on its own.
    finger->Carry(At(second), grid->gridEnemy[2][2]->transform().position());
    EXPECT_EQ(UnitOn(second), unit);
    EXPECT_EQ(unit->transform().position(), At(second));
    EXPECT_EQ(Saved(), Layout({{second, "pr2"}}));
}

TEST_F(DragTest, TheFirstMergeToAHeroRevealsItOnce) {
    const auto& roster = merge_test::Assets().roster;
    // The flag means "already revealed": it is false before the first merge and true afterwards.
    // Both must start false or the first merge would count as a known hero.
    ASSERT_FALSE(roster.Find("pm2")->isCheckLock_Melee());
    ASSERT_FALSE(roster.Find("pr2")->isCheckLock_Range());

    // Four equal units give two separate merges to "pm2", the first of which reveals it and the
    // second does not.
    Arrange({{{4, 3}, "pm1"}, {{3, 3}, "pm1"}, {{2, 3}, "pm1"}, {{1, 3}, "pm1"}});
    Carry({4, 3}, {3, 3});
    EXPECT_EQ(Opened("Open_NewHerro"), 1);
    EXPECT_TRUE(roster.Find("pm2")->isCheckLock_Melee());
    EXPECT_TRUE(VariableSystem::isCheckFirstNewhero());
    ASSERT_TRUE(card->SO_Character);
    EXPECT_EQ(card->SO_Character->ID, "pm2");
    EXPECT_EQ(card->ID, "pm2");

    Carry({2, 3}, {1, 3});
    EXPECT_EQ(IdOn({1, 3}), "pm2");
    EXPECT_EQ(Opened("Open_NewHerro"), 1) << "a known hero only plays the sound";
    EXPECT_EQ(Played("bonus_soldier_Merge"), 2);

    // Ranged heroes have their own flag.
    Arrange({{{0, 0}, "pr1"}, {{0, 1}, "pr1"}});
    Carry({0, 0}, {0, 1});
    // A running total: one reveal for "pm2" and one for "pr2". The melee flag set earlier must not
    // hold back the ranged hero.
    EXPECT_EQ(Opened("Open_NewHerro"), 2);
    EXPECT_TRUE(roster.Find("pr2")->isCheckLock_Range());
    EXPECT_EQ(card->ID, "pr2");
}

TEST_F(DragTest, DropsMoveTheTutorialOn) {
    enum class Drop { NewHero, KnownHero, Move, Settle };
    struct Case {
        const char* what;
        int stage;
        Drop drop;
        int after;
    };
    // The stage moves from 0 to 1 on a new hero and from 1 to 2 on a move to another tile; other
    // combinations leave it alone. A stored -1 acts as 0, so a new hero takes it to 1 and not to
    // 0.
    const Case cases[] = {
        {"first hero ends the merge lesson", 0, Drop::NewHero, 1},
        {"a stage below 0 counts as 0", -1, Drop::NewHero, 1},
        {"a move ends the move lesson", 1, Drop::Move, 2},
        {"a known hero teaches nothing", 1, Drop::KnownHero, 1},
        {"settling back is no move", 1, Drop::Settle, 1},
        {"no move lesson before the first hero", 0, Drop::Move, 0},
        {"a new hero after the lessons", 2, Drop::NewHero, 2},
    };
    const Cell a{4, 3}, b{3, 3};
    for (const Case& c : cases) {
        // The store is closed and set up again for each case, since a hero revealed in one row
        // would be a known hero in the next.
        PlayerPrefs::Close();
        VariableSystem::isFirstStartMerge(true);
        VariableSystem::currentTutorialStage(c.stage);
        const char* id = "pm1";
        // Two "pm1" merge into "pm2", so that is the hero to mark as known before the drop.
        if (c.drop == Drop::KnownHero) merge_test::Assets().roster.Find("pm2")->isCheckLock_Melee(true);
        // A move needs its target empty, so only one unit is placed. Settle uses the same layout
        // but drops the unit back on its own tile.
        if (c.drop == Drop::Move || c.drop == Drop::Settle)
            Arrange({{a, id}});
        else
            Arrange({{a, id}, {b, id}});
        Carry(a, c.drop == Drop::Settle ? a : b);
        EXPECT_EQ(VariableSystem::currentTutorialStage(), c.after) << c.what;
    }
}

TEST_F(DragTest, APressIsIgnoredWhileAScreenIsUpBeforeTheFirstUnitOrWithDraggingOff) {
    enum class Guard { Screen, FirstUnit, DraggingOff };
    const std::pair<Guard, const char*> cases[] = {
        {Guard::Screen, "a screen is up"},
        {Guard::FirstUnit, "no free unit placed yet"},
        {Guard::DraggingOff, "the battle switched dragging off"},
    };
    const Cell home{4, 3}, other{0, 0};
    for (auto [guard, what] : cases) {
        PlayerPrefs::Close();
        VariableSystem::isFirstStartMerge(true);
        Arrange({{home, "pm2"}});
        // The guards are put up only after Arrange, which needs the flag in its normal state and
        // ends by switching dragging on. Set earlier, the dragging guard would be undone.
        ui->isUI = guard == Guard::Screen;
        VariableSystem::isFirstStartMerge(guard != Guard::FirstUnit);
        if (guard == Guard::DraggingOff) EventManager::OnStartAutoBattle.Raise();
        GameObject* unit = UnitOn(home);

        finger->Press(At(home));
        finger->MoveTo(At(other));
        // Read while the finger is still down: an ignored press must not make the unit follow, not
        // even for a moment before it returns.
        EXPECT_EQ(unit->transform().position(), At(home)) << what;
        finger->Release(At(other));
        finger->Frames(10);
        EXPECT_FALSE(referee->isClickHelp) << what;
        EXPECT_EQ(UnitOn(home), unit) << what;
        EXPECT_TRUE(Tile(other).IsEmpty()) << what;
        EXPECT_EQ(unit->transform().position(), At(home)) << what;
        // This flag lives on the UiManager object, so closing the store at the top of the loop
        // does not clear it for the next case.
        ui->isUI = false;
    }
}

TEST_F(DragTest, ADropThatFreesATileTakesTheFullGridBubbleAway) {
    GameObject* robot = GameObject::Create("FlyGunDam");
    auto* gundam = robot->AddComponent<FlyGunDam>();
    GameObject* bubble = GameObject::Create("Buble", robot);
    bubble->AddComponent<Buble>();
    gundam->Popup_Buble = bubble;

    // Twenty units fill the five by four grid. Only the two "pm1" share an id, so the first pair
    // of tiles in row 0 is the one place where a merge can happen.
    std::initializer_list<std::pair<Cell, const char*>> full = {
        {{0, 0}, "pm1"}, {{0, 1}, "pm1"}, {{0, 2}, "pr1"}, {{0, 3}, "pr2"}, {{1, 0}, "pm2"},
        {{1, 1}, "pm3"}, {{1, 2}, "pr3"}, {{1, 3}, "pr4"}, {{2, 0}, "pm4"}, {{2, 1}, "pm5"},
        {{2, 2}, "pr5"}, {{2, 3}, "pr6"}, {{3, 0}, "pm6"}, {{3, 1}, "pm7"}, {{3, 2}, "pr7"},
        {{3, 3}, "pr8"}, {{4, 0}, "pm8"}, {{4, 1}, "pm9"}, {{4, 2}, "pr9"}, {{4, 3}, "pr10"}};
    Arrange(full);
    ASSERT_TRUE(grid->IsFullPos());

    Carry({1, 0}, {1, 1});  // refused: the grid stays full
    // Long enough for a bubble on its way out to be gone, since the one below disappears within 65
    // frames. Here it has to be in place at full size.
    finger->Frames(60);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(bubble->transform().localScale(), Vec3::One());

    Carry({0, 0}, {0, 1});  // merged: a tile is free
    // With the ten frames inside Carry this is about 35 frames after the drop: the bubble is
    // already shrinking but still active. The 30 frames that follow see it switched off.
    finger->Frames(25);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_LT(bubble->transform().localScale().x, 1.0f);
    finger->Frames(30);
    EXPECT_FALSE(bubble->activeSelf());
}

}  // namespace
