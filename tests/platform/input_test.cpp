/*
 * Tests how queued finger events become touches, how touches become pointer callbacks on objects,
 * and how a camera maps between screen and world. Press, Move, Release and Cancel only queue an
 * event; Step() runs the frame that makes it visible. The tests then read the touches, the mouse
 * style calls, or a log that listener components write. The fixtures build on each other: the
 * basic one sets a screen of 720 x 1280, on which the positions used here depend, and the pointer
 * one adds a camera and two targets in line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/UiRaycast.h"
#include "platform/physics/Collider.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/world_fixture.h"

using namespace platform;
using platform_test::CaseName;

namespace {

using Lines = std::vector<std::string>;

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when a phase is added. A value outside the enum gives "?".
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// "finger Phase x,y +dx,dy" per touch, joined by " | ".
std::string Describe(const std::vector<Touch>& touches) {
    // The stream's default format prints whole floats without a decimal point, 15.0 as "15", and
    // the expected strings rely on that.
    std::ostringstream out;
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch& t = touches[i];
        if (i) out << " | ";
        out << t.fingerId << ' ' << PhaseName(t.phase) << ' ' << t.position.x << ',' << t.position.y << " +"
            << t.deltaPosition.x << ',' << t.deltaPosition.y;
    }
    return out.str();
}

class InputFixture : public test_support::WorldTest {
  public:
    InputFixture() : WorldTest(test_support::kDisplayFrame) {}
    void SetUp() override { Device::SetScreenSize(720, 1280); }
    // The size is kept outside the world, and a camera test leaves the screen turned to 1280 x
    // 720, so it is put back here for whatever runs next.
    void TearDown() override { Device::SetScreenSize(720, 1280); }
    InputSystem& input() { return world.input(); }
};

// ---------------------------------------------------------------- touches

struct Ev {
    char kind;  // p press, m move, r release, c cancel
    float x = 0, y = 0;
    // Rows that leave it out mean finger 0, the one the mouse calls read.
    int finger = 0;
};

// `frames` and `expected` run in parallel, one entry for each Step(). An empty string stands for a
// frame without touches.
struct PhaseCase {
    const char* what;
    std::vector<std::vector<Ev>> frames;  // events queued before each frame
    Lines expected;                       // the touches each frame shows
};

class InputPhaseTest : public InputFixture, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(InputPhaseTest, QueuedEventsBecomeOnePhasePerFingerAndFrame) {
    const PhaseCase& c = GetParam();
    Lines seen;
    for (auto& events : c.frames) {
        // The events of a frame are all queued before its one Step(), so the input system has to
        // decide over how many frames it shows them.
        for (const Ev& e : events) {
            switch (e.kind) {
                case 'p':
                    input().Press({e.x, e.y}, e.finger);
                    break;
                case 'm':
                    input().Move({e.x, e.y}, e.finger);
                    break;
                case 'r':
                    input().Release({e.x, e.y}, e.finger);
                    break;
                // Cancel takes no position, so rows with 'c' give none.
                default:
                    input().Cancel(e.finger);
            }
        }
        Step();
        seen.push_back(Describe(input().touches()));
    }
    EXPECT_EQ(seen, c.expected) << c.what;
}

// In the row that uses it, it is the x of a press with y 3 and the default finger 0, so the
// position alone gets that press refused.
const float kNaN = std::nanf("");

// A finger shows one phase a frame, and what does not fit waits. With the finger down at 5,5, a
// move to 8,5 and a release at 9,5 queued together give Moved by +3 and, a frame later, Ended by
// +1. Moves in a row merge: from 10,10 over 15,10 to 20,12 is one Moved by +10,+2. A second press
// of a finger already down ends the old touch where it was and begins the new one in the next
// frame.
INSTANTIATE_TEST_SUITE_P(
    Input, InputPhaseTest,
    ::testing::Values(
        PhaseCase{"press hold move release",
                  {{{'p', 10, 10}}, {}, {{'m', 15, 10}, {'m', 20, 12}}, {{'r', 20, 12}}, {}},
                  {"0 Began 10,10 +0,0", "0 Stationary 10,10 +0,0", "0 Moved 20,12 +10,2",
                   "0 Ended 20,12 +0,0", ""}},
        PhaseCase{"tap within one frame",
                  {{{'p', 5, 5}, {'r', 5, 5}}, {}, {}},
                  {"0 Began 5,5 +0,0", "0 Ended 5,5 +0,0", ""}},
        PhaseCase{"move and release within one frame",
                  {{{'p', 5, 5}}, {{'m', 8, 5}, {'r', 9, 5}}, {}},
                  {"0 Began 5,5 +0,0", "0 Moved 8,5 +3,0", "0 Ended 9,5 +1,0"}},
        PhaseCase{"press then moves within one frame",
                  {{{'p', 1, 1}, {'m', 2, 1}, {'m', 3, 1}}, {}},
                  {"0 Began 1,1 +0,0", "0 Moved 3,1 +2,0"}},
        PhaseCase{"cancel", {{{'p', 1, 1}}, {{'c'}}, {}}, {"0 Began 1,1 +0,0", "0 Canceled 1,1 +0,0", ""}},
        PhaseCase{"events without a press are dropped",
                  {{{'m', 1, 1}, {'r', 1, 1}, {'c'}}, {{'p', 2, 2}}},
                  {"", "0 Began 2,2 +0,0"}},
        PhaseCase{"a second press ends the first touch",
                  {{{'p', 1, 1}}, {{'p', 7, 7}}, {}},
                  {"0 Began 1,1 +0,0", "0 Ended 1,1 +0,0", "0 Began 7,7 +0,0"}},
        PhaseCase{"fingers listed in the order they went down",
                  {{{'p', 1, 1, 3}}, {{'p', 2, 2, 0}, {'m', 4, 4, 3}}, {{'r', 2, 2, 0}}, {}},
                  {"3 Began 1,1 +0,0", "3 Moved 4,4 +3,3 | 0 Began 2,2 +0,0",
                   "3 Stationary 4,4 +0,0 | 0 Ended 2,2 +0,0", "3 Stationary 4,4 +0,0"}},
        PhaseCase{"bad finger ids and positions are ignored",
                  {{{'p', kNaN, 3}, {'p', 1, 1, -1}}, {{'p', 1, 1}, {'m', 2, INFINITY}}, {}},
                  {"", "0 Began 1,1 +0,0", "0 Stationary 1,1 +0,0"}}),
    CaseName<PhaseCase>);

using InputTest = InputFixture;

TEST_F(InputTest, MouseIsFingerZeroInBothStyles) {
    // What both styles must show after one frame: button 0 and the position on the mouse side, the
    // number of touches on the other.
    struct Expect {
        bool down, held, up;
        Vec3 position;
        int touches;
    };
    auto check = [](const Expect& e, const char* when) {
        EXPECT_EQ(Input::GetMouseButtonDown(0), e.down) << when;
        EXPECT_EQ(Input::GetMouseButton(0), e.held) << when;
        EXPECT_EQ(Input::GetMouseButtonUp(0), e.up) << when;
        EXPECT_EQ(Input::mousePosition(), e.position) << when;
        EXPECT_EQ(Input::touchCount(), e.touches) << when;
        // The other buttons must stay silent whatever the fingers do.
        for (int b : {1, 2})
            EXPECT_FALSE(Input::GetMouseButtonDown(b) || Input::GetMouseButton(b) ||
                         Input::GetMouseButtonUp(b));
    };
    input().Press({100, 200}, 1);  // another finger does not move the mouse
    Step();
    check({false, false, false, {0, 0, 0}, 1}, "finger 1 only");
    // Without an id this is finger 0. Finger 1 stays down throughout, so the count is 2 from here
    // and falls back to 1, not 0.
    input().Press({30, 40});
    Step();
    check({true, true, false, {30, 40, 0}, 2}, "press");
    // GetTouch counts in the order the fingers went down, not by id: finger 1 was first, so finger
    // 0 is at index 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    input().Move({35, 45});
    Step();
    check({false, true, false, {35, 45, 0}, 2}, "held");
    input().Release({35, 45});
    Step();
    check({false, false, true, {35, 45, 0}, 2}, "release");
    Step();
    // The finger is gone, yet the mouse position stays where it was last seen.
    check({false, false, false, {35, 45, 0}, 1}, "after");
}

TEST_F(InputTest, TouchOutOfRangeReadsAsCanceledNobody) {
    input().Press({1, 1});
    Step();
    // Below the range, just past the only touch, and far past it. The finger id -1 cannot be
    // mistaken for a real finger, as presses with that id are refused.
    for (int i : {-1, 1, 99}) {
        Touch t = Input::GetTouch(i);
        EXPECT_EQ(t.fingerId, -1);
        EXPECT_EQ(t.phase, TouchPhase::Canceled);
    }
}

TEST_F(InputTest, CancelAllEndsFingersDownAndAboutToBe) {
    input().Press({1, 1}, 0);
    Step();
    // Queued but not yet shown by a frame, so CancelAll has to reach it as well.
    input().Press({2, 2}, 1);
    input().CancelAll();
    Step();
    // Finger 0 was down and is cancelled at once. Finger 1 still shows its Began first and its
    // Canceled a frame later, so no touch is cancelled that never began.
    EXPECT_EQ(Describe(input().touches()), "0 Canceled 1,1 +0,0 | 1 Began 2,2 +0,0");
    Step();
    EXPECT_EQ(Describe(input().touches()), "1 Canceled 2,2 +0,0");
    Step();
    EXPECT_EQ(input().touchCount(), 0);
}

// ---------------------------------------------------------------- pointer routing

// Writes "object:event" for every pointer callback, and runs `react` after it.
class PointerLog : public Component {
  public:
    // Either list may be left null and is then skipped; many tests need just the names.
    Lines* log = nullptr;
    std::vector<PointerEventData>* events = nullptr;
    std::function<void(const std::string&)> react;
    void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }

  private:
    void Note(const std::string& what, const PointerEventData& e) {
        // Recorded first, so that the event is in the log whatever `react` does next, such as
        // destroying this object.
        if (log) log->push_back(name() + ":" + what);
        if (events) events->push_back(e);
        if (react) react(what);
    }
};

// The middle of the 720 x 1280 screen, where the ray follows the camera's forward axis.
const Vec2 kCentre{360, 640};
// Misses both boxes: at depth 4, the near face of the closer one, the view reaches about 2.3 units
// up and down, the box only 1.
const Vec2 kCorner{10, 10};

// Members are public so that the routing cases can arrange the scene.
class PointerFixture : public InputFixture {
  public:
    void SetUp() override {
        InputFixture::SetUp();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        // Both boxes are centred on the camera's axis, with near faces at z 4 and z 9, so `front`
        // covers `back`. A case that puts `front` out of reach shows it by `back` answering.
        front = Target("front", 5);
        back = Target("back", 10);
    }
    void TearDown() override {
        // The raycaster's closure refers to locals of the test, so it has to go before anything
        // asks it again. 0 means that none was added.
        if (raycaster) UiRaycast::Remove(raycaster);
        InputFixture::TearDown();
    }
    // A 2 x 2 x 2 box straight ahead of the camera at depth z.
    BoxCollider* Target(const std::string& name, float z) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({0, 0, z});
        auto* l = go->AddComponent<PointerLog>();
        // The targets share both lists, so the order of events between objects is kept too.
        l->log = &log;
        l->events = &events;
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        return box;
    }
    // Each stepper call runs its own frame, so the press and the release are seen in different
    // frames.
    void Tap(Vec2 at) {
        stepper.Press(at);
        stepper.Release(at);
    }
    // Press, one move, release, a frame after each.
    void Drag(Vec2 from, Vec2 to) {
        stepper.Press(from);
        stepper.Move(to);
        stepper.Release(to);
    }
    // Empties the log as it is read, so the next comparison covers only what follows. `events` is
    // left alone and keeps growing.
    Lines Take() { return std::exchange(log, {}); }

    Camera* camera = nullptr;
    BoxCollider* front = nullptr;
    BoxCollider* back = nullptr;
    int raycaster = 0;
    Lines log;
    std::vector<PointerEventData> events;
};

// `arrange` changes the ready-made scene before a single tap at `at`.
struct RouteCase {
    const char* what;
    std::function<void(PointerFixture&)> arrange;
    Vec2 at;
    const char* receiver;  // "" for nobody
};

class InputRouteTest : public PointerFixture, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(InputRouteTest, PressGoesToTheNearestColliderThePointerMayReach) {
    const RouteCase& c = GetParam();
    c.arrange(*this);
    Tap(c.at);
    // After the release the finger is over nothing, so the receiver also hears it leave, and exit
    // closes the list. Without a receiver the log must stay empty.
    Lines expected;
    if (*c.receiver)
        for (auto* what : {"enter", "down", "up", "click", "exit"})
            expected.push_back(std::string(c.receiver) + ":" + what);
    EXPECT_EQ(Take(), expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputRouteTest,
    ::testing::Values(
        RouteCase{"nearest", [](PointerFixture&) {}, kCentre, "front"},
        RouteCase{"beside everything", [](PointerFixture&) {}, kCorner, ""},
        RouteCase{"front masked for pointers",
                  [](PointerFixture& f) {
                      f.front->gameObject().SetLayer(8);
                      // Clears bit 8 and leaves the others set, so the ray passes through `front`
                      // and goes on to `back`.
                      f.input().pointerEventMask = LayerMask{~(1u << 8)};
                  },
                  kCentre, "back"},
        RouteCase{"front not seen by the camera",
                  [](PointerFixture& f) {
                      f.front->gameObject().SetLayer(8);
                      // The same layer, but taken from the camera's mask: what the main camera
                      // does not see cannot be pressed either.
                      f.camera->cullingMask = LayerMask{~(1u << 8)};
                  },
                  kCentre, "back"},
        RouteCase{"trigger takes presses too", [](PointerFixture& f) { f.front->isTrigger = true; }, kCentre,
                  "front"},
        RouteCase{"collider off", [](PointerFixture& f) { f.front->SetEnabled(false); }, kCentre, "back"},
        RouteCase{"back beyond the far plane",
                  [](PointerFixture& f) {
                      f.front->gameObject().SetActive(false);
                      // With `front` switched off only the far plane decides: the near face of
                      // `back` is at z 9, past the limit of 8.
                      f.camera->farClipPlane = 8;
                  },
                  kCentre, ""},
        RouteCase{"no main camera", [](PointerFixture& f) { f.camera->gameObject().SetTag("Untagged"); },
                  kCentre, ""},
        RouteCase{"routing off", [](PointerFixture& f) { f.input().routePointerEvents = false; }, kCentre,
                  ""}),
    CaseName<RouteCase>);

using InputPointerTest = PointerFixture;

TEST_F(InputPointerTest, DragFollowsTheFingerAndReleaseClicksOnlyOverThePressedObject) {
    input().Press(kCentre);
    Step();
    EXPECT_EQ(Take(), (Lines{"front:enter", "front:down"}));
    // A reference into a growing vector, good only until the next event is pushed, so it is read
    // before the next Step().
    const PointerEventData& down = events.back();
    EXPECT_EQ(down.pointerPress.Get(), &front->gameObject());
    EXPECT_EQ(down.pointerPressRaycast.collider.Get(), front);
    // The near face of `front`: its centre is at z 5 and half its depth is 1.
    EXPECT_NEAR(Distance(down.pointerPressRaycast.worldPosition, {0, 0, 4}), 0, 1e-4f);
    EXPECT_EQ(down.pressPosition, kCentre);

    Step();  // held still: still dragging
    input().Move(kCentre + Vec2{3, 4});
    Step();
    // Two frames, two drags: one for the finger held still and one for the move.
    EXPECT_EQ(Take(), (Lines{"front:drag", "front:drag"}));
    EXPECT_EQ(events.back().delta, Vec2(3, 4));
    EXPECT_EQ(events.back().position, (kCentre + Vec2{3, 4}));
    // `delta` covers the last move only, while the press position stays where the finger went
    // down.
    EXPECT_EQ(events.back().pressPosition, kCentre);

    // 3 by 4 pixels leave the finger well inside the box's outline, so this release counts as a
    // click.
    input().Release(kCentre + Vec2{3, 4});
    Step();
    EXPECT_EQ(Take(), (Lines{"front:up", "front:click", "front:exit"}));

    // Dragged off the object: it hears the pointer leave, keeps the drag and the release, no click.
    Drag(kCentre, kCorner);
    // A frame with nothing queued, which must add no callbacks after the release.
    Step();
    EXPECT_EQ(Take(), (Lines{"front:enter", "front:down", "front:exit", "front:drag", "front:up"}));

    // A cancel over the pressed object releases it without a click.
    input().Press(kCentre);
    Step();
    input().Cancel();
    Step();
    EXPECT_EQ(Take(), (Lines{"front:enter", "front:down", "front:up", "front:exit"}));
}

TEST_F(InputPointerTest, EachFingerPressesItsOwnObject) {
    // Covers x 1.5 to 3.5 while `front` covers -1 to 1, so the two do not overlap.
    Target("side", 5)->transform().SetPosition({2.5f, 0, 5});
    // The middle of the near face of "side". At depth 4 half the screen spans about 1.3 units, so
    // x 2.5 falls near pixel 1053, to the right of the 720 visible ones. The press counts all the
    // same.
    Vec3 screen = camera->WorldToScreenPoint({2.5f, 0, 4});
    input().Press(kCentre, 0);
    input().Press({screen.x, screen.y}, 1);
    Step();
    input().Release(kCentre, 0);
    Step();
    input().Release({screen.x, screen.y}, 1);
    Step();
    // In the second frame finger 0 is released while finger 1 is still held, so "side" gets a drag
    // right after the exit of `front`. Each finger keeps its own pressed object.
    EXPECT_EQ(Take(),
              (Lines{"front:enter", "front:down", "side:enter", "side:down", "front:up", "front:click",
                     "front:exit", "side:drag", "side:up", "side:click", "side:exit"}));
}

TEST_F(InputPointerTest, WidgetsTakeThePressBeforeTheScene) {
    // The upper half of the screen is one widget; its handler is a parent object.
    GameObject* panel = GameObject::Create("panel");
    GameObject* label = GameObject::Create("label", panel);
    // Both objects listen, yet only the panel is expected in the log: events go to the handler
    // named in the result, not to the object that was hit.
    for (GameObject* go : {panel, label}) {
        auto* l = go->AddComponent<PointerLog>();
        l->log = &log;
    }
    raycaster = UiRaycast::Add([&](Vec2 p, std::vector<UiRaycastResult>& out) {
        if (p.y > 640) out.push_back({label, panel, 0, 5});
    });
    front->size = {40, 40, 2};  // behind the widget too
    const Vec2 top{360, 1000};

    Tap(top);
    EXPECT_EQ(Take(), (Lines{"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"}));
    // y is 540 here, in the lower half where the raycaster has no answer, so the scene gets the
    // tap.
    Tap(kCentre - Vec2{0, 100});
    EXPECT_EQ(Take(), (Lines{"front:enter", "front:down", "front:up", "front:click", "front:exit"}));

    input().Press(top);
    Step();
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_TRUE(input().IsPointerOverUI(0));
    // Finger 1 is not down and so is over nothing.
    EXPECT_FALSE(input().IsPointerOverUI(1));
    ASSERT_EQ(Input::RaycastUI(top).size(), 1u);
    EXPECT_EQ(Input::RaycastUI(top)[0].receiver(), panel);
    // Slides from the widget onto the scene while held. The panel keeps the press and its drag;
    // `front` only hears the finger come in and leave.
    input().Move({360, 100});
    Step();
    EXPECT_FALSE(Input::IsPointerOverUI());
    input().Release({360, 100});
    Step();
    // Pressed on the widget and released over the scene: the widget gets its up, nobody a click.
    EXPECT_EQ(Take(), (Lines{"panel:enter", "panel:down", "panel:exit", "front:enter", "panel:drag",
                             "panel:up", "front:exit"}));
}

TEST_F(InputPointerTest, TopmostWidgetOfAllRaycastersWins) {
    GameObject* low = GameObject::Create("low");
    GameObject* high = GameObject::Create("high");
    for (GameObject* go : {low, high}) go->AddComponent<PointerLog>()->log = &log;
    raycaster = UiRaycast::Add([&](Vec2, std::vector<UiRaycastResult>& out) {
        // No handler is named, so the object that was hit is itself the receiver.
        out.push_back({low, {}, 1, 5});
    });
    int second = UiRaycast::Add([&](Vec2, std::vector<UiRaycastResult>& out) {
        // Differs from the other result only in its object and in the 3 instead of 1, which puts
        // `high` on top.
        out.push_back({high, {}, 3, 5});
    });
    Tap(kCentre);
    // TearDown removes just `raycaster`, so the second one has to go here.
    UiRaycast::Remove(second);
    EXPECT_EQ(Take(), (Lines{"high:enter", "high:down", "high:up", "high:click", "high:exit"}));
}

TEST_F(InputPointerTest, DisabledComponentsStillHearPointerEvents) {
    // Only the listener is off. Its collider still stops the ray, and the callbacks arrive
    // regardless of the flag. An inactive object, as below, is not hit at all, and `back` gets the
    // tap.
    front->GetComponent<PointerLog>()->SetEnabled(false);
    Tap(kCentre);
    EXPECT_EQ(Take(), (Lines{"front:enter", "front:down", "front:up", "front:click", "front:exit"}));
    front->gameObject().SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(Take(), (Lines{"back:enter", "back:down", "back:up", "back:click", "back:exit"}));
}

TEST_F(InputPointerTest, DestroyingFromPointerCallbacksIsSafe) {
    front->GetComponent<PointerLog>()->react = [&](const std::string& what) {
        if (what == "down") {
            // Removes the camera that routing works with, and then the pressed object, in the
            // middle of the press. The move and the release that follow find neither.
            world.DestroyImmediate(&camera->gameObject());
            world.DestroyImmediate(&front->gameObject());
        }
    };
    Drag(kCentre, kCorner);
    EXPECT_EQ(Take(), (Lines{"front:enter", "front:down"}));
    EXPECT_EQ(Camera::main(), nullptr);
    Tap(kCentre);
    // `back` is still there, but without a main camera no tap reaches the scene.
    EXPECT_TRUE(Take().empty());
}

// A held finger is hit-tested only while some callback could see the answer.

// Writes what the finger is over at each drag ("name", or "-" for nothing).
class ReadsWhatIsUnder : public Component {
  public:
    Lines* log = nullptr;
    void OnDrag(const PointerEventData& e) override {
        const GameObject* under = e.pointerCurrentRaycast.gameObject.Get();
        log->push_back(under ? under->name() : "-");
    }
};
// Promises to read only where the finger is, and so hears the drag without a hit test.
class FollowsTheFinger : public Component {
  public:
    using PointerTargetUnread = FollowsTheFinger;
    Lines* log = nullptr;
    void OnDrag(const PointerEventData& e) override {
        // Looks at the result only to tell the test whether a hit test was made. A valid one means
        // that some other listener needed it.
        log->push_back(e.pointerCurrentRaycast.isValid() ? "hit" : "-");
    }
};
// A subclass may read more than its base promised.
class ReadsDespiteItsBase : public FollowsTheFinger {
  public:
    // The inherited PointerTargetUnread still names FollowsTheFinger and not this class, so it
    // makes no promise here and the hit test takes place.
    void OnDrag(const PointerEventData& e) override {
        const GameObject* under = e.pointerCurrentRaycast.gameObject.Get();
        log->push_back(under ? under->name() : "-");
    }
};
// Hears only enter and exit. One such listener anywhere in the world makes a held finger worth
// testing, as sliding onto it has to be noticed.
class HoverLog : public Component {
  public:
    Lines* log = nullptr;
    void OnPointerEnter(const PointerEventData&) override { log->push_back(name() + ":enter"); }
    void OnPointerExit(const PointerEventData&) override { log->push_back(name() + ":exit"); }
};

// `arrange` runs once both boxes exist, so it may add listeners to the pressed one or look up the
// other by name.
struct HeldCase {
    const char* what;
    std::function<void(GameObject& pressed, Lines& log)> arrange;
    Lines expected;  // the press is on "box", the finger slides off to "aside" and back
};

class InputHeldTest : public InputFixture, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(InputHeldTest, HeldFingerIsHitTestedWhileACallbackLooks) {
    const HeldCase& c = GetParam();
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    auto box = [](const char* name, Vec3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->size = {2, 2, 2};
        return go;
    };
    GameObject* pressed = box("box", {0, 0, 5});
    box("aside", {3, 0, 5});
    // Taken at depth 4, the plane of the near faces, so the ray enters "aside" through the middle
    // of its front. That box covers x 2 to 4 and the pressed one -1 to 1.
    const Vec3 aside = camera->WorldToScreenPoint({3, 0, 4});
    Lines log;
    c.arrange(*pressed, log);

    // Four frames: press, slide to "aside", slide back, release. Only the middle two send a drag,
    // so one drag listener logs two lines.
    input().Press(kCentre);
    Step();
    input().Move({aside.x, aside.y});
    Step();
    input().Move(kCentre);
    Step();
    input().Release(kCentre);
    Step();
    EXPECT_EQ(log, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputHeldTest,
    ::testing::Values(
        HeldCase{"a drag that reads what is under the finger",
                 [](GameObject& go, Lines& log) { go.AddComponent<ReadsWhatIsUnder>()->log = &log; },
                 {"aside", "box"}},
        HeldCase{"a drag that promised not to look",
                 [](GameObject& go, Lines& log) { go.AddComponent<FollowsTheFinger>()->log = &log; },
                 {"-", "-"}},
        HeldCase{"the promise is not inherited",
                 [](GameObject& go, Lines& log) { go.AddComponent<ReadsDespiteItsBase>()->log = &log; },
                 {"aside", "box"}},
        HeldCase{"one reader among promising components",
                 [](GameObject& go, Lines& log) {
                     // Added first and so logs first in each frame. It promised not to look, but
                     // the reader beside it forces the hit test, and both are handed the result.
                     go.AddComponent<FollowsTheFinger>()->log = &log;
                     go.AddComponent<ReadsWhatIsUnder>()->log = &log;
                 },
                 {"hit", "aside", "hit", "box"}},
        HeldCase{"a hover listener elsewhere in the world",
                 [](GameObject& go, Lines& log) {
                     go.AddComponent<FollowsTheFinger>()->log = &log;
                     GameObject* aside = GameObject::Find("aside");
                     // Not on the pressed object, and still enough to have the finger tested. The
                     // enter or exit is logged before the drag of the same frame.
                     aside->AddComponent<HoverLog>()->log = &log;
                 },
                 {"aside:enter", "hit", "aside:exit", "hit"}}),
    CaseName<HeldCase>);

// ---------------------------------------------------------------- camera

struct CameraPose {
    const char* what;
    Vec3 position;
    Vec3 euler;
};

class CameraTest : public InputFixture, public ::testing::WithParamInterface<CameraPose> {
  protected:
    Camera* Make() {
        GameObject* go = GameObject::Create("cam");
        go->transform().SetPosition(GetParam().position);
        go->transform().SetEulerAngles(GetParam().euler);
        return go->AddComponent<Camera>();
    }
};

TEST_P(CameraTest, ScreenAndWorldRoundTripAtTheCentreAndCorners) {
    Camera* cam = Make();
    // The centre and the four corners. An error in the field of view or the aspect grows towards
    // the edges, so the corners show it best.
    const Vec2 points[] = {{360, 640}, {0, 0}, {720, 0}, {0, 1280}, {720, 1280}};
    for (Vec2 p : points)
        for (float depth : {1.f, 25.f}) {
            // The third value is the depth along the camera's forward axis, not the distance along
            // the ray.
            Vec3 point = cam->ScreenToWorldPoint({p.x, p.y, depth});
            Vec3 back = cam->WorldToScreenPoint(point);
            // Pixel values run up to 1280, where float rounding is coarser, so they get a wider
            // tolerance than the depth.
            EXPECT_NEAR(back.x, p.x, 1e-2f) << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << p.x << "," << p.y;
            EXPECT_NEAR(back.z, depth, 1e-4f);
            // The ray through the pixel starts on the near plane and passes through that point.
            Ray ray = cam->ScreenPointToRay(p);
            Vec3 start = cam->WorldToScreenPoint(ray.origin);
            EXPECT_NEAR(start.z, cam->nearClipPlane, 1e-4f);
            EXPECT_NEAR(start.x, p.x, 1e-2f);
            EXPECT_NEAR(start.y, p.y, 1e-2f);
            // The way from the ray's start to the point, at unit length, must be the ray's own
            // direction at either depth.
            EXPECT_NEAR(Distance(ray.direction, (point - ray.origin).Normalized()), 0, 1e-5f);
        }
}

TEST_P(CameraTest, FieldOfViewIsVerticalAndAspectComesFromTheScreen) {
    Camera* cam = Make();
    Vec3 forward = cam->transform().forward();
    auto angleTo = [&](Vec2 p) {
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp.
        return std::acos(std::clamp(Dot(cam->ScreenPointToRay(p).direction, forward), -1.f, 1.f)) * 180 /
               3.14159265f;
    };
    // Looser than the checks below because acos is very steep near 1: an error of 1e-7 in the dot
    // product is already about 0.026 degrees.
    EXPECT_NEAR(angleTo({360, 640}), 0, 0.05f);
    // From the centre to the top edge is half the field of view, so the whole of it is 60 degrees.
    EXPECT_NEAR(angleTo({360, 1280}), 30, 1e-2f);
    EXPECT_NEAR(angleTo({360, 0}), 30, 1e-2f);
    // The horizontal half angle follows from the aspect: tan(30 degrees) is 0.577, times 0.5625
    // gives 0.325, an angle of about 18 degrees.
    float half = std::atan(std::tan(30 * 3.14159265f / 180) * 720.f / 1280.f) * 180 / 3.14159265f;
    EXPECT_NEAR(angleTo({720, 640}), half, 1e-2f);
    EXPECT_FLOAT_EQ(cam->aspect(), 720.f / 1280.f);
    Device::SetScreenSize(1280, 720);
    // Read straight after the change and without a Step(): the camera must follow the screen at
    // once.
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.f / 720.f);
    // Behind the camera the depth is negative.
    EXPECT_NEAR(cam->WorldToScreenPoint(cam->transform().position() - forward * 5).z, -5, 1e-4f);
}

// One plain pose, one pitched and turned, and one that is rolled too, so that each axis is tested
// away from zero.
INSTANTIATE_TEST_SUITE_P(Camera, CameraTest,
                         ::testing::Values(CameraPose{"origin", {0, 0, 0}, {0, 0, 0}},
                                           CameraPose{"runner view", {3, 10, -7}, {45, 30, 0}},
                                           CameraPose{"rolled", {-2, 1, 4}, {10, 200, 30}}),
                         CaseName<CameraPose>);

using CameraMainTest = InputFixture;

TEST_F(CameraMainTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto make = [](const char* name, const char* tag) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        return go->AddComponent<Camera>();
    };
    // Enabled and made before the others, but without the tag, so it is passed over until the end
    // of the test.
    Camera* ui = make("ui", "Untagged");
    Camera* first = make("first", "MainCamera");
    Camera* second = make("second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again, it now comes after the second
    EXPECT_EQ(Camera::main(), second);
    // Switching off the object takes its camera out just as disabling the component does.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), first);
    world.DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // The tag alone is enough to make it the main camera; it has been enabled all along.
    ui->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), ui);
}

// main() keeps its answer between changes: after each change below it must read afresh, and never
// name a camera that is gone.
TEST_F(CameraMainTest, MainFollowsEveryChangeThatCanMoveIt) {
    GameObject* rig = GameObject::Create("rig");
    auto make = [](const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetTag("MainCamera");
        return go->AddComponent<Camera>();
    };
    // Sits under `rig` so that it can be switched off through its parent, without a change to the
    // camera or its own object.
    Camera* first = make("first", rig);
    make("second", nullptr);
    // Compares by name, since cameras are destroyed and made anew along the way and a new one
    // could reuse an old address.
    auto mainName = [] {
        Camera* c = Camera::main();
        return std::string(c ? c->gameObject().name() : "none");
    };
    ASSERT_EQ(mainName(), "first");

    // Hides the fixture's Step() inside this test, which is why the table runs its frame with
    // world.Step.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* main;
    };
    // The steps build on each other and cannot be reordered: each expects the tags, order and
    // objects that the ones before it left.
    const Step steps[] = {
        {"its parent switched off", [&] { rig->SetActive(false); }, "second"},
        {"its parent switched on: it comes after the second now", [&] { rig->SetActive(true); }, "second"},
        {"the second untagged", [] { GameObject::Find("second")->SetTag("Untagged"); }, "first"},
        {"the second tagged again", [] { GameObject::Find("second")->SetTag("MainCamera"); }, "second"},
        {"the second destroyed later: still there this frame",
         [] { World::Current().Destroy(GameObject::Find("second")); }, "second"},
        {"the frame ended", [&] { world.Step(0.02); }, "first"},
        {"the first destroyed and a new one made",
         [&] {
             world.DestroyImmediate(&first->gameObject());
             // Reassigned because the next step removes the component through this same pointer.
             first = make("third", nullptr);
         },
         "third"},
        {"its camera component removed", [&] { world.DestroyImmediate(first); }, "none"},
        {"a camera made and switched off before it was asked for",
         [&] { make("fourth", nullptr)->SetEnabled(false); }, "none"},
        {"it is switched on", [] { GameObject::Find("fourth")->GetComponent<Camera>()->SetEnabled(true); },
         "fourth"},
    };
    for (const Step& step : steps) {
        step.change();
        // Asking after each change also renews the kept answer, so the next change has one to
        // overturn.
        EXPECT_EQ(mainName(), step.main) << step.what;
    }

    {
        World other;  // current while it lives, with a camera of its own
        EXPECT_EQ(Camera::main(), nullptr) << "another world has no main camera of the first";
        // Given no world, it goes into `other`, the current one, and must not disturb the answer
        // for the first.
        make("elsewhere", nullptr);
        EXPECT_EQ(mainName(), "elsewhere");
    }
    // `other` has ended and the first world is current again, so an answer kept from the inner
    // block would name a camera that is gone.
    EXPECT_EQ(mainName(), "fourth") << "the first world's again";
}

}  // namespace
