/*
 * Checks how traps and track pieces arrange themselves from their settings: rows of thorns, disks
 * and ramps, walls against an edge, left and right variants, platform sizes, a swinging blade and
 * signs that follow the road's curve. The tests share one order: create the object, add the
 * component, fill in its fields, then Step, which runs the setup that reads them. Results are read
 * from child counts, local positions and collider boxes. The expected numbers rest on a road that
 * reaches from x = -5 to 5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "runner/ChapChopBlade.h"
#include "runner/CurveFakePosition.h"
#include "runner/TrapHammer.h"
#include "runner/TrapPitGroup.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSawType1.h"
#include "runner/TrapSawType2.h"
#include "runner/TrapSpin.h"
#include "runner/TrapSpinDiskMulti.h"
#include "runner/TrapSpinDiskPlatform.h"
#include "runner/TrapSwingBlade.h"
#include "runner/TrapThorn.h"
#include "runner/TrapWallGroup.h"
#include "tests/support/world_fixture.h"
#include "track/CurveWorld.h"

using namespace platform;

namespace {

// An empty named piece is enough where a test looks at names, counts and places but not at
// contents.
Template Piece(const char* name) {
    return Template(name, [](GameObject&) {});
}

Template Wall(float length) {
    // Captures the length by value, because the builder runs when the template is used, after Wall
    // has returned.
    return Template("Wall", [length](GameObject& g) {
        g.AddComponent<BoxCollider>()->size = {length, 2, 0.5f};
    });
}

// Keeps child order, which is build order; `from` skips fixed pieces at the front.
std::vector<float> ChildXs(const GameObject& g, int from = 0) {
    std::vector<float> xs;
    for (int i = from; i < g.transform().childCount(); ++i)
        xs.push_back(g.transform().GetChild(i)->localPosition().x);
    return xs;
}

void ExpectXs(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops this helper before it reads past the shorter list; the calling test still goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
}

class TrapSetupTest : public test_support::WorldTest {
  protected:
    GameObject* Root(const char* name = "Trap") { return GameObject::Create(name); }
};

TEST_F(TrapSetupTest, ThornRowsSitAgainstTheirEdgeWithTheColliderAroundThem) {
    struct Case {
        int count;
        TrapThorn::Position side;
        std::vector<float> xs;
        float centerX;
    };
    // Thorns are laid out from the middle as 0, -1, 1, -2, 2, and an even row then moves by +0.5.
    // The row is pushed to its edge by 5 minus half its width: five on the left shift by -2.5,
    // giving -2.5, -3.5, -1.5, -4.5, -0.5; four on the right shift by 5 - 2 = 3.
    const Case cases[] = {
        {5, TrapThorn::Position::left, {-2.5f, -3.5f, -1.5f, -4.5f, -0.5f}, -2.5f},
        {4, TrapThorn::Position::right, {3.5f, 2.5f, 4.5f, 1.5f}, 3},
        {3, TrapThorn::Position::middle, {0, -1, 1}, 0},
        {2, static_cast<TrapThorn::Position>(3), {0.5f, -0.5f}, 0},  // an unknown side stays centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GameObject* g = Root();
        auto* box = g->AddComponent<BoxCollider>();
        // Starts off-centre so that the test can tell the replaced x from the kept y and z.
        box->center = {7, 0.5f, 0.25f};
        auto* t = g->AddComponent<TrapThorn>();
        t->rampPrefab = Piece("Thorn");
        t->boxCollider = box;
        t->thornNumber = c.count;
        t->position = c.side;
        Step();
        ExpectXs(ChildXs(*g), c.xs);
        EXPECT_EQ(box->size, (Vec3{static_cast<float>(c.count), 1, 1}));
        EXPECT_EQ(box->center, (Vec3{c.centerX, 0.5f, 0.25f})) << "height and depth of the centre kept";
    }
}

TEST_F(TrapSetupTest, DiskRowsFollowTheSameRuleWithTheirOwnSpacing) {
    GameObject* g = Root();
    auto* box = g->AddComponent<BoxCollider>();
    auto* t = g->AddComponent<TrapSpinDiskMulti>();
    t->diskPrefab = Piece("Disk");
    t->boxCollider = box;
    t->diskNumber = 4;
    t->position = TrapSpinDiskMulti::Position::left;
    t->destinyPopulation = 2;
    // An earlier child must be cleared by the build, or the list below would hold five places.
    GameObject::Create("Old", g);
    Step();
    // 0, -2, 2, -4, then +1 for the even row, then N/2 - B/2 = -3.
    ExpectXs(ChildXs(*g), {-2, -4, 0, -6});
    // Four disks at a spacing of 2 give a width of 8, and the box is centred on the same -3 that
    // shifted the row.
    EXPECT_EQ(box->size, (Vec3{8, 1, 1}));
    EXPECT_FLOAT_EQ(box->center.x, -3);
}

TEST_F(TrapSetupTest, RampsKeepTheTwoFixedPiecesAndCentreTheRow) {
    GameObject* g = Root();
    GameObject::Create("Approach", g);
    GameObject::Create("Landing", g);
    // Third in line, so it is cleared while the two before it stay: two fixed pieces and two new
    // ramps make four.
    GameObject::Create("Leftover", g);
    auto* box = g->AddComponent<BoxCollider>();
    auto* t = g->AddComponent<TrapRamp>();
    t->rampPrefab = Piece("Ramp");
    t->boxCollider = box;
    t->rampNumber = 2;
    Step();
    ASSERT_EQ(g->transform().childCount(), 4);
    EXPECT_EQ(g->transform().GetChild(0)->gameObject().name(), "Approach");
    EXPECT_EQ(g->transform().GetChild(1)->gameObject().name(), "Landing");
    // Ramps are 2 apart: 0 and -2, moved by +1 for the even row.
    ExpectXs(ChildXs(*g, 2), {1, -1});
    EXPECT_EQ(box->size, (Vec3{4, 1, 4}));
}

TEST_F(TrapSetupTest, WallsStandFlushWithTheirEdgeAndUnknownLengthsBuildNothing) {
    struct Case {
        int length;
        TrapWallGroup::KindOfTrapWall kind;
        int children;
        float x;
    };
    // A wall's centre lies half its length in from the edge: 3 long on the right gives 5 - 1.5 =
    // 3.5, and 8 long on the left gives -5 + 4 = -1. Lengths outside 1 to 8 leave no child, so
    // their x is not read.
    const Case cases[] = {
        {3, TrapWallGroup::KindOfTrapWall::right, 1, 3.5f},
        {3, TrapWallGroup::KindOfTrapWall::left, 1, -3.5f},
        {8, TrapWallGroup::KindOfTrapWall::left, 1, -1},
        {1, TrapWallGroup::KindOfTrapWall::right, 1, 4.5f},
        {9, TrapWallGroup::KindOfTrapWall::left, 0, 0},
        {0, TrapWallGroup::KindOfTrapWall::right, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        GameObject* g = Root();
        // Must disappear even when no wall is built, as the cases with 0 children show.
        GameObject::Create("Old", g);
        auto* t = g->AddComponent<TrapWallGroup>();
        // Pointers to the eight fields let index i stand for a wall of i + 1 units.
        Template* walls[] = {&t->wall1m, &t->wall2m, &t->wall3m, &t->wall4m,
                             &t->wall5m, &t->wall6m, &t->wall7m, &t->wall8m};
        for (int i = 0; i < 8; ++i) *walls[i] = Wall(static_cast<float>(i + 1));
        t->length = c.length;
        t->kind = c.kind;
        Step();
        ASSERT_EQ(g->transform().childCount(), c.children);
        if (c.children) {
            EXPECT_FLOAT_EQ(g->transform().GetChild(0)->localPosition().x, c.x);
        }
    }
}

TEST_F(TrapSetupTest, SideTrapsPlaceTheirPartsByVariant) {
    GameObject* g = Root();
    auto* saw1 = g->AddComponent<TrapSawType1>();
    saw1->saw = GameObject::Create("Saw", g);
    // Height and depth differ from zero to show that placing the saw changes x alone.
    saw1->saw->transform().SetLocalPosition({0, 1, 2});
    saw1->kind = TrapSawType1::KindSawType1::right;

    GameObject* h = Root();
    auto* saw2 = h->AddComponent<TrapSawType2>();
    saw2->saw1 = GameObject::Create("Saw1", h);
    saw2->saw2 = GameObject::Create("Saw2", h);
    saw2->kind = TrapSawType2::KindOfSawType2::bothSide;

    GameObject* k = Root();
    auto* hammer = k->AddComponent<TrapHammer>();
    hammer->hammer1 = GameObject::Create("hammer1", k);
    hammer->hammer2 = GameObject::Create("hammer2", k);
    hammer->type = TrapHammer::Type::right;

    GameObject* p = Root();
    auto* pits = p->AddComponent<TrapPitGroup>();
    pits->TrapPitLeft = GameObject::Create("TrapPitLeft", p);
    pits->TrapPitRight = GameObject::Create("TrapPitRight", p);
    pits->pos = TrapPitGroup::position::left;

    GameObject* s = Root();
    // This trap moves its own root: x becomes -2.5 whatever it was, while z stays at 40.
    s->transform().SetPosition({1, 0, 40});
    auto* spin = s->AddComponent<TrapSpin>();
    spin->position = TrapSpin::Position::left;

    GameObject* c = Root();
    // The left variant is a half turn about y, not a shift.
    c->AddComponent<ChapChopBlade>()->position = ChapChopBlade::Position::left;

    // One frame sets up all six traps, so their fields have to be filled in before it.
    Step();
    EXPECT_EQ(saw1->saw->transform().localPosition(), (Vec3{3.5f, 1, 2}));
    EXPECT_FLOAT_EQ(saw2->saw1->transform().localPosition().x, 3.5f);
    EXPECT_FLOAT_EQ(saw2->saw2->transform().localPosition().x, -3.5f);
    EXPECT_FALSE(hammer->hammer1->activeSelf());
    EXPECT_TRUE(hammer->hammer2->activeSelf());
    EXPECT_TRUE(pits->TrapPitLeft->activeSelf());
    EXPECT_FALSE(pits->TrapPitRight->activeSelf());
    EXPECT_EQ(s->transform().position(), (Vec3{-2.5f, 0, 40}));
    EXPECT_NEAR(c->transform().localEulerAngles().y, 180, 1e-3);
}

TEST_F(TrapSetupTest, SawPairsAndHammersCoverEachVariant) {
    struct SawCase {
        TrapSawType2::KindOfSawType2 kind;
        float x1, x2;
    };
    // Both saws stand on the chosen side, 3 apart, with the first one nearer the edge; right
    // mirrors left.
    for (SawCase c : {SawCase{TrapSawType2::KindOfSawType2::left, -3.5f, -0.5f},
                      SawCase{TrapSawType2::KindOfSawType2::right, 3.5f, 0.5f}}) {
        GameObject* g = Root();
        auto* t = g->AddComponent<TrapSawType2>();
        t->saw1 = GameObject::Create("Saw1", g);
        t->saw2 = GameObject::Create("Saw2", g);
        t->kind = c.kind;
        Step();
        EXPECT_FLOAT_EQ(t->saw1->transform().localPosition().x, c.x1);
        EXPECT_FLOAT_EQ(t->saw2->transform().localPosition().x, c.x2);
    }
    struct HammerCase {
        TrapHammer::Type type;
        bool first, second;
    };
    // The remaining variants: left keeps the first hammer, bothSize keeps both. The right one is
    // checked with the side traps above.
    for (HammerCase c : {HammerCase{TrapHammer::Type::left, true, false},
                         HammerCase{TrapHammer::Type::bothSize, true, true}}) {
        GameObject* g = Root();
        auto* t = g->AddComponent<TrapHammer>();
        t->hammer1 = GameObject::Create("hammer1", g);
        t->hammer2 = GameObject::Create("hammer2", g);
        t->type = c.type;
        Step();
        EXPECT_EQ(t->hammer1->activeSelf(), c.first);
        EXPECT_EQ(t->hammer2->activeSelf(), c.second);
    }
}

TEST_F(TrapSetupTest, SpinningPlatformsBuildTheirSizeOrNothing) {
    struct Case {
        int type;
        const char* built;
    };
    // A null name marks a type that builds nothing. The numbers on both sides of the valid 0 to 2
    // are tried, and the old child must go in those cases too.
    for (Case c : {Case{0, "4m"}, Case{1, "6m"}, Case{2, "8m"}, Case{3, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.type);
        GameObject* g = Root();
        GameObject::Create("Old", g);
        auto* t = g->AddComponent<TrapSpinDiskPlatform>();
        t->spinDiskPlatform4m = Piece("4m");
        t->spinDiskPlatform6m = Piece("6m");
        t->spinDiskPlatform8m = Piece("8m");
        t->type = c.type;
        Step();
        if (c.built) {
            ASSERT_EQ(g->transform().childCount(), 1);
            EXPECT_EQ(g->transform().GetChild(0)->gameObject().name(), c.built);
        } else {
            EXPECT_EQ(g->transform().childCount(), 0);
        }
    }
}

TEST_F(TrapSetupTest, TheSwingBladeSwingsBackAndForthForEver) {
    GameObject* g = Root();
    auto* t = g->AddComponent<TrapSwingBlade>();
    t->blade = GameObject::Create("blade", g);
    t->position = TrapSwingBlade::Position::right;
    // Start values lie outside the angles that can be read, so the first reading replaces both.
    float lowest = 360, highest = -360;
    for (int i = 0; i < 250; ++i) {
        Step();
        float y = t->blade->transform().localEulerAngles().y;
        // Brings angles into -180 to 180; a blade just short of zero would otherwise read as 359
        // and spoil the maximum.
        if (y > 180) y -= 360;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // Index 49 is the fiftieth frame, one second in at 0.02 s a frame; the whole loop lasts 5
        // s, enough for the blade to return and swing out again.
        if (i == 49) {
            EXPECT_NEAR(y, 90, 1) << "out in one second";
        }
    }
    EXPECT_NEAR(highest, 90, 1);
    EXPECT_NEAR(lowest, 0, 1) << "and back again";
    // The swing belongs to the blade child; the root of a right-hand trap stays unturned.
    EXPECT_NEAR(g->transform().localEulerAngles().y, 0, 1e-3);
}

TEST_F(TrapSetupTest, CurveFollowersDriftWithTheSquareOfTheDistanceAhead) {
    GameObject* cam = Root("Main Camera");
    cam->SetTag("MainCamera");
    // At z = -10 the camera is 20 behind the sign at z = 10. The height of 8 plays no part in the
    // expected drift.
    cam->transform().SetPosition({0, 8, -10});
    auto* curve = Root("CurveWorld")->AddComponent<CurveWorld>();
    curve->startTurn = curve->currentTurn = 0.3f;
    GameObject* parent = Root("Track");
    GameObject* g = GameObject::Create("Sign", parent);
    g->transform().SetLocalPosition({1, 2, 10});
    auto* follower = g->AddComponent<CurveFakePosition>();
    Step();
    // The follower remembers its starting x, and the drift is added to that.
    EXPECT_FLOAT_EQ(follower->objX0, 1);
    // 20 units ahead of the camera: 400 x 0.3 / 100.
    EXPECT_NEAR(g->transform().localPosition().x, 1 + 1.2f, 1e-4);
    EXPECT_EQ(g->transform().localPosition().z, 10);
    // With no turn the drift is 0, so x must return to 1. Adding to the drifted place instead
    // would leave it at 2.2.
    curve->currentTurn = 0;
    Step();
    EXPECT_FLOAT_EQ(g->transform().localPosition().x, 1)
        << "measured from where it started, not where it drifted";
}

}  // namespace
