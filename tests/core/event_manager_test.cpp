/*
 * Covers the round flow from two sides. The first tests use a local RoundEvent and fix what
 * callbacks may do to the list while it is being raised: subscribe, unsubscribe, clear it, raise
 * it again or destroy a subscriber. The others build a small scene and call the methods of
 * EventManager, while subscribers and a probe screen record the state they see at their moment,
 * which reveals the order of the steps. The events of EventManager are static and outlive a scene,
 * so a test that subscribes to one must unsubscribe before its captured locals go away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RoundEvent.h"
#include "core/VariableSystem.h"
#include "merge/GridManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "runner/CameraFollow.h"
#include "runner/CharacterNumberControl.h"
#include "runner/MotionController.h"
#include "runner/PlayerManager.h"
#include "runner/PlayerMoveController.h"
#include "runner/PlayerMoveForward.h"
#include "screens/UiManager.h"
#include "tests/support/world_fixture.h"
#include "track/EnviromentManager.h"

using namespace platform;

namespace {

// ---------------------------------------------------------------- the callback list

TEST(RoundEventTest, CallsInSubscriptionOrderAndNothingWhenEmpty) {
    RoundEvent<> event;
    event.Raise();
    std::string order;
    event.Subscribe([&] { order += 'a'; });
    auto b = event.Subscribe([&] { order += 'b'; });
    event.Subscribe([&] { order += 'c'; });
    event.Raise();
    EXPECT_EQ(order, "abc");
    event.Unsubscribe(b);
    event.Unsubscribe(b);  // twice is harmless
    event.Raise();
    // The first raise gave abc and the second adds ac: removing the middle callback leaves its
    // neighbours in order.
    EXPECT_EQ(order, "abcac");
}

TEST(RoundEventTest, CallbacksMayChangeTheListWhileItIsRaised) {
    RoundEvent<> event;
    std::string order;
    // Declared ahead of the callbacks and captured by reference, because a handle is known only
    // once Subscribe has returned, after the lambda was made.
    RoundEvent<>::Subscription self = 0, later = 0;
    self = event.Subscribe([&] {
        order += 's';
        event.Unsubscribe(self);
        event.Unsubscribe(later);
        event.Subscribe([&] { order += 'n'; });
    });
    later = event.Subscribe([&] { order += 'l'; });
    event.Raise();
    EXPECT_EQ(order, "s");  // the removed one is skipped, the added one waits for the next raise
    event.Raise();
    EXPECT_EQ(order, "sn");
    // Both original callbacks are gone, so the count covers just the one added during the first
    // raise. Removed entries must not be counted.
    EXPECT_EQ(event.Count(), 1u);
}

TEST(RoundEventTest, MassUnsubscribingKeepsTheOrderOfTheRest) {
    RoundEvent<> event;
    std::vector<int> order;
    std::vector<RoundEvent<>::Subscription> subs;
    // The index is captured by value; a reference would dangle once the loop variable is gone.
    for (int i = 0; i < 200; ++i) subs.push_back(event.Subscribe([&order, i] { order.push_back(i); }));
    // Enough leave at once that the list is compacted outside a raise.
    for (int i = 0; i < 200; ++i)
        if (i % 7 != 0) event.Unsubscribe(subs[static_cast<size_t>(i)]);
    // Of the 200 callbacks, the 29 with an index divisible by 7 remain, from 0 to 196. A new one
    // must still land behind them after the list has been compacted.
    event.Subscribe([&order] { order.push_back(1000); });
    // Index 3 was dropped in the loop above. Its old handle must not hit a different callback that
    // has moved into its place.
    event.Unsubscribe(subs[3]);  // already gone
    event.Raise();
    std::vector<int> expected;
    for (int i = 0; i < 200; i += 7) expected.push_back(i);
    expected.push_back(1000);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(event.Count(), expected.size());
}

TEST(RoundEventTest, ClearingOrRaisingAgainFromACallback) {
    RoundEvent<> event;
    std::string order;
    // Limits the inner raise to one. Without it the first callback would raise again on each call
    // and recurse without end.
    bool nested = false;
    event.Subscribe([&] {
        order += 'a';
        if (!nested) {
            nested = true;
            event.Subscribe([&] { order += 'n'; });
            event.Raise();  // a raise from inside sees what was added before it
            order += '|';
        }
    });
    event.Subscribe([&] { order += 'b'; });
    event.Raise();
    // Trace: the outer raise calls a, which adds n and raises again; the inner raise runs a, b and
    // n; then comes the bar, and the outer raise goes on with b but not n.
    EXPECT_EQ(order, "aabn|b") << "the outer raise skips what was added during it";
    order.clear();

    // The list is now a, b, n, c, z. When c clears it, z is dropped before its turn and c itself
    // is removed while running, so x, added after the clear, is the sole entry left.
    event.Subscribe([&] {
        order += 'c';
        event.Clear();
        event.Subscribe([&] { order += 'x'; });
    });
    event.Subscribe([&] { order += 'z'; });
    event.Raise();
    EXPECT_EQ(order, "abnc") << "nothing after the clear";
    EXPECT_EQ(event.Count(), 1u);
    order.clear();
    event.Raise();
    EXPECT_EQ(order, "x");
}

TEST(RoundEventTest, ACallbackThatSubscribesManyKeepsRunning) {
    RoundEvent<> event;
    int added = 0;
    std::string tail = "still here";
    // tail is captured by copy and so lives inside the callback object. If growing the list moved
    // or freed that object during the call, the comparison below would read dead memory.
    event.Subscribe([&, tail] {
        for (int i = 0; i < 5000; ++i) event.Subscribe([&added] { ++added; });
        // The running callback's captures must survive the list growing under it.
        EXPECT_EQ(tail, "still here");
    });
    event.Raise();
    EXPECT_EQ(added, 0);
    // The 5000 added callbacks plus the one that added them. None of the new ones ran in this
    // raise, which is why added is still 0.
    EXPECT_EQ(event.Count(), 5001u);
}

TEST(RoundEventTest, ACallbackThatDestroysItsSubscriberIsSafe) {
    World world;
    // Ties its subscription to being enabled. The callback captures this, so OnDisable has to
    // unsubscribe before the component is destroyed.
    struct Listener : Component {
        RoundEvent<>* event = nullptr;
        RoundEvent<>::Subscription sub = 0;
        int* calls = nullptr;
        void OnEnable() override {
            sub = event->Subscribe([this] { ++*calls; });
        }
        void OnDisable() override { event->Unsubscribe(sub); }
    };
    RoundEvent<> event;
    int calls = 0;
    GameObject* victim = GameObject::Create("victim");
    // Inactive while the component is added, so that OnEnable does not run before event and calls
    // have been set.
    victim->SetActive(false);
    auto* listener = victim->AddComponent<Listener>();
    listener->event = &event;
    listener->calls = &calls;
    // Subscribed first, so it destroys the victim before the victim's own callback is due. The
    // removal thus happens in the middle of the raise, and calls has to stay 0.
    event.Subscribe([&] { DestroyImmediate(victim); });
    victim->SetActive(true);  // subscribes second
    ASSERT_EQ(event.Count(), 2u);
    event.Raise();
    EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------- the round

struct LevelMarker : Component {
    // Shared by the whole process and not reset between tests, so tests compare it with a count
    // taken beforehand.
    static inline int built = 0;
    void Awake() override { ++built; }
};

// A home screen whose OnEnable gives a test a hook in the middle of RestartRound, at the moment
// the screen is shown.
struct HomeProbe : PopUpBase {
    std::function<void()> onShow;
    void OnEnable() override {
        // Tests that set no hook still open this screen, and calling an empty std::function
        // throws.
        if (onShow) onShow();
    }
};

class EventManagerRoundTest : public test_support::WorldTest {
  protected:
    void SetUp() override {
        PlayerPrefs::Close();
        events = GameObject::Create("Level")->AddComponent<EventManager>();

        GameObject* env = GameObject::Create("Environment");
        environment = env->AddComponent<EnviromentManager>();
        for (int i = 0; i < 5; ++i)
            environment->backGroudPrefabs.emplace_back(GameObject::Create("bg" + std::to_string(i), env));

        GameObject* rigObject = GameObject::Create("Rig");
        forward = rigObject->AddComponent<PlayerMoveForward>();
        steering = rigObject->AddComponent<PlayerMoveController>();
        // The crowd is a child of the rig, so its local position is an offset from it, and a
        // restart has to reset both.
        GameObject* crowdObject = GameObject::Create("Crowd", rigObject);
        crowd = crowdObject->AddComponent<CharacterNumberControl>();
        // The template builds a bare object, which is enough for counting soldiers.
        crowd->defaultCharacter = Template("Soldier", [](GameObject&) {});
        steering->allCharacterGo = crowdObject;
        steering->controlPanel = GameObject::Create("ControlPanel");
        auto* rig = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        rig->playerMoveForward = forward;
        rig->playerMoveController = steering;
        rig->characterNumberControl = crowd;

        GameObject* gridObject = GameObject::Create("Grid");
        grid = gridObject->AddComponent<GridManager>();
        grid->friendPool = GameObject::Create("FriendPool", gridObject);
        grid->enemyPool = GameObject::Create("EnemyPool", gridObject);

        GameObject* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0, 10, -10});
        cameraObject->transform().SetEulerAngles({20, 0, 0});
        camera = cameraObject->AddComponent<CameraFollow>();

        game = GameObject::Create("Game")->AddComponent<GameManager>();
        game->first9Level = {Template("Level1", [](GameObject& root) { root.AddComponent<LevelMarker>(); })};
        formation = std::make_shared<EnemyDataSO>();
        game->enemyDataSOList = {formation};

        ui = GameObject::Create("UiManager")->AddComponent<UiManager>();
        GameObject* homeObject = GameObject::Create("Home");
        // Deactivated before the probe is added, so that OnEnable first fires when the UI shows
        // the screen and not during setup.
        homeObject->SetActive(false);
        home = homeObject->AddComponent<HomeProbe>();
        ui->Popup_homestartlevel = home;

        Step();  // everything starts: level 1 built, first soldier, first background
    }
    void TearDown() override { PlayerPrefs::Close(); }
    int ActiveBackgrounds() const {
        int n = 0;
        // activeSelf() is a bool that adds 0 or 1 to the sum.
        for (auto& bg : environment->backGroudPrefabs) n += bg->activeSelf();
        return n;
    }

    EventManager* events = nullptr;
    EnviromentManager* environment = nullptr;
    PlayerMoveForward* forward = nullptr;
    PlayerMoveController* steering = nullptr;
    CharacterNumberControl* crowd = nullptr;
    GridManager* grid = nullptr;
    CameraFollow* camera = nullptr;
    GameManager* game = nullptr;
    // Compared by pointer: the very object listed in the GameManager has to reach the grid.
    std::shared_ptr<EnemyDataSO> formation;
    UiManager* ui = nullptr;
    HomeProbe* home = nullptr;
};

TEST_F(EventManagerRoundTest, RestartRunsItsStepsInOrder) {
    // The end of a run: rig far down the track, crowd handed off, steering and speed off.
    steering->transform().SetLocalPosition({0, 0, 150});
    crowd->transform().SetLocalPosition({3, 0, 0});
    // Destroy takes effect at the end of the frame, so the Step that follows is needed to empty
    // the crowd before the restart.
    for (auto& soldier : crowd->gameObject().children()) Destroy(soldier.get());
    Step();
    // From here on the state is set to values that differ from what a restart should leave, so a
    // skipped step shows up as a failed expectation.
    forward->moveSpeed = 0;
    steering->availableToMove = false;
    steering->controlPanel->SetActive(false);
    steering->boundSize = 99;
    camera->offset = {1, 2, 3};
    camera->smoothSpeed = 1000;
    grid->enemyData = nullptr;
    for (auto& bg : environment->backGroudPrefabs) bg->SetActive(false);
    int levelsBefore = LevelMarker::built;

    bool raised = false;
    // This callback and the one on the home screen look at the state in the middle of the call.
    // Together they fix the order: background, event, level and grid, home screen, then speed and
    // steering.
    auto sub = EventManager::OnRestartRound.Subscribe([&] {
        raised = true;
        EXPECT_EQ(ActiveBackgrounds(), 1) << "background drawn first";
        EXPECT_EQ(crowd->transform().localPosition(), (Vec3{3, 0, 0})) << "crowd still where it was";
        EXPECT_EQ(LevelMarker::built, levelsBefore) << "level not built yet";
    });
    bool shown = false;
    home->onShow = [&] {
        shown = true;
        EXPECT_EQ(LevelMarker::built, levelsBefore + 1) << "level built before the home screen";
        EXPECT_EQ(grid->enemyData, formation) << "grid reset before the home screen";
        EXPECT_EQ(forward->moveSpeed, 0) << "speed reset after the home screen";
        EXPECT_FALSE(steering->availableToMove) << "steering back after the home screen";
    };

    events->RestartRound();
    EventManager::OnRestartRound.Unsubscribe(sub);

    // Without these two flags the expectations inside the callbacks could pass simply by not
    // running.
    EXPECT_TRUE(raised);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui->WasCalled("Open_HomeStartLevel"));
    EXPECT_EQ(steering->transform().localPosition(), Vec3::Zero());
    EXPECT_EQ(crowd->transform().localPosition(), Vec3::Zero());
    EXPECT_EQ(camera->offset, camera->defaultOffset);
    EXPECT_EQ(forward->moveSpeed, forward->defaultMoveSpeed);
    EXPECT_TRUE(steering->availableToMove);
    EXPECT_TRUE(steering->controlPanel->activeSelf());

    // These steps are not finished when RestartRound returns, so simulated time has to pass. By
    // then boundSize must have gone from 99 to 0 and smoothSpeed from 1000 to 0.05.
    StepSeconds(0.3);  // the delayed steps: one new soldier, bounds, camera smoothing
    EXPECT_EQ(crowd->gameObject().children().size(), 1u);
    EXPECT_EQ(steering->boundSize, 0);
    EXPECT_FLOAT_EQ(camera->smoothSpeed, 0.05f);
}

TEST_F(EventManagerRoundTest, RestartWithoutSubscribersOrSomeManagersStillRunsTheRest) {
    Destroy(&environment->gameObject());
    Destroy(&camera->gameObject());
    // Lets the two destructions complete, so that the restart really runs without those managers.
    Step();
    forward->moveSpeed = 0;
    int levelsBefore = LevelMarker::built;
    events->RestartRound();
    EXPECT_EQ(LevelMarker::built, levelsBefore + 1);
    EXPECT_TRUE(ui->WasCalled("Open_HomeStartLevel"));
    EXPECT_EQ(forward->moveSpeed, forward->defaultMoveSpeed);
}

TEST_F(EventManagerRoundTest, StartRoundRaisesThenResetsTheSpeed) {
    forward->moveSpeed = 20;
    // Differs from the 20 set above, so an event that was not raised would be noticed.
    float seen = -1;
    auto sub = EventManager::OnStartRound.Subscribe([&] { seen = forward->moveSpeed; });
    events->StarRound();
    EventManager::OnStartRound.Unsubscribe(sub);
    // The subscriber still reads 20, which proves that the event comes before the speed reset.
    EXPECT_EQ(seen, 20);
    EXPECT_EQ(forward->moveSpeed, forward->defaultMoveSpeed);
}

// Builds a unit that looks as if it were running, with a chosen animation speed, so that a later
// reset to standing or to normal speed can be observed. The MotionController gets its animator by
// hand.
GameObject* MakeUnit(const std::string& name, GameObject* parent, float animSpeed) {
    GameObject* go = GameObject::Create(name, parent);
    auto* anim = go->AddComponent<Animator>();
    anim->speed = animSpeed;
    anim->SetBool("IsRun", true);
    go->AddComponent<MotionController>()->animator = anim;
    return go;
}

TEST_F(EventManagerRoundTest, EngagementStartEmptiesTheClassListsAfterRaising) {
    GameObject* melee = MakeUnit("melee", &crowd->gameObject(), 2);
    GameObject* ranged = MakeUnit("ranged", &crowd->gameObject(), 2);
    crowd->Enlist(*melee, true);
    crowd->Enlist(*ranged, false);
    // Taken inside the callback because the lists are already empty when the method returns. A
    // count of 2 there shows that clearing comes after the raise.
    size_t listedAtRaise = 0;
    auto sub = EventManager::OnStartEngageMergeBattleZone.Subscribe(
        [&] { listedAtRaise = crowd->meleeList().size() + crowd->rangedList().size(); });
    events->StartEngageMergeBattleZone();
    EventManager::OnStartEngageMergeBattleZone.Unsubscribe(sub);
    EXPECT_EQ(listedAtRaise, 2u);
    EXPECT_TRUE(crowd->meleeList().empty());
    EXPECT_TRUE(crowd->rangedList().empty());
    for (GameObject* go : {melee, ranged}) EXPECT_EQ(go->GetComponent<Animator>()->speed, 1);
}

TEST_F(EventManagerRoundTest, EngagementEndOpensThePreBattleScreenAndReadiesTheUnits) {
    VariableSystem::friendlyGridCharaterString("unsaved");
    bool raisedAfterSetUp = false;
    auto sub = EventManager::OnFinishEngageMergeBattleZone.Subscribe([&] {
        // Assigned afresh on each raise, so the false from the first call, made with an empty
        // pool, is replaced by the second. The emptiness check must stay ahead of front(), which
        // is undefined on an empty container.
        raisedAfterSetUp = ui->WasCalled("Open_HomeStartMerge") && !grid->friendPool->children().empty() &&
                           grid->friendPool->children().front()->CompareTag("Player") &&
                           VariableSystem::friendlyGridCharaterString() != "unsaved";
    });

    // An empty pool leaves the saved grid alone.
    events->FinishEngageMergeBattleZone();
    EXPECT_EQ(VariableSystem::friendlyGridCharaterString(), "unsaved");

    // With a unit in the pool the same call now has something to save, tag and bring to a halt.
    GameObject* unit = MakeUnit("unit", grid->friendPool.Get(), 1);
    events->FinishEngageMergeBattleZone();
    EventManager::OnFinishEngageMergeBattleZone.Unsubscribe(sub);
    EXPECT_TRUE(raisedAfterSetUp);
    EXPECT_TRUE(unit->CompareTag("Player"));
    EXPECT_FALSE(unit->GetComponent<Animator>()->GetBool("IsRun"));
}

TEST_F(EventManagerRoundTest, AutoBattleOnlyRaises) {
    int calls = 0;
    auto sub = EventManager::OnStartAutoBattle.Subscribe([&] { ++calls; });
    events->StartAutoBattle();
    EventManager::OnStartAutoBattle.Unsubscribe(sub);
    EXPECT_EQ(calls, 1);
    // An empty call list shows that no screen was opened along the way.
    EXPECT_TRUE(ui->calls.empty());
}

}  // namespace
