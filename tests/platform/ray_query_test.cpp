// Ray casts keep world shapes between queries and pass colliders by on their bounding spheres.
// Whatever the scene went through, they must answer exactly what testing every registered
// collider afresh answers: the same colliders, distances, points and normals, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/platform_test_support.h"

using namespace platform;
using platform_test::CaseName;

namespace {

// Compares the bits, not the values: 0.0 and -0.0 differ here although == calls them equal, and a
// NaN equals a NaN with the same bits.
bool Same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool Same(Vec3 a, Vec3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

// One set of arguments for the casts and the overlap query. The defaults leave nothing out: no
// distance limit, all layers, triggers included. The tests fill it with brace lists, so the order
// of the fields matters.
struct Query {
    Ray ray;
    float maxDistance = PhysicsWorld::kInfinity;
    LayerMask mask = LayerMask::All();
    bool triggers = true;
};

// Calls `each(collider, world shape, bounds)` for every collider the query may see, its shape
// worked out afresh from the transforms as they are now.
template <class Each>
void EachQueried(const std::vector<Ref<Collider>>& all, const Query& q, Each each) {
    for (const Ref<Collider>& ref : all) {
        Collider* c = ref.Get();
        // A destroyed collider stays in the list as a null reference, so the null check has to
        // come before the other questions are asked of it.
        if (!c || !c->IsRegistered() || !q.mask.Contains(c->layer()) || (!q.triggers && c->isTrigger))
            continue;
        const WorldShape s = c->ToWorld(WorldPose(c->gameObject()));
        const Aabb b = BoundsOf(s);
        // One sum checks all six numbers: a NaN or an infinity in one of them carries through, and
        // opposite infinities add up to NaN. A collider with such bounds counts as absent from
        // both the casts and the overlaps.
        if (!std::isfinite(b.min.x + b.min.y + b.min.z + b.max.x + b.max.y + b.max.z)) continue;
        each(c, s, b);
    }
}

// Every collider the ray enters, tested afresh.
std::vector<RaycastHit> BruteForce(const std::vector<Ref<Collider>>& all, const Query& q) {
    std::vector<RaycastHit> out;
    const Vec3 dir = q.ray.direction.Normalized();
    // A direction of no length hits nothing. The negated comparison also turns away a NaN
    // distance, since NaN >= 0 is false; a plain `< 0` would let it through.
    if (dir.SqrLength() == 0 || !(q.maxDistance >= 0)) return out;
    EachQueried(all, q, [&](Collider* c, const WorldShape& s, const Aabb&) {
        // The point is worked out from the normalised direction, so distance is in world units.
        // The order of this arithmetic counts, because the result is compared bit for bit with
        // what the world returns.
        if (auto h = RaycastShape(s, q.ray.origin, dir, q.maxDistance))
            out.push_back({c, q.ray.origin + dir * h->distance, h->normal, h->distance});
    });
    // Nearest first, as ExpectSameFirst relies on want[0]. Hits at equal distance keep the order
    // of the list, which need not be that of registration.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// The colliders touching a sphere, tested afresh, in no particular order.
std::vector<Collider*> BruteForceOverlap(const std::vector<Ref<Collider>>& all, Vec3 center, float radius,
                                         const Query& q) {
    // The query sphere becomes a world shape of its own, so the same Overlap test serves a sphere
    // against each kind of collider.
    WorldShape probe;
    probe.kind = ShapeKind::Sphere;
    probe.center = center;
    probe.radius = radius;
    std::vector<Collider*> out;
    EachQueried(all, q, [&](Collider* c, const WorldShape& s, const Aabb& b) {
        // Both tests must pass: a collider whose box misses the probe's box is left out before the
        // exact test is asked.
        if (b.Overlaps(BoundsOf(probe)) && Overlap(s, probe)) out.push_back(c);
    });
    return out;
}

// Only for failure messages; a hit without an object prints as "?" instead of being dereferenced.
std::string Describe(const RaycastHit& h) {
    const GameObject* go = h.gameObject();
    return (go ? go->name() : std::string("?")) + " at " + std::to_string(h.distance);
}

// RaycastAll against the reference: the same hits nearest first; within one distance the
// registration order decides, which the reference cannot see, so ties compare as sets.
void ExpectSameAll(const std::vector<RaycastHit>& got, const std::vector<RaycastHit>& want,
                   const std::string& where) {
    // The loop below indexes both lists with one counter, so a difference in length has to end the
    // function here. The assertion leaves only this helper; the test itself goes on.
    ASSERT_EQ(got.size(), want.size())
        << where << (want.empty() ? "" : ", first wanted " + Describe(want[0]));
    for (size_t i = 0; i < got.size(); ++i) {
        // Distances must match place by place, as both lists are sorted by them. The collider is
        // then looked for in the whole list: with A and B both at 10, the order B, A passes as
        // well as A, B.
        EXPECT_TRUE(Same(got[i].distance, want[i].distance)) << where << " hit " << i;
        bool found = false;
        for (const RaycastHit& w : want)
            found = found || (w.collider == got[i].collider && Same(w.distance, got[i].distance) &&
                              Same(w.point, got[i].point) && Same(w.normal, got[i].normal));
        EXPECT_TRUE(found) << where << ": " << Describe(got[i]) << " is not the reference's";
    }
}

void ExpectSameFirst(const std::optional<RaycastHit>& got, const std::vector<RaycastHit>& want,
                     const std::string& where) {
    ASSERT_EQ(got.has_value(), !want.empty())
        << where << (want.empty() ? "" : ", wanted " + Describe(want[0]));
    // Both sides found nothing, so there is no nearest hit to compare.
    if (!got) return;
    EXPECT_TRUE(Same(got->distance, want[0].distance)) << where;
    bool found = false;
    // Walks only the hits tied for nearest, which the sort put in front. With distances 4, 4 and
    // 9, either of the first two is accepted and the third is never looked at.
    for (size_t i = 0; i < want.size() && Same(want[i].distance, want[0].distance); ++i)
        found = found || (want[i].collider == got->collider && Same(want[i].point, got->point) &&
                          Same(want[i].normal, got->normal));
    EXPECT_TRUE(found) << where << ": " << Describe(*got) << " is not the reference's nearest";
}

// Builds a scene in its own world while keeping a separate list of every collider it adds. The
// world answers a query from what it keeps, the brute force functions answer it from the list, and
// ExpectAgrees compares the two.
class RayQueryFixture : public ::testing::Test {
  public:
    GameObject* Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    // Colliders have to be added through here. One added straight to an object would be seen by
    // the world but not by the reference, and a ray hitting it would fail the comparison.
    template <class C>
    C* Add(GameObject* go) {
        C* c = go->AddComponent<C>();
        all.emplace_back(c);
        return c;
    }
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
        auto* b = Add<BoxCollider>(Object(name, position, parent));
        // The size is set after the component was added, so the collider already exists with its
        // default size when the wanted one arrives.
        b->size = size;
        return b;
    }
    SphereCollider* Sphere(const std::string& name, Vec3 position, float radius,
                           GameObject* parent = nullptr) {
        auto* s = Add<SphereCollider>(Object(name, position, parent));
        s->radius = radius;
        return s;
    }
    CapsuleCollider* Capsule(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        auto* c = Add<CapsuleCollider>(Object(name, position, parent));
        c->radius = 0.35f;
        c->height = 1.5f;
        // The centre sits half the height above the object's position. An object placed at y =
        // -0.75 therefore has its capsule centred on y = 0, which is how the change test lines
        // capsules up with its rays.
        c->center = {0, 0.75f, 0};
        return c;
    }

    // Puts one query to RaycastAll, Raycast and OverlapSphere. The reference hits are worked out
    // once and serve both casts, as Raycast must return the nearest of what RaycastAll returns.
    void ExpectAgrees(const Query& q, const std::string& where) {
        const auto want = BruteForce(all, q);
        ExpectSameAll(world.physics().RaycastAll(q.ray, q.maxDistance, q.mask, q.triggers), want, where);
        ExpectSameFirst(world.physics().Raycast(q.ray, q.maxDistance, q.mask, q.triggers), want, where);
        // Overlap queries read the same kept shapes.
        auto near = world.physics().OverlapSphere(q.ray.origin, 4, q.mask, q.triggers);
        auto nearWanted = BruteForceOverlap(all, q.ray.origin, 4, q);
        // Neither side promises an order for overlaps, so both are sorted by address before they
        // are compared as lists.
        std::sort(near.begin(), near.end());
        std::sort(nearWanted.begin(), nearWanted.end());
        EXPECT_EQ(near, nearWanted) << where << ": colliders within 4 of the ray's origin";
    }

    // Declared before the list, so it is built first and the references in the list are gone
    // before the world is.
    World world;
    std::vector<Ref<Collider>> all;
};

// ---------------------------------------------------------------- one change at a time

// A row of shapes along +z, some under a moving parent, cast at before and after each change.
struct ChangeCase {
    // Names the case in the test's name and in failure output.
    const char* what;
    std::function<void(RayQueryFixture&, GameObject& rig)> change;
};

// googletest finds this by its name and uses it to print the parameter; without it the struct
// would show as raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class RayQueryChangeTest : public RayQueryFixture, public ::testing::WithParamInterface<ChangeCase> {};

// Each case runs in a fresh scene and makes a single change, so a failure points at the kind of
// change that the kept shapes missed.
TEST_P(RayQueryChangeTest, CastsAfterTheChangeSeeTheSceneAsItIsNow) {
    GameObject* rig = Object("rig", {0, 0, 0});
    Box("wall", {0, 0, 30}, {10, 10, 1});
    Sphere("ball", {0, 0, 10}, 1);
    Capsule("first", {0, -0.75f, 5}, rig);
    Capsule("second", {0.5f, -0.75f, 15}, rig)->isTrigger = true;
    // With its centre at x = -0.5 and a width of 1, the crate's right face lies at x = 0, exactly
    // on the line of the first ray.
    Box("crate", {-0.5f, 0, 20}, {1, 1, 1}, rig);
    // The second ray starts at z = -5 and ends at z = 13, and it ignores triggers. The third
    // crosses at z = 12, where it misses the ball until a change brings the ball there. The last
    // sees only layer 4, to which one of the changes moves the wall.
    const Query rays[] = {
        {Ray({0, 0, -5}, {0, 0, 1})},
        {Ray({0.4f, 0.2f, -5}, {0, 0, 1}), 18, LayerMask::All(), false},
        {Ray({3, 0, 12}, {-1, 0, 0})},
        {Ray({0, 5, 5}, {0, -1, 0.01f})},
        {Ray({0, 0, -5}, {0, 0, 1}), PhysicsWorld::kInfinity, LayerMask::Only(4)},
    };
    for (const Query& q : rays) ExpectAgrees(q, "before");  // the shapes are kept from here
    GetParam().change(*this, *rig);
    for (size_t i = 0; i < std::size(rays); ++i) ExpectAgrees(rays[i], "after, ray " + std::to_string(i));
}

// The name must exist in the scene: Find returns null for an unknown one, and the result is
// dereferenced unchecked.
GameObject& Named(const char* name) {
    return *GameObject::Find(name);
}

const ChangeCase kChanges[] = {
    {"object moved",
     [](RayQueryFixture&, GameObject&) {
         // Puts the ball across the third ray: its surface is at x = 0.5 + 1 = 1.5, so the ray
         // from x = 3 now meets it at a distance of 1.5.
         Named("ball").transform().SetPosition({0.5f, 0, 12});
     }},
    {"parent moved",
     [](RayQueryFixture&, GameObject& rig) {
         // Only the rig is touched. The two capsules and the crate move along as its children,
         // without a call on their own transforms.
         rig.transform().SetPosition({0.3f, 0.2f, 1});
     }},
    {"parent moved twice and read between",
     [](RayQueryFixture&, GameObject& rig) {
         // Reading a child's position between the two moves must not hide the second move from the
         // next cast.
         rig.transform().SetPosition({0.3f, 0, 1});
         (void)Named("first").transform().position();
         rig.transform().SetPosition({-0.4f, 0, -2});
     }},
    {"parent turned",
     [](RayQueryFixture&, GameObject& rig) {
         rig.transform().SetEulerAngles({0, 20, 5});
     }},
    {"parent scaled",
     [](RayQueryFixture&, GameObject& rig) {
         // An uneven scale moves children as well as stretching them: the crate's centre goes from
         // (-0.5, 0, 20) to (-1, 0, 10), and its size becomes 2 by 1 by 0.5.
         rig.transform().SetLocalScale({2, 1, 0.5f});
     }},
    {"collider resized",
     [](RayQueryFixture&, GameObject&) {
         // No transform changes in this case, only fields of the colliders, so watching transforms
         // alone would leave the old shapes in use.
         Named("crate").GetComponent<BoxCollider>()->size = {3, 3, 3};
         Named("ball").GetComponent<SphereCollider>()->radius = 0.25f;
     }},
    {"collider recentred and turned",
     [](RayQueryFixture&, GameObject&) {
         auto* c = Named("first").GetComponent<CapsuleCollider>();
         c->center = {0.6f, 0.5f, 0};
         c->direction = 0;
     }},
    {"collider switched off",
     [](RayQueryFixture&, GameObject&) { Named("ball").GetComponent<Collider>()->SetEnabled(false); }},
    {"object deactivated and another created",
     [](RayQueryFixture& f, GameObject&) {
         // One collider leaves and another arrives between two casts. The new sphere's front is at
         // z = 2.5, so it becomes the first ray's nearest hit, at 7.5.
         Named("first").SetActive(false);
         f.Sphere("late", {0, 0, 3}, 0.5f);
     }},
    {"object destroyed", [](RayQueryFixture&, GameObject&) { DestroyImmediate(&Named("ball")); }},
    {"parent destroyed", [](RayQueryFixture&, GameObject& rig) { DestroyImmediate(&rig); }},
    {"layer changed", [](RayQueryFixture&, GameObject&) { Named("wall").SetLayer(4); }},
    {"reparented",
     [](RayQueryFixture&, GameObject& rig) {
         // The rig moves after the ball has joined it, which shows that the ball follows its new
         // parent: its z goes from 10 to 12.
         Named("ball").transform().SetParent(&rig.transform(), false);
         rig.transform().SetPosition({0, 0, 2});
     }},
    {"trigger flag flipped",
     [](RayQueryFixture&, GameObject&) { Named("second").GetComponent<Collider>()->isTrigger = false; }},
    {"broken transform",
     [](RayQueryFixture&, GameObject&) {
         // A NaN position gives bounds that are not finite, so the reference leaves the crate out
         // and the world has to do the same.
         Named("crate").transform().SetLocalPosition({std::nanf(""), 0, 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, RayQueryChangeTest, ::testing::ValuesIn(kChanges), CaseName<ChangeCase>);

// ---------------------------------------------------------------- rays that barely touch

// Far away and tangent to the surface: the exact tests decide these by rounding, and the quick
// pass before them must never decide differently.
TEST_F(RayQueryFixture, GrazingRaysFromFarAwayAgreeWithTheExactTests) {
    // A fixed seed, so a failing "graze" number leads to the same ray when the same build runs
    // again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    Sphere("ball", {3, 1, 40}, 0.35f);
    Capsule("soldier", {-2, 0, 35});
    Box("crate", {1, 0.5f, 50}, {0.5f, 1, 0.25f})->transform().SetEulerAngles({10, 30, 0});
    // A sphere without extent: the ray has to pass exactly through one point, so rounding alone
    // decides.
    Sphere("dot", {0, 0, 60}, 0);
    // Near 900 neighbouring floats are about 0.00006 apart, so sums with this box's position lose
    // more digits than those near the origin.
    Box("far", {500, -200, 900}, {2, 2, 2});
    const Vec3 targets[][2] = {// centre and a length across it to the surface
                               {{3, 1, 40}, {0.35f, 0.35f, 0.35f}},
                               {{-2, 0.75f, 35}, {0.35f, 1.1f, 0.35f}},
                               {{1, 0.5f, 50}, {0.6f, 0.6f, 0.6f}},
                               {{0, 0, 60}, {0, 0, 0}},
                               {{500, -200, 900}, {1, 1, 1}}};
    int cast = 0;
    for (const auto& t : targets)
        for (int i = 0; i < 400; ++i) {
            // Alternates short and very long approaches to the same target, as rounding error
            // grows with the distance.
            const float distance = i % 2 ? 30.f : 1000.f;
            Vec3 from{unit(rng), unit(rng), unit(rng)};
            from = t[0] + from.Normalized() * distance;
            // Aim at a point on the shape's bounds, a hair inside or outside.
            Vec3 aim = t[0] + Scale(t[1], Vec3{unit(rng), unit(rng), unit(rng)}.Normalized()) *
                                  (1 + unit(rng) * 1e-4f);
            // For the ball the aim is off by at most 0.35 * 0.0001 = 0.000035 either way. The
            // direction is passed unnormalised, as the query normalises it.
            ExpectAgrees({Ray(from, aim - from)}, "graze " + std::to_string(cast++));
            // Five targets with 400 rays each make 2000 casts; stopping at the first disagreement
            // keeps its message readable.
            if (HasFailure()) return;
        }
}

// ---------------------------------------------------------------- a scene that keeps changing

TEST_F(RayQueryFixture, RandomScenesAgreeWithTestingEveryCollider) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> coord(-6, 6), unit(0, 1);
    std::vector<GameObject*> rigs = {Object("rigA", {0, 0, 0}), Object("rigB", {2, 1, 3})};
    // One rig hangs under the other, so moving rigA reaches some colliders through two levels of
    // parents.
    rigs[1]->transform().SetParent(&rigs[0]->transform());
    auto place = [&] { return Vec3{coord(rng), coord(rng), coord(rng)}; };
    auto anyCollider = [&]() -> Collider* {
        std::vector<Collider*> live;
        // Destroyed colliders leave null references behind, so the live ones are gathered anew on
        // each call. Switched off ones count as live, which lets later rounds switch them on
        // again.
        for (auto& r : all)
            if (r) live.push_back(r.Get());
        if (live.empty()) return nullptr;
        return live[static_cast<size_t>(rng() % live.size())];
    };
    auto create = [&] {
        // About one collider in three has no parent; the others are spread over the two rigs.
        GameObject* parent = rng() % 3 == 0 ? nullptr : rigs[rng() % rigs.size()];
        Collider* c = nullptr;
        switch (rng() % 3) {
            case 0:
                c = Box("b", place(), {unit(rng) * 3, unit(rng) * 3, unit(rng) * 3}, parent);
                break;
            case 1:
                c = Sphere("s", place(), unit(rng) * 2, parent);
                break;
            default:
                c = Capsule("c", place(), parent);
                break;
        }
        c->isTrigger = rng() % 2;
        // Layers 0 to 2, the same range the masked ray chooses from, so a mask usually has
        // something to find.
        c->gameObject().SetLayer(static_cast<int>(rng() % 3));
        c->transform().SetEulerAngles({coord(rng) * 30, coord(rng) * 30, 0});
    };
    for (int i = 0; i < 40; ++i) create();

    for (int round = 0; round < 250; ++round) {
        // Zero to three changes. A round with none casts again at an unchanged scene and must get
        // right answers from what was kept.
        const int changes = static_cast<int>(rng() % 4);
        for (int k = 0; k < changes; ++k) {
            Collider* c = anyCollider();
            if (!c) break;
            switch (rng() % 10) {
                case 0:
                    c->transform().SetPosition(place());
                    break;
                case 1:
                    rigs[rng() % 2]->transform().SetPosition(place());
                    break;
                case 2:
                    rigs[rng() % 2]->transform().SetEulerAngles({0, coord(rng) * 30, 0});
                    break;
                case 3:
                    c->SetEnabled(!c->enabled());
                    break;
                case 4:
                    c->gameObject().SetActive(!c->gameObject().activeSelf());
                    break;
                case 5:
                    // The object holds one collider and has no children, so destroying it and
                    // creating one keeps the number at 40. After this c dangles and must not be
                    // used.
                    DestroyImmediate(&c->gameObject());
                    create();
                    break;
                case 6:
                    c->gameObject().SetLayer(static_cast<int>(rng() % 3));
                    break;
                case 7:
                    // Half the time the object loses its parent, otherwise it goes under one of
                    // the rigs. Colliders are never parented to each other, so destroying one
                    // takes no other along.
                    c->transform().SetParent(rng() % 2 ? &rigs[rng() % 2]->transform() : nullptr);
                    break;
                case 8:
                    c->center = place() * 0.1f;
                    break;
                default:
                    // Each axis gets its own scale from 0 up to 2, which includes shapes squeezed
                    // almost flat.
                    c->transform().SetLocalScale({unit(rng) * 2, unit(rng) * 2, unit(rng) * 2});
                    break;
            }
        }
        // The rays take turns: the second limits the distance, the third the layer, the fourth
        // leaves out triggers, and the first has no limits.
        for (int r = 0; r < 4; ++r) {
            Query q{Ray(place() * 3, place())};
            if (r == 1) q.maxDistance = unit(rng) * 20;
            if (r == 2) q.mask = LayerMask::Only(static_cast<int>(rng() % 3));
            if (r == 3) q.triggers = false;
            if (r == 0 && rng() % 2) {  // from inside a collider, or straight at its centre
                if (Collider* c = anyCollider()) q.ray = Ray(c->transform().position(), place());
            }
            ExpectAgrees(q, "round " + std::to_string(round) + " ray " + std::to_string(r));
            if (HasFailure()) return;
        }
    }
}

}  // namespace
