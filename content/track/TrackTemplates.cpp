/*
 * Builds the run's track out of primitive shapes: floor tiles, gates, crowd and enemy groups,
 * traps, the arena and the backgrounds. Most functions return a Template, a name with a recipe
 * that fills in a fresh object, and the Build functions make the scene objects around them.
 * Generated levels get their templates through the MapManager fields, while hand-made ones are
 * laid out road by road from a LevelDesign, whose settings are written after a recipe has run. The
 * recipes share one set of materials, and the friendly ones also share soldier bodies that must be
 * set before friendly runners are built.
 */
#include "content/track/TrackTemplates.h"

#include <functional>
#include <map>

#include "content/runner/TemplateParts.h"
#include "content/runner/traps/TrapBehaviour.h"
#include "core/FirstLevels.h"
#include "merge/FogMask.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "runner/BulletRangeRun.h"
#include "runner/Bullet_TrapSentry.h"
#include "runner/ChapChopBlade.h"
#include "runner/CheckRoad9.h"
#include "runner/EnemyRun.h"
#include "runner/EnemyRunRange.h"
#include "runner/FriendlyRun.h"
#include "runner/GroupEnemyRun.h"
#include "runner/GroupFriendlyRun.h"
#include "runner/TrapCollision.h"
#include "runner/TrapEnemyRange.h"
#include "runner/TrapFoldBridge.h"
#include "runner/TrapHammer.h"
#include "runner/TrapPitCollision.h"
#include "runner/TrapPitGroup.h"
#include "runner/TrapRamp.h"
#include "runner/TrapSawType1.h"
#include "runner/TrapSawType2.h"
#include "runner/TrapSentry.h"
#include "runner/TrapSpikesTrap.h"
#include "runner/TrapSpin.h"
#include "runner/TrapSpinDiskMulti.h"
#include "runner/TrapSpinDiskPlatform.h"
#include "runner/TrapSwingBlade.h"
#include "runner/TrapThorn.h"
#include "runner/TrapWallGroup.h"
#include "track/ChoiceClaimObstacle.h"
#include "track/CurveWorld.h"
#include "track/EnviromentManager.h"
#include "track/MapManager.h"
#include "track/ObstaclesManager.h"
#include "track/Platform.h"

using namespace platform;

namespace content {
namespace {

// Also the distance between road centres: road i is centred at z = 20 * i and reaches 10 either
// way, so road 1 covers 10 to 30 and road 8 covers 150 to 170.
constexpr float kRoad = 20;       // length of one road
constexpr float kRoadWidth = 10;  // the road spans x = -5 .. 5
// 20 * 9 + 40 = 220. The arena floor is 40 long, so it starts at z = 200, where the end platform
// of BuildTrack stops.
constexpr float kArenaZ = kRoad * (kRoadsPerLevel + 1) + 2 * kRoad;

// Gives the material CurveWorld's turn property with a value of 0 from the start. BuildEnvironment
// hands the shared track materials to the CurveWorld.
MaterialPtr Tinted(const char* name, Color c) {
    auto m = Material::Create(name);
    m->SetColor(c);
    m->SetFloat(CurveWorld::kTurnProperty, 0);
    return m;
}

// A part that kills every crowd member touching it.
GameObject* Deadly(GameObject& parent, const char* name, Vec3 local, Vec3 size, const MaterialPtr& material,
                   PrimitiveShape shape = PrimitiveShape::Box) {
    GameObject* go = Part(parent, name, local, size, material, shape);
    // The trigger is as large as the picture and sits on the same object, so moving or turning the
    // part carries the deadly area with it. It is passed as a plain size, whatever shape the
    // picture has.
    Trigger(*go, size);
    go->AddComponent<TrapCollision>();
    return go;
}

// A hole in the road: crowd members falling in are lost.
GameObject* Pit(GameObject& parent, const char* name, Vec3 local, Vec3 size) {
    // size.y is not used, and callers pass 0. The picture is a thin sheet, while the trigger is 1
    // high and raised by half of that, so it reaches from the pit's own height to 1 above it.
    GameObject* go = Part(parent, name, local, {size.x, 0.05f, size.z}, Materials().pit);
    Trigger(*go, {size.x, 1, size.z}, {0, 0.5f, 0});
    go->AddComponent<TrapPitCollision>();
    return go;
}

// The floor looks of the four backgrounds that have one (rain keeps the default).
void DressForBackgrounds(Platform& platform) {
    // The indices follow the order in which Materials() fills its looks: 0 Default, 1 Galaxy, 2
    // Lava, 3 Rainbow. Changing that order there means changing it here.
    const TrackMaterials& m = Materials();
    platform.sideDefaultMaterial = m.floorSide[0];
    platform.topDefaultMaterial = m.floorTop[0];
    platform.sideGalaxyMaterial = m.floorSide[1];
    platform.topGalaxyMaterial = m.floorTop[1];
    platform.sideLavaMaterial = m.floorSide[2];
    platform.topLavaMaterial = m.floorTop[2];
    platform.sideRainbowMaterial = m.floorSide[3];
    platform.topRainbowMaterial = m.floorTop[3];
}

// A piece of road a trap brings with it: it wears the background's floor as the road tiles do.
GameObject* TrapFloor(GameObject& root, const char* name, Vec3 local, Vec3 size) {
    // Starts in the default top look. The piece is listed in topPlatform and has no side part,
    // unlike a map tile.
    GameObject* go = Part(root, name, local, size, Materials().floorTop[0]);
    auto* platform = go->AddComponent<Platform>();
    platform->topPlatform.push_back(go->GetComponent<MeshRenderer>());
    DressForBackgrounds(*platform);
    return go;
}

// Floor pieces for the traps that bring their own floor.
void OwnFloor(GameObject& root, float fromX, float toX) {
    // From x = -5 to -2 the piece is 3 wide and centred at -3.5. It is 0.2 thick and centred at
    // -0.1, so its surface lies at y = 0, level with the map tiles, and it runs the full length of
    // the road.
    float w = toX - fromX;
    TrapFloor(root, "Floor", {(fromX + toX) / 2, -0.1f, 0}, {w, 0.2f, kRoad});
}

// Makes `root` itself the soldier and adds no child. The picture is raised by half its height, so
// the object's position is at the feet. The collider keeps its default measures and is only made a
// trigger.
GameObject* Soldier(GameObject& root, const MaterialPtr& material) {
    auto* visual = root.AddComponent<Visual>();
    visual->shape = PrimitiveShape::Capsule;
    visual->size = {0.4f, 1, 0.4f};
    visual->center = {0, 0.5f, 0};
    root.AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    auto* capsule = root.AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    return &root;
}

Template EnemyRunnerTemplate() {
    return Template("EnemyRun", [](GameObject& g) {
        g.SetTag("Enemy");
        Soldier(g, Materials().enemy);
        g.AddComponent<EnemyRun>();
    });
}

Template EnemyBulletTemplate() {
    return Template("BulletRangeRun", [](GameObject& g) {
        auto* visual = g.AddComponent<Visual>();
        visual->shape = PrimitiveShape::Sphere;
        visual->size = {0.2f, 0.2f, 0.2f};
        g.AddComponent<MeshRenderer>()->SetSharedMaterial(Materials().enemy);
        Trigger(g, {0.2f, 0.2f, 0.2f});
        g.AddComponent<BulletRangeRun>();
    });
}

// The shooter keeps a bullet template and the object named SpawnPos. That object is a child, so it
// follows the soldier, at height 1 and 0.4 towards lower z, the side the track starts from.
Template EnemyShooterTemplate() {
    return Template("EnemyRunRange", [](GameObject& g) {
        g.SetTag("Enemy");
        Soldier(g, Materials().enemy);
        auto* shooter = g.AddComponent<EnemyRunRange>();
        shooter->bullet = EnemyBulletTemplate();
        GameObject* muzzle = GameObject::Create("SpawnPos", &g);
        muzzle->transform().SetLocalPosition({0, 1, -0.4f});
        shooter->SpawnPos = muzzle;
    });
}

// Both are empty until SetFriendlySoldierTemplates is called.
struct FriendlyBodies {
    Template melee, ranged;
};
// One shared pair for the whole program, returned by reference so that the setter can replace it.
FriendlyBodies& FriendlyBody() {
    static FriendlyBodies bodies;
    return bodies;
}

// The body is looked up inside the recipe and not when the template is made. Templates already
// stored in a group therefore pick up bodies set later, as long as that happens before a runner is
// built. With no valid body a plain blue capsule stands in.
Template FriendlyTemplate(bool ranged) {
    return Template(ranged ? "FriendlyRanged" : "FriendlyMelee", [ranged](GameObject& g) {
        const Template& body = ranged ? FriendlyBody().ranged : FriendlyBody().melee;
        if (body.Valid()) {
            // The body's recipe runs first and the name and tag follow, so whatever the recipe put
            // there is overwritten.
            body.Build(g);
            g.SetName(body.name());  // joins the crowd under the crowd soldiers' shared name
            g.SetTag("Untagged");    // waiting on the track it is not one of the crowd yet
        } else {
            Soldier(g, Materials().friendly);
        }
        // Added after the body, and in both cases, so a plain capsule behaves as the same kind of
        // runner as a full soldier.
        auto* friendly = g.AddComponent<FriendlyRun>();
        friendly->kindOfFriendly =
            ranged ? FriendlyRun::KindOfFriendly::ranged : FriendlyRun::KindOfFriendly::melee;
        if (body.Valid()) {
            // Solid bodies never trigger each other: a trigger of its own notices the crowd.
            auto* join = g.AddComponent<CapsuleCollider>();
            // Centre 0.5 and height 1 make the trigger reach from the feet to y = 1. The runner is
            // handed this collider by pointer, which tells it apart from any collider the body
            // has.
            join->isTrigger = true;
            join->center = {0, 0.5f, 0};
            join->radius = 0.3f;
            join->height = 1;
            friendly->joinTrigger = join;
        }
    });
}

using Recipe = std::function<void(GameObject&)>;

// Trap recipes by template name.
const std::map<std::string, Recipe>& TrapRecipes() {
    // The keys are the names used in level files, in TrapSettings() and in AssignTemplates, so a
    // rename has to be made in all of them. The map is built on the first call and then shared. A
    // recipe runs once for each trap built and sets up parts and pointers; settings from a level
    // file come later, through ApplyTrapSettings.
    static const std::map<std::string, Recipe> recipes = {
        {"TrapSawType1",
         [](GameObject& g) {
             // The saw is 2 wide and centred at x = -3.5, so it starts over -4.5 to -2.5, near the
             // left edge of the road.
             auto* t = g.AddComponent<TrapSawType1>();
             t->saw =
                 Deadly(g, "Saw", {-3.5f, 1, 0}, {2, 2, 0.2f}, Materials().blade, PrimitiveShape::Cylinder);
         }},
        {"TrapSawType2",
         [](GameObject& g) {
             // The two saws start 3 apart. Being 2 wide, they cover x = -4.5 to -2.5 and -1.5 to
             // 0.5, which leaves a gap of 1 between them.
             auto* t = g.AddComponent<TrapSawType2>();
             t->saw1 =
                 Deadly(g, "Saw1", {-3.5f, 1, 0}, {2, 2, 0.2f}, Materials().blade, PrimitiveShape::Cylinder);
             t->saw2 =
                 Deadly(g, "Saw2", {-0.5f, 1, 0}, {2, 2, 0.2f}, Materials().blade, PrimitiveShape::Cylinder);
         }},
        {"TrapWall",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapWallGroup>();
             // The list is in order of length, so entry w - 1 is the field for a wall w metres
             // long. Swapping entries would give the group walls of the wrong length.
             Template* walls[] = {&t->wall1m, &t->wall2m, &t->wall3m, &t->wall4m,
                                  &t->wall5m, &t->wall6m, &t->wall7m, &t->wall8m};
             for (int w = 1; w <= 8; ++w) *walls[w - 1] = WallTemplate(w);
         }},
        {"TrapThorn",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapThorn>();
             // A spike is a picture without a trigger of its own. One trigger on the trap's
             // object, paired with the TrapCollision there, does the killing, and the component
             // keeps a pointer to that collider.
             t->rampPrefab = Template("Thorn", [](GameObject& thorn) {
                 Part(thorn, "Spike", {0, 0.4f, 0}, {0.6f, 0.8f, 0.6f}, Materials().blade,
                      PrimitiveShape::Cylinder);
             });
             t->boxCollider = Trigger(g, {1, 1, 1}, {0, 0.5f, 0});
             g.AddComponent<TrapCollision>();
         }},
        {"TrapRamp",
         [](GameObject& g) {
             // The first two children stay when the ramps are laid out.
             Part(g, "Approach", {0, 0.01f, -3}, {kRoadWidth, 0.02f, 2}, Materials().frame);
             Part(g, "Landing", {0, 0.01f, 3}, {kRoadWidth, 0.02f, 2}, Materials().frame);
             // Added after the two strips so that they are already the first children.
             auto* t = g.AddComponent<TrapRamp>();
             t->rampPrefab = Template("Ramp", [](GameObject& ramp) {
                 GameObject* slope = Part(ramp, "Slope", {0, 0.5f, 0}, {2, 0.2f, 4}, Materials().frame);
                 // 345 degrees is a tilt of 15 the other way. Over a slope 4 long that puts one
                 // end about 1 higher than the other.
                 slope->transform().SetLocalEulerAngles({345, 0, 0});
             });
             // Covers the footprint of one ramp, 2 wide and 4 long. There is no TrapCollision on
             // this object, so touching a ramp does not kill as the thorns and disks do.
             t->boxCollider = Trigger(g, {2, 1, 4}, {0, 0.5f, 0});
         }},
        {"TrapSpinDiskMulti",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapSpinDiskMulti>();
             // Built like the thorns: the disks are pictures, and the trigger and TrapCollision on
             // the trap's own object do the killing.
             t->diskPrefab = Template("SpinDisk", [](GameObject& disk) {
                 Part(disk, "Disk", {0, 0.5f, 0}, {0.9f, 0.1f, 0.9f}, Materials().blade,
                      PrimitiveShape::Cylinder);
             });
             t->boxCollider = Trigger(g, {1, 1, 1}, {0, 0.5f, 0});
             g.AddComponent<TrapCollision>();
         }},
        {"TrapSpinClubSingle",
         [](GameObject& g) {
             // The spin component is on the trap's object and the club is its child, so turning
             // the object sweeps the club and its trigger. The club is centred on the axis and
             // reaches 2.5 to each side.
             g.AddComponent<TrapSpin>();
             Deadly(g, "Club", {0, 1, 0}, {5, 0.4f, 0.4f}, Materials().metal);
         }},
        {"TrapSpinClubDouble",
         [](GameObject& g) {
             g.AddComponent<TrapSpin>();
             Deadly(g, "ClubA", {0, 1, 0}, {5, 0.4f, 0.4f}, Materials().metal);
             // The second bar lies along z through swapped measures instead of a rotation, which
             // makes a cross with ClubA.
             Deadly(g, "ClubB", {0, 1, 0}, {0.4f, 0.4f, 5}, Materials().metal);
         }},
        {"TrapSpinClubFour",
         [](GameObject& g) {
             g.AddComponent<TrapSpin>();
             // The bars stand at 0, 45, 90 and 135 degrees. Each is centred on the axis, so both
             // ends stick out: four bars give eight tips, 1.25 from the middle.
             for (int i = 0; i < 4; ++i) {
                 GameObject* arm = Deadly(g, "Club", {0, 1, 0}, {2.5f, 0.4f, 0.4f}, Materials().metal);
                 arm->transform().SetLocalEulerAngles({0, 45.f * static_cast<float>(i), 0});
             }
         }},
        {"TrapYellowSpinClubH",
         [](GameObject& g) {
             g.AddComponent<TrapSpin>();
             Deadly(g, "Club", {0, 0.5f, 0}, {5, 0.5f, 0.5f}, Materials().button);
         }},
        {"TrapYellowSpinClubV",
         [](GameObject& g) {
             // A post that does not spin: there is no TrapSpin here, and so no position setting
             // and no branch in ApplyTrapSettings. It reaches from the floor to a height of 3.
             Deadly(g, "Club", {0, 1.5f, 0}, {0.5f, 3, 0.5f}, Materials().button);
         }},
        {"TrapSpinDiskPlatform",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapSpinDiskPlatform>();
             auto disk = [](const char* name, float width) {
                 // The width is captured by value because this inner recipe runs long after `disk`
                 // has returned.
                 return Template(name, [width](GameObject& d) {
                     Part(d, "Platform", {0, 0.05f, 0}, {width, 0.1f, width}, Materials().frame,
                          PrimitiveShape::Cylinder);
                     // The blade is as long as the platform is wide, and its underside is at y =
                     // 0.5, above the platform's top at 0.1. The platform itself has no trigger.
                     Deadly(d, "Blade", {0, 0.6f, 0}, {width, 0.2f, 0.3f}, Materials().blade);
                 });
             };
             t->spinDiskPlatform4m = disk("SpinDiskPlatform4m", 4);
             t->spinDiskPlatform6m = disk("SpinDiskPlatform6m", 6);
             t->spinDiskPlatform8m = disk("SpinDiskPlatform8m", 8);
             // A starting value; for a hand-made road ApplyTrapSettings writes the level's own
             // type over it.
             t->type = 1;
         }},
        {"TrapPitGroup",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapPitGroup>();
             // Both variants are built in full, and the component gets a pointer to each. A name
             // tells where the hole is: TrapPitLeft has its hole over x = -5 to 0 and its floor
             // over 0 to 5, and TrapPitRight is the mirror image.
             GameObject* left = GameObject::Create("TrapPitLeft", &g);
             OwnFloor(*left, 0, 5);
             Pit(*left, "Pit", {-2.5f, 0, 0}, {5, 0, 6});
             GameObject* right = GameObject::Create("TrapPitRight", &g);
             OwnFloor(*right, -5, 0);
             Pit(*right, "Pit", {2.5f, 0, 0}, {5, 0, 6});
             t->TrapPitLeft = left;
             t->TrapPitRight = right;
         }},
        {"TrapSpikeTrip",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapSpikesTrap>();
             // The trigger spans the whole road, so the trap is set off on any lane, not just on
             // the small button. It lies at z = -2, which is 3 before the spikes at z = 1.
             Trigger(g, {kRoadWidth, 1, 1}, {0, 0.5f, -2});
             GameObject* button = Part(g, "button", {0, 0.05f, -2}, {1, 0.1f, 1}, Materials().button);
             t->button = button;
             t->buttonRenderer = button->GetComponent<MeshRenderer>();
             // The two spike rows meet at x = 0 and together close the full width: -5 to 0 and 0
             // to 5.
             t->spike1 = Deadly(g, "spike1", {-2.5f, 0.5f, 1}, {5, 1, 0.3f}, Materials().blade);
             t->spike2 = Deadly(g, "spike2", {2.5f, 0.5f, 1}, {5, 1, 0.3f}, Materials().blade);
         }},
        {"TrapFoldBridge",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapFoldBridge>();
             // Centred at z = -6 and 1 deep, so it ends at -5.5, just before the bridge begins at
             // -5. The crowd meets it while still on the approach.
             Trigger(g, {kRoadWidth, 1, 1}, {0, 0.5f, -6});
             // Along z the pieces join without gaps: approach -10 to -5, near half -5 to 0, far
             // half 0 to 5, exit 5 to 10.
             TrapFloor(g, "Approach", {0, -0.1f, -7.5f}, {kRoadWidth, 0.2f, 5});
             TrapFloor(g, "Exit", {0, -0.1f, 7.5f}, {kRoadWidth, 0.2f, 5});
             GameObject* button = Part(g, "button", {0, 0.05f, -6}, {1, 0.1f, 1}, Materials().button);
             t->button = button;
             t->buttonRenderer = button->GetComponent<MeshRenderer>();
             // The bridge halves fold away and open the pits under them.
             t->farBridge = Part(g, "farBridge", {0, 0, 2.5f}, {kRoadWidth, 0.2f, 5}, Materials().frame);
             t->nearBridge = Part(g, "nearBridge", {0, 0, -2.5f}, {kRoadWidth, 0.2f, 5}, Materials().frame);
             // The pits lie 0.3 below the road, under the bridge halves. The left and right ones
             // each cover half the width, and the middle one covers all of it, over the same
             // stretch from z = -5 to 5.
             GameObject* left = Pit(g, "leftPit", {-2.5f, -0.3f, 0}, {5, 0, 10});
             GameObject* right = Pit(g, "rightPit", {2.5f, -0.3f, 0}, {5, 0, 10});
             GameObject* middle = Pit(g, "MiddlePit", {0, -0.3f, 0}, {kRoadWidth, 0, 10});
             t->leftPit = left->GetComponent<BoxCollider>();
             t->rightPit = right->GetComponent<BoxCollider>();
             t->MiddlePit = middle->GetComponent<BoxCollider>();
             // The two side pits start switched off. The component already holds their colliders
             // and can reach them without a search.
             left->SetActive(false);
             right->SetActive(false);
         }},
        {"TrapPingPongpit",
         [](GameObject& g) {
             // Staggered holes across the road, with floor between them.
             OwnFloor(g, -5, -2);
             OwnFloor(g, 2, 5);
             TrapFloor(g, "Middle", {0, -0.1f, 0}, {4, 0.2f, 4});
             Pit(g, "PitNearLeft", {-2.5f, 0, -6}, {5, 0, 6});
             Pit(g, "PitFarRight", {2.5f, 0, 6}, {5, 0, 6});
         }},
        {"TrapSwingBlade",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapSwingBlade>();
             GameObject* pivot = GameObject::Create("blade", &g);
             // The pivot is 4 up and the blade hangs 3 below it, so at rest the blade's centre is
             // 1 above the road. Turning the pivot swings the blade in an arc, which turning the
             // blade itself would not do.
             pivot->transform().SetLocalPosition({0, 4, 0});
             Deadly(*pivot, "Blade", {0, -3, 0}, {3, 0.8f, 0.2f}, Materials().blade);
             t->blade = pivot;
         }},
        {"TrapChopBlade",
         [](GameObject& g) {
             g.AddComponent<ChapChopBlade>();
             // Starts over the left half of the road, x = -5 to 0, at a height of 1.5.
             Deadly(g, "Blade", {-2.5f, 1.5f, 0}, {5, 0.2f, 1}, Materials().blade);
         }},
        {"TrapHammer",
         [](GameObject& g) {
             auto* t = g.AddComponent<TrapHammer>();
             // The hammers are 1.5 wide, so at the start they cover x = -3.25 to -1.75 and 1.75 to
             // 3.25, leaving 3.5 free in the middle.
             t->hammer1 = Deadly(g, "hammer1", {-2.5f, 1, 0}, {1.5f, 2, 1.5f}, Materials().metal);
             t->hammer2 = Deadly(g, "hammer2", {2.5f, 1, 0}, {1.5f, 2, 1.5f}, Materials().metal);
         }},
    };
    return recipes;
}

// Traps that lay their own floor with TrapFloor or OwnFloor. BuildRoad puts no map tile under
// them, since a tile would close the hole. A new trap with its own floor has to be added here.
const std::vector<std::string>& PitLike() {
    static const std::vector<std::string> names = {"TrapPitGroup", "TrapFoldBridge", "TrapPingPongpit"};
    return names;
}

bool IsPitLike(const std::string& trap) {
    for (auto& n : PitLike())
        if (n == trap) return true;
    return false;
}

// Writes a hand-made road's trap settings into the trap's component.
void ApplyTrapSettings(GameObject& go, const std::string& trap, const std::map<std::string, int>& s) {
    // at() throws when a setting is absent. ParseRoad has already read each setting in its table,
    // so a parsed level does not get that far.
    auto get = [&](const char* key) { return s.at(key); };
    // The component is used without a null check, so a branch must ask for the same type that the
    // recipe of that name adds. The casts to enums rely on the ranges checked during parsing. A
    // trap without settings matches no branch and is left as built.
    if (trap == "TrapSawType1") {
        go.GetComponent<TrapSawType1>()->kind = static_cast<TrapSawType1::KindSawType1>(get("kind"));
    } else if (trap == "TrapSawType2") {
        go.GetComponent<TrapSawType2>()->kind = static_cast<TrapSawType2::KindOfSawType2>(get("kind"));
    } else if (trap == "TrapWall") {
        auto* t = go.GetComponent<TrapWallGroup>();
        t->length = get("length");
        t->kind = static_cast<TrapWallGroup::KindOfTrapWall>(get("kind"));
    } else if (trap == "TrapThorn") {
        auto* t = go.GetComponent<TrapThorn>();
        t->thornNumber = get("thornNumber");
        t->position = static_cast<TrapThorn::Position>(get("position"));
    } else if (trap == "TrapRamp") {
        go.GetComponent<TrapRamp>()->rampNumber = get("rampNumber");
    } else if (trap == "TrapSpinDiskMulti") {
        auto* t = go.GetComponent<TrapSpinDiskMulti>();
        t->diskNumber = get("diskNumber");
        t->position = static_cast<TrapSpinDiskMulti::Position>(get("position"));
    } else if (trap == "TrapSpinClubSingle" || trap == "TrapSpinClubDouble" || trap == "TrapSpinClubFour" ||
               trap == "TrapYellowSpinClubH") {
        go.GetComponent<TrapSpin>()->position = static_cast<TrapSpin::Position>(get("position"));
    } else if (trap == "TrapSpinDiskPlatform") {
        go.GetComponent<TrapSpinDiskPlatform>()->type = get("type");
    } else if (trap == "TrapPitGroup") {
        go.GetComponent<TrapPitGroup>()->pos = static_cast<TrapPitGroup::position>(get("pos"));
    } else if (trap == "TrapChopBlade") {
        go.GetComponent<ChapChopBlade>()->position = static_cast<ChapChopBlade::Position>(get("position"));
    } else if (trap == "TrapHammer") {
        go.GetComponent<TrapHammer>()->type = static_cast<TrapHammer::Type>(get("type"));
    }
}

// Places and fills one road of a hand-made level.
void BuildRoad(GameObject& level, int roadNumber, const RoadDesign& road) {
    using O = RoadDesign::Obstacle;
    // Road numbers start at 1, so road 3 stands at z = 60. The stretch before road 1 belongs to
    // the start platform.
    Vec3 at{0, 0, kRoad * static_cast<float>(roadNumber)};
    auto place = [&](const Template& t) { return Instantiate(t, at, Quat{}, &level); };
    // The tile is placed before the obstacle and also under an empty road. Traps with their own
    // floor go without it.
    if (road.obstacle != O::Trap || !IsPitLike(road.trap)) place(MapTileTemplate());
    switch (road.obstacle) {
        case O::None:
            break;
        case O::Gate: {
            auto* gate = place(ChoiceObstaclesTemplate())->GetComponent<ChoiceClaimObstacle>();
            // With a single option, the second set of fields receives the defaults of
            // GateOptionDesign.
            gate->isRandomUnit = road.isRandomUnit;
            gate->isOneOptionOnly = road.isOneOptionOnly;
            gate->Option1Choice = road.option1.choice;
            gate->option1Value = road.option1.value;
            gate->Option1Unit = road.option1.unit;
            gate->Option2Choice = road.option2.choice;
            gate->option2Value = road.option2.value;
            gate->Option2Unit = road.option2.unit;
            // Must come after the fields above, since the recipe ran before the gate had its
            // values and the display is made from them.
            gate->DisplayInformation();
            break;
        }
        case O::Friendly: {
            auto* group = place(GroupFriendlyRunTemplate())->GetComponent<GroupFriendlyRun>();
            // The number comes straight from the level file, 0 to 6, and has to agree with the
            // order of the enum.
            group->kindOfFriendly = static_cast<GroupFriendlyRun::KindOfFriendly>(road.kindOfFriendly);
            group->numberFriendly = road.numberFriendly;
            group->position = static_cast<GroupFriendlyRun::Position>(road.position);
            break;
        }
        case O::EnemyMelee:
            place(GroupEnemyRunMeleeTemplate())->GetComponent<GroupEnemyRun>()->numberEnemy = road.count;
            break;
        case O::EnemyRanged:
            place(GroupEnemyRangedTemplate())->GetComponent<TrapEnemyRange>()->numberEnemy = road.count;
            break;
        case O::Turret:
            place(TurretTemplate())->GetComponent<TrapSentry>()->playerNumberKill = road.count;
            break;
        case O::Trap:
            // The name was checked against TrapSettings() when the level was parsed. The template
            // is found by name too, so an entry in that table needs a recipe as well.
            ApplyTrapSettings(*place(TrapTemplate(road.trap)), road.trap, road.settings);
            break;
    }
}

}  // namespace

Template WallTemplate(int length) {
    // A length of 3 gives a template named "Wall3m". The length is captured by value because the
    // recipe runs later.
    return Template("Wall" + std::to_string(length) + "m", [length](GameObject& wall) {
        const auto w = static_cast<float>(length);
        // The wall group reads the length from this collider.
        auto* visual = wall.AddComponent<Visual>();
        visual->size = {w, 2, 0.5f};
        visual->center = {0, 1, 0};
        wall.AddComponent<MeshRenderer>()->SetSharedMaterial(Materials().wall);
        // The same measures as the picture, raised by half the height so that the wall stands on
        // the road.
        Trigger(wall, {w, 2, 0.5f}, {0, 1, 0});
        wall.AddComponent<TrapCollision>();
    });
}

// Lists 24 materials: four floor sides, four floor tops and sixteen others. A material added to
// TrackMaterials has to be added here too, or the CurveWorld will not receive it.
std::vector<MaterialPtr> TrackMaterials::All() const {
    std::vector<MaterialPtr> all(std::begin(floorSide), std::end(floorSide));
    all.insert(all.end(), std::begin(floorTop), std::end(floorTop));
    for (const MaterialPtr& m : {good, bad, goodLight, badLight, goodParticle, badParticle, frame, metal,
                                 blade, pit, wall, button, enemy, friendly, arena, ground})
        all.push_back(m);
    return all;
}

// Made on the first call and shared from then on. Objects use them as shared materials, so
// changing a colour on one of them shows on everything that wears it.
const TrackMaterials& Materials() {
    static const TrackMaterials m = [] {
        TrackMaterials t;
        // The names, sides and tops are three lists read with one index, so a look must have the
        // same place in each, and in DressForBackgrounds.
        const char* looks[] = {"Default", "Galaxy", "Lava", "Rainbow"};
        const Color sides[] = {
            {0.55f, 0.5f, 0.45f, 1}, {0.2f, 0.15f, 0.4f, 1}, {0.35f, 0.1f, 0.05f, 1}, {0.9f, 0.4f, 0.6f, 1}};
        const Color tops[] = {
            {0.85f, 0.82f, 0.75f, 1}, {0.35f, 0.3f, 0.7f, 1}, {0.6f, 0.25f, 0.1f, 1}, {0.6f, 0.85f, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            t.floorSide[i] = Tinted((std::string("FloorSide") + looks[i]).c_str(), sides[i]);
            t.floorTop[i] = Tinted((std::string("FloorTop") + looks[i]).c_str(), tops[i]);
        }
        // The two gate panes have an alpha of 0.5, unlike the solid colours of the other materials
        // here.
        t.good = Tinted("GateGood", {0.2f, 0.6f, 1, 0.5f});
        t.bad = Tinted("GateBad", {1, 0.25f, 0.2f, 0.5f});
        t.goodLight = Tinted("GateGoodLight", {0.5f, 0.8f, 1, 1});
        t.badLight = Tinted("GateBadLight", {1, 0.5f, 0.4f, 1});
        t.goodParticle = Tinted("GateGoodParticle", {0.6f, 0.9f, 1, 1});
        t.badParticle = Tinted("GateBadParticle", {1, 0.6f, 0.5f, 1});
        t.frame = Tinted("Frame", {0.9f, 0.9f, 0.95f, 1});
        t.metal = Tinted("Metal", {0.5f, 0.52f, 0.56f, 1});
        t.blade = Tinted("Blade", {0.8f, 0.82f, 0.85f, 1});
        t.pit = Tinted("Pit", {0.05f, 0.05f, 0.08f, 1});
        t.wall = Tinted("Wall", {0.75f, 0.35f, 0.2f, 1});
        t.button = Tinted("Yellow", {1, 0.85f, 0.1f, 1});
        t.enemy = Tinted("Enemy", {0.85f, 0.15f, 0.15f, 1});
        t.friendly = Tinted("Friendly", {0.2f, 0.45f, 0.95f, 1});
        t.arena = Tinted("Arena", {0.7f, 0.68f, 0.6f, 1});
        t.ground = Tinted("Ground", {0.45f, 0.62f, 0.38f, 1});
        return t;
    }();
    return m;
}

Template MapTileTemplate() {
    return Template("MapTile", [](GameObject& g) {
        auto* platform = g.AddComponent<Platform>();
        const TrackMaterials& m = Materials();
        // The top's surface is at y = 0 and its underside at -0.2. The side block below is centred
        // at -1.2 and 2 high, so it starts right there and goes down to -2.2.
        GameObject* top = Part(g, "Top", {0, -0.1f, 0}, {kRoadWidth, 0.2f, kRoad}, m.floorTop[0]);
        GameObject* side = Part(g, "Side", {0, -1.2f, 0}, {kRoadWidth, 2, kRoad}, m.floorSide[0]);
        platform->topPlatform.push_back(top->GetComponent<MeshRenderer>());
        platform->sidePlatform.push_back(side->GetComponent<MeshRenderer>());
        DressForBackgrounds(*platform);
    });
}

Template ChoiceObstaclesTemplate() {
    return Template("ChoiceObstacles", [](GameObject& g) {
        const TrackMaterials& m = Materials();
        auto* gate = g.AddComponent<ChoiceClaimObstacle>();
        // One trigger covers both portals across the whole road, so a crowd cannot pass the gate
        // without touching it. The portals carry no triggers themselves.
        gate->boxCollider = Trigger(g, {kRoadWidth, 2.5f, 0.5f}, {0, 1.25f, 0});
        gate->goodMaterial = m.good;
        gate->badMaterial = m.bad;
        gate->goodLightMaterial = m.goodLight;
        gate->badLightMaterial = m.badLight;
        gate->goodParticleMaterial = m.goodParticle;
        gate->badParticleMaterial = m.badParticle;
        gate->swordIcon = "icon_sword";
        gate->bowIcon = "icon_bow";
        // Builds the two portals alike and stores the parts of each in the matching set of fields.
        // Portal centres are at x = -2.5 and 2.5, so each takes one half of the road.
        for (int i = 0; i < 2; ++i) {
            bool second = i == 1;
            GameObject* portal = GameObject::Create(second ? "Option2Portal" : "Option1Portal", &g);
            portal->transform().SetLocalPosition({second ? 2.5f : -2.5f, 0, 0});
            // Posts stand 2.4 from the portal's centre. For the first portal that is x = -4.9 and
            // -0.1, just inside its half.
            Part(*portal, "PostLeft", {-2.4f, 1.25f, 0}, {0.2f, 2.5f, 0.2f}, m.frame);
            Part(*portal, "PostRight", {2.4f, 1.25f, 0}, {0.2f, 2.5f, 0.2f}, m.frame);
            // Both portals start in the good look, with the good light and particle below. The
            // gate has the bad set as well and can swap through the renderers stored at the end of
            // the loop.
            auto* wall = Part(*portal, "Wall", {0, 1.25f, 0}, {4.6f, 2.5f, 0.05f}, m.good)
                             ->GetComponent<MeshRenderer>();
            auto* light = Part(*portal, "Light", {0, 2.55f, 0}, {4.8f, 0.1f, 0.1f}, m.goodLight)
                              ->GetComponent<MeshRenderer>();
            auto* particle = Part(*portal, "Particle", {0, 0.05f, 0}, {4.6f, 0.1f, 0.5f}, m.goodParticle,
                                  PrimitiveShape::Quad)
                                 ->GetComponent<MeshRenderer>();
            GameObject* label = GameObject::Create("Label", portal);
            // Slightly in front of the pane, on the side the crowd comes from, so that the pane
            // does not cover the text.
            label->transform().SetLocalPosition({0, 1.6f, -0.1f});
            auto* text = label->AddComponent<Text>();
            text->fontSize = 64;
            GameObject* iconObject = GameObject::Create("Icon", portal);
            iconObject->transform().SetLocalPosition({1.1f, 1.6f, -0.1f});
            auto* icon = iconObject->AddComponent<SpriteRenderer>();
            (second ? gate->option2Portal : gate->option1Portal) = portal;
            (second ? gate->option2Text : gate->option1Text) = text;
            (second ? gate->Option2WallRenderer : gate->Option1WallRenderer) = wall;
            (second ? gate->Option2LightRenderer : gate->Option1LightRenderer) = light;
            (second ? gate->Option2ParticleRenderer : gate->Option1ParticleRenderer) = particle;
            (second ? gate->Option2SpriteRenderer : gate->Option1SpriteRenderer) = icon;
        }
    });
}

// Call this before friendly runners are built; those already built are not changed. The two are
// judged separately, so an invalid template means the plain capsule for that kind alone.
void SetFriendlySoldierTemplates(Template melee, Template ranged) {
    FriendlyBody() = {std::move(melee), std::move(ranged)};
}

Template GroupFriendlyRunTemplate() {
    return WithEncounterBehaviour(Template("GroupFriendlyRun", [](GameObject& g) {
        auto* group = g.AddComponent<GroupFriendlyRun>();
        // Despite the field names, these are friendly runners: false makes the melee one and true
        // the ranged one.
        group->enemyMeleePrefab = FriendlyTemplate(false);
        group->enemyRangedPrefab = FriendlyTemplate(true);
    }));
}

Template GroupEnemyRunMeleeTemplate() {
    return WithEncounterBehaviour(Template("GroupEnemyRunMelee", [](GameObject& g) {
        auto* group = g.AddComponent<GroupEnemyRun>();
        group->enemyPrefab = EnemyRunnerTemplate();
        // The crowd is met a few steps before the front row.
        Trigger(g, {kRoadWidth, 2, 2}, {0, 1, -3});
    }));
}

Template GroupEnemyRangedTemplate() {
    return WithEncounterBehaviour(Template("GroupEnemyRanged", [](GameObject& g) {
        auto* group = g.AddComponent<TrapEnemyRange>();
        group->enemyPrefab = EnemyShooterTemplate();
        // Reaches from z = -5 to -3 before the group, one step earlier than the trigger of the
        // melee group.
        Trigger(g, {kRoadWidth, 2, 2}, {0, 1, -4});
    }));
}

Template TurretTemplate() {
    return WithEncounterBehaviour(Template("Turret", [](GameObject& g) {
        const TrackMaterials& m = Materials();
        auto* sentry = g.AddComponent<TrapSentry>();
        // The first child is the head that turns to the crowd.
        GameObject* head = Part(g, "Head", {0, 1.6f, 0}, {1.2f, 0.8f, 1.2f}, m.metal);
        Part(g, "Base", {0, 0.6f, 0}, {1.5f, 1.2f, 1.5f}, m.metal, PrimitiveShape::Cylinder);
        // A child of the head, so that shots keep leaving from the front when the head turns. It
        // lies 0.8 towards lower z, outside the head, which reaches 0.6.
        GameObject* muzzle = GameObject::Create("SpawnBullet", head);
        muzzle->transform().SetLocalPosition({0, 0, -0.8f});
        sentry->SpawnBullet = muzzle;
        sentry->BulletPrefab = Template("Bullet_TrapSentry", [](GameObject& b) {
            auto* visual = b.AddComponent<Visual>();
            visual->shape = PrimitiveShape::Sphere;
            visual->size = {0.25f, 0.25f, 0.25f};
            b.AddComponent<MeshRenderer>()->SetSharedMaterial(Materials().badLight);
            Trigger(b, {0.25f, 0.25f, 0.25f});
            b.AddComponent<Bullet_TrapSentry>();
        });
        for (int i = 0; i < 2; ++i) {
            // The effects hang on the muzzle and start switched off. With playOnAwake set,
            // switching one on is meant to be enough to play it.
            GameObject* fx = GameObject::Create(i ? "Fx_bullet_2" : "Fx_bullet_1", muzzle);
            fx->AddComponent<ParticleSystem>()->playOnAwake = true;
            fx->SetActive(false);
            (i ? sentry->Fx_bullet_2 : sentry->Fx_bullet_1) = fx;
        }
        GameObject* label = GameObject::Create("Number", &g);
        label->transform().SetLocalPosition({0, 2.6f, 0});
        sentry->numberText = label->AddComponent<Text>();
        // Centred 5 before the turret, so it is met earlier than the triggers of the enemy groups,
        // at 3 and 4.
        Trigger(g, {kRoadWidth, 2, 2}, {0, 1, -5});
    }));
}

Template TrapTemplate(const std::string& name) {
    auto it = TrapRecipes().find(name);
    // An unknown name gives an empty template and logs nothing, so a misspelt name shows only when
    // the template is used.
    if (it == TrapRecipes().end()) return Template();
    return WithEncounterBehaviour(Template(name, it->second));
}

Template ArenaTemplate() {
    return Template("Arena", [](GameObject& g) {
        const TrackMaterials& m = Materials();
        // The floor is 1 thick and centred at -0.5, so its surface is level with the road. It is
        // 14 wide, and the inner faces of the walls stand at x = -7 and 7, exactly on its edges.
        Part(g, "Floor", {0, -0.5f, 0}, {14, 1, 40}, m.arena);
        Part(g, "WallLeft", {-7.25f, 0.5f, 0}, {0.5f, 1, 40}, m.frame);
        Part(g, "WallRight", {7.25f, 0.5f, 0}, {0.5f, 1, 40}, m.frame);
        GameObject* place = GameObject::Create("GridPlace", &g);
        place->transform().SetLocalPosition({0, 0, -2.4f});
    });
}

void AssignTemplates(MapManager& map) {
    map.mapTilePrefab = MapTileTemplate();
    map.ChoiceObstaclesPrefab = ChoiceObstaclesTemplate();
    map.GroupFriendlyRunPrefab = GroupFriendlyRunTemplate();
    map.GroupEnemyRunMelee = GroupEnemyRunMeleeTemplate();
    map.GroupEnemyRanged = GroupEnemyRangedTemplate();
    map.Turret = TurretTemplate();
    // Pairs each MapManager field with the recipe name that fills it. A new trap needs a line here
    // to reach generated levels; hand-made levels find it by name without this list.
    const std::pair<Template MapManager::*, const char*> traps[] = {
        {&MapManager::TrapSawType1, "TrapSawType1"},
        {&MapManager::TrapSawType2, "TrapSawType2"},
        {&MapManager::TrapWall, "TrapWall"},
        {&MapManager::TrapThorn, "TrapThorn"},
        {&MapManager::TrapRamp, "TrapRamp"},
        {&MapManager::TrapSpinDiskMulti, "TrapSpinDiskMulti"},
        {&MapManager::TrapSpinClubSingle, "TrapSpinClubSingle"},
        {&MapManager::TrapSpinClubDouble, "TrapSpinClubDouble"},
        {&MapManager::TrapSpinClubFour, "TrapSpinClubFour"},
        {&MapManager::TrapYellowSpinClubH, "TrapYellowSpinClubH"},
        {&MapManager::TrapYellowSpinClubV, "TrapYellowSpinClubV"},
        {&MapManager::TrapPitGroup, "TrapPitGroup"},
        {&MapManager::TrapSpikeTrip, "TrapSpikeTrip"},
        {&MapManager::TrapFoldBridge, "TrapFoldBridge"},
        {&MapManager::TrapPingPongpit, "TrapPingPongpit"},
        {&MapManager::TrapSpinDiskPlatform, "TrapSpinDiskPlatform"},
        {&MapManager::TrapSwingBlade, "TrapSwingBlade"},
        {&MapManager::TrapChopBlade, "TrapChopBlade"},
        {&MapManager::TrapHammer, "TrapHammer"},
    };
    for (auto& [field, name] : traps) map.*field = TrapTemplate(name);
}

// Makes the fixed pieces of the scene and connects them to the MapManager. The roads between the
// start and end platforms are not made here. The manager gets the two pools that hold tiles and
// obstacles, the arena and the effect, along with its templates.
GameObject* BuildTrack(GameObject* parent) {
    GameObject* root = GameObject::Create("Track", parent);
    auto* map = root->AddComponent<MapManager>();
    AssignTemplates(*map);

    GameObject* pool = GameObject::Create("MapPlatformPool", root);
    GameObject* start = Instantiate(MapTileTemplate(), pool);
    start->SetName("StartPlatform");
    // Scaled to twice its length, the tile is 40 long and covers z = -30 to 10, so it ends where
    // road 1 begins.
    start->transform().SetPosition({0, 0, -10});
    start->transform().SetLocalScale({1, 1, 2});
    GameObject* end = Instantiate(MapTileTemplate(), pool);
    end->SetName("EndPlatform");
    // At 1.5 times its length the tile is 30 long and covers z = 170 to 200. That closes the
    // stretch from the end of road 8 to the arena.
    end->transform().SetPosition({0, 0, 185});
    end->transform().SetLocalScale({1, 1, 1.5f});
    map->mapPlatformPool = pool;

    GameObject* obstacles = GameObject::Create("MapObstaclePool", root);
    obstacles->AddComponent<ObstaclesManager>();
    map->mapObstaclePool = obstacles;

    GameObject* arena = Instantiate(ArenaTemplate(), Vec3{0, 0, kArenaZ}, Quat{}, root);
    // The arena starts hidden. The field is called a prefab, but it holds this one object, already
    // in place.
    arena->SetActive(false);
    map->arenaPrefab = arena;

    GameObject* effect = GameObject::Create("SpawnTrapEffect", root);
    effect->transform().SetPosition({0, 0, 190});
    auto* particles = effect->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    map->spawnTrapEffect = particles;

    GameObject* check = GameObject::Create("CheckRoad9", root);
    // 20 * 8.5 = 170, the line where road 8 ends and a ninth would begin.
    check->transform().SetPosition({0, 0, kRoad * 8.5f});
    Trigger(*check, {kRoadWidth, 3, 1}, {0, 1.5f, 0});
    check->AddComponent<CheckRoad9>();
    return root;
}

// Makes the backgrounds with their fog and the CurveWorld. No background is picked or hidden here.
GameObject* BuildEnvironment(GameObject* parent) {
    GameObject* root = GameObject::Create("Environment", parent);
    GameObject* backgrounds = GameObject::Create("Backgrounds", root);
    auto* env = backgrounds->AddComponent<EnviromentManager>();
    struct Look {
        const char* name;
        Color sky, fog;
    };
    // Listed Default, Galaxy, Lava, Rain, Rainbow.
    const Look looks[] = {
        {"Default", {0.55f, 0.75f, 0.95f, 1}, {0.8f, 0.9f, 1, 0.6f}},
        {"Galaxy", {0.08f, 0.05f, 0.2f, 1}, {0.3f, 0.2f, 0.5f, 0.6f}},
        {"Lava", {0.3f, 0.08f, 0.02f, 1}, {0.9f, 0.4f, 0.2f, 0.6f}},
        {"Rain", {0.35f, 0.4f, 0.45f, 1}, {0.6f, 0.65f, 0.7f, 0.7f}},
        {"Rainbow", {0.95f, 0.8f, 0.95f, 1}, {1, 0.9f, 0.95f, 0.5f}},
    };
    for (const Look& look : looks) {
        GameObject* bg = Part(*backgrounds, look.name, {0, 30, 320}, {600, 200, 1},
                              Tinted(look.name, look.sky), PrimitiveShape::Quad);
        // The picture and the fog colour are added in the same step, so one index fits both lists.
        // The order of `looks` is therefore the numbering of the backgrounds. Rain has a place
        // here but none in the floor looks, so the two numberings differ from Rain on.
        env->backGroudPrefabs.push_back(bg);
        env->fogColor.push_back(look.fog);
    }
    // Not under the backgrounds: switching a background off must leave the fog alone.
    GameObject* fog = GameObject::Create("FogMask", root);
    // The manager and the FogMask share this one image.
    env->fogMask = fog->AddComponent<Image>();
    fog->AddComponent<FogMask>()->fogMaskImg = env->fogMask;

    auto* curve = GameObject::Create("CurveWorld", root)->AddComponent<CurveWorld>();
    // The list holds the shared track materials. The sky materials made in the loop above are not
    // in it.
    curve->materials = Materials().All();
    return root;
}

GameObject* BuildDefaultMap(GameObject* parent) {
    GameObject* root = GameObject::Create("DefaultMap", parent);
    // Below the road's surface and clear of it, so nothing on the track ever touches it.
    constexpr float kWidth = 40, kFrom = -30, kTo = kArenaZ + 40;
    // The strips run from z = -30, where the start platform begins, to 220 + 40 = 260, so they are
    // 290 long and centred at 115.
    const Vec3 size{kWidth, 0.2f, kTo - kFrom};
    // Each strip is centred 5 + 20 = 25 from the middle, so it covers 5 to 45 on its side and
    // starts right at the edge of the road. Its surface lies at y = -0.9.
    for (float side : {-1.f, 1.f})
        Part(*root, side < 0 ? "GroundLeft" : "GroundRight",
             {side * (kRoadWidth * 0.5f + kWidth * 0.5f), -1, (kFrom + kTo) * 0.5f}, size,
             Materials().ground);
    // Starts hidden; the caller gets the root and decides when to show it.
    root->SetActive(false);
    return root;
}

Template HandMadeLevelTemplate(const LevelDesign& level) {
    // The level is captured by value, so the template stays usable after the caller's list of
    // levels is gone.
    return Template("Level" + std::to_string(level.level), [level](GameObject& g) {
        // The list counts from 0 and roads from 1, hence the added one: entry 0 stands at z = 20.
        for (size_t i = 0; i < level.roads.size(); ++i) BuildRoad(g, static_cast<int>(i) + 1, level.roads[i]);
        // The level brings its own arena, at the same place as the one in BuildTrack but not
        // hidden, and FirstLevels is given this copy.
        GameObject* arena = Instantiate(ArenaTemplate(), Vec3{0, 0, kArenaZ}, Quat{}, &g);
        g.AddComponent<FirstLevels>()->arenaTranform = arena;
    });
}

std::vector<Template> FirstLevelTemplates(const std::filesystem::path& dataDir, std::string& error) {
    std::vector<Template> out;
    auto levels = LoadFirstLevels(dataDir, error);
    // On failure the list is empty and `error` tells why. On success entry n - 1 is level n.
    if (!levels) return out;
    for (const LevelDesign& level : *levels) out.push_back(HandMadeLevelTemplate(level));
    return out;
}

}  // namespace content
