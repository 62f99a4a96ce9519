// The window's picture and the finger: the 9:16 picture inside any window, and mouse or touch
// points landing where the game's 720 x 1280 screen has them.
#include <gtest/gtest.h>

#include "client/input/PointerInput.h"
#include "client/window/Letterbox.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"

using client::Letterbox;
using client::PointerInput;
using platform::Vec2;

namespace {

TEST(Letterbox, FitsThePortraitPictureInsideAnyWindow) {
    struct Case {
        int w, h;
        float x, y, width, height;
    } cases[] = {
        {450, 800, 0, 0, 450, 800},     // exact 9:16
        {900, 800, 225, 0, 450, 800},   // wide: bars left and right
        {450, 1000, 0, 100, 450, 800},  // tall: bars above and below
        {1, 1, 0, 0.f, 1, 1},           // a 1 x 1 window keeps a 1-pixel picture
        {0, -5, 0, 0, 1, 1},            // nonsense sizes count as 1
    };
    for (const Case& c : cases) {
        const Letterbox b = Letterbox::Fit(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(b.x, c.x, 0.5f);
        EXPECT_NEAR(b.y, c.y, 0.5f);
        EXPECT_NEAR(b.width, c.width, 0.5f);
        EXPECT_NEAR(b.height, c.height, 0.5f);
    }
}

TEST(Letterbox, MapsWindowPointsToTheGameScreenAndRefusesTheBars) {
    const Letterbox b = Letterbox::Fit(900, 800);  // picture from x 225 to 675
    struct Case {
        Vec2 window;
        bool inside;
        Vec2 game;
    } cases[] = {
        {{225, 0}, true, {0, 1280}},     // top-left corner of the picture
        {{675, 800}, true, {720, 0}},    // bottom-right
        {{450, 400}, true, {360, 640}},  // centre
        {{100, 400}, false, {0, 640}},   // on the left bar: clamped to the edge
        {{800, 900}, false, {720, 0}},   // past the bottom-right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "," + std::to_string(c.window.y));
        auto mapped = b.ToGame(c.window);
        EXPECT_EQ(mapped.has_value(), c.inside);
        const Vec2 clamped = b.ToGameClamped(c.window);
        EXPECT_NEAR(clamped.x, c.game.x, 0.01f);
        EXPECT_NEAR(clamped.y, c.game.y, 0.01f);
    }
}

class PointerFixture : public ::testing::Test {
  protected:
    platform::InputSystem& input() { return world.input(); }
    // The touches the game sees next frame.
    std::vector<platform::Touch> Frame() {
        input().BeginFrame();
        return input().touches();
    }
    platform::World world;
    PointerInput pointer;
    Letterbox box = Letterbox::Fit(900, 800);
    using Source = PointerInput::Source;
};

TEST_F(PointerFixture, MouseDragBecomesFingerZeroInGameCoordinates) {
    pointer.Press(Source::Mouse, 0, {450, 400}, box, input());
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[0].phase, platform::TouchPhase::Began);
    EXPECT_NEAR(t[0].position.x, 360, 0.01f);
    EXPECT_NEAR(t[0].position.y, 640, 0.01f);

    // Dragged onto the right bar: the finger stays on the picture's edge.
    pointer.Move(Source::Mouse, 0, {800, 400}, box, input());
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, platform::TouchPhase::Moved);
    EXPECT_NEAR(t[0].position.x, 720, 0.01f);

    pointer.Release(Source::Mouse, 0, {800, 400}, box, input());
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, platform::TouchPhase::Ended);
    EXPECT_FALSE(pointer.down());
}

TEST_F(PointerFixture, OnlyTheFirstPointerDownIsTheFinger) {
    // A press on a bar is no press at all.
    pointer.Press(Source::Mouse, 0, {100, 400}, box, input());
    EXPECT_FALSE(pointer.down());
    EXPECT_TRUE(Frame().empty());

    pointer.Press(Source::Touch, 7, {450, 400}, box, input());
    pointer.Press(Source::Touch, 8, {500, 400}, box, input());  // a second finger
    pointer.Press(Source::Mouse, 0, {500, 400}, box, input());  // the mouse meanwhile
    pointer.Move(Source::Touch, 8, {600, 400}, box, input());
    pointer.Release(Source::Mouse, 0, {500, 400}, box, input());
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, platform::TouchPhase::Began);
    EXPECT_NEAR(t[0].position.x, 360, 0.01f);
    EXPECT_TRUE(pointer.down());

    pointer.Release(Source::Touch, 7, {450, 400}, box, input());
    EXPECT_FALSE(pointer.down());
}

TEST_F(PointerFixture, CancelLiftsTheFingerWithoutAClick) {
    pointer.Press(Source::Touch, 3, {450, 400}, box, input());
    Frame();
    pointer.Cancel(input());
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, platform::TouchPhase::Canceled);
    // The release that follows the focus loss is not a second lift.
    pointer.Release(Source::Touch, 3, {450, 400}, box, input());
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
