/*
 * Builds the tutorial hand and the two support flyers from coloured primitive shapes, all as
 * children of the grid object. Each flyer goes through the same steps: its shape is made and
 * switched off, it gets a trigger box on its own layer, then its flight component and its path,
 * and last the parts that component or its helper points to. Path points and part offsets are
 * local to the parent, so the numbers here hold wherever the grid stands.
 */
#include "content/merge/SupportContent.h"

#include <string>
#include <vector>

#include "merge/AidPlane.h"
#include "merge/Buble.h"
#include "merge/FlyGunDam.h"
#include "merge/GridManager.h"
#include "merge/RewardHelpXWing.h"
#include "merge/TutorialManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace content {

using platform::Color;
using platform::GameObject;
using platform::Vec3;

namespace {

// A loop over the arena, clockwise seen from above, in the grid's space (player grid z 0 to 6.4,
// enemy grid from 11.2).
const std::vector<Vec3> kPlanePath{{4, 6, 9}, {0, 7, 13}, {-4, 6, 9}, {0, 5.5f, 6}, {4, 6, 9}};
// Visits the sides in the reverse order of the plane: x runs -3.5, 0, 3.5, 0 here and 4, 0, -4, 0
// there. The first and last points are equal, which closes the loop; change them together.
const std::vector<Vec3> kRobotPath{
    {-3.5f, 5.5f, 8}, {0, 6.5f, 12}, {3.5f, 5.5f, 8}, {0, 5, 6}, {-3.5f, 5.5f, 8}};
constexpr float kPlaneSeconds = 9;
constexpr float kRobotSeconds = 11;

GameObject* Shape(const std::string& name, GameObject* parent, platform::PrimitiveShape shape, Vec3 size,
                  Color color, Vec3 at = {}) {
    // The new object is left active, so a caller that wants it hidden has to switch it off itself.
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(at);
    auto* visual = go->AddComponent<platform::Visual>();
    visual->shape = shape;
    visual->size = size;
    visual->color = color;
    return go;
}

// What a tap is cast against: a box a little larger than the body, on the flyer's own layer.
void TapBox(GameObject& flyer, int layer, Vec3 size) {
    flyer.SetLayer(layer);
    auto* box = flyer.AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
}

void SetFlight(SupportFlyer& flyer, const std::vector<Vec3>& path, float seconds) {
    flyer.path = path;
    flyer.duration = seconds;
    flyer.pathType = platform::PathType::CatmullRom;
    flyer.pathMode = platform::PathMode::Full3D;
    // Puts the flyer on its first point before any flight starts. This reads the front of the
    // path, so the path must not be empty.
    flyer.transform().SetLocalPosition(path.front());
}

}  // namespace

void BuildGuideHand(GridManager& grid, TutorialManager& tutorial) {
    GameObject* hand = Shape("GuideHand", &grid.gameObject(), platform::PrimitiveShape::Capsule,
                             {0.4f, 0.9f, 0.4f}, Color::White());
    auto* renderer = hand->AddComponent<platform::MeshRenderer>();
    auto material = platform::Material::Create("GuideHand");
    material->SetColor(Color::White());
    renderer->SetMaterial(material);
    hand->SetActive(false);
    tutorial.guideHandGameObject = hand;
}

SupportFlyers BuildSupportFlyers(GridManager& grid) {
    SupportFlyers out;
    GameObject* root = &grid.gameObject();

    GameObject* plane =
        Shape("AidPlane", root, platform::PrimitiveShape::Box, {2.4f, 0.4f, 1.6f}, {0.85f, 0.85f, 0.9f, 1});
    // Switched off before the components go on, so the path, the duration and the label are all
    // set by the time the plane is first shown.
    plane->SetActive(false);
    Shape("Wing", plane, platform::PrimitiveShape::Box, {0.5f, 0.15f, 3.2f}, {0.6f, 0.65f, 0.75f, 1});
    // Sized to take in the wing as well as the body: 3.4 deep against the wing's 3.2, and 3 long
    // against the body's 2.4.
    TapBox(*plane, AidPlane::kLayer, {3, 1.2f, 3.4f});
    out.plane = plane->AddComponent<AidPlane>();
    SetFlight(*out.plane, kPlanePath, kPlaneSeconds);
    GameObject* label = GameObject::Create("txt_Valuecoin", plane);
    label->transform().SetLocalPosition({0, 1, 0});
    label->AddComponent<platform::RectTransform>()->sizeDelta = {200, 60};
    auto* text = label->AddComponent<platform::Text>();
    text->fontSize = 40;
    text->color = {1, 0.85f, 0.2f, 1};
    plane->AddComponent<RewardHelpXWing>()->txt_Valuecoin = text;

    GameObject* robot = Shape("FlyGunDam", root, platform::PrimitiveShape::Capsule, {1.2f, 1.8f, 1.2f},
                              {0.3f, 0.45f, 0.9f, 1});
    robot->SetActive(false);
    // Leaves 0.3 on each side of the 1.2 x 1.8 x 1.2 body, as (1.8 - 1.2) / 2 = 0.3.
    TapBox(*robot, FlyGunDam::kLayer, {1.8f, 2.4f, 1.8f});
    out.robot = robot->AddComponent<FlyGunDam>();
    SetFlight(*out.robot, kRobotPath, kRobotSeconds);
    GameObject* sword = Shape("Sword", robot, platform::PrimitiveShape::Box, {0.15f, 1.4f, 0.15f},
                              {0.8f, 0.8f, 0.85f, 1}, {0.8f, 0, 0});
    GameObject* gun = Shape("Gun", robot, platform::PrimitiveShape::Cylinder, {0.25f, 0.25f, 1.2f},
                            {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0, 0.3f});
    // Sword and gun sit on the same side of the body, so the robot starts with only the sword
    // showing.
    gun->SetActive(false);
    out.robot->Sword = sword;
    out.robot->Gun = gun;
    GameObject* bubble =
        Shape("Buble", robot, platform::PrimitiveShape::Sphere, {1.4f, 1, 0.2f}, Color::White(), {0, 2, 0});
    // Hidden twice over, by zero scale and by being inactive: activating the bubble shows nothing
    // until its scale is raised too.
    bubble->transform().SetLocalScale({0, 0, 0});
    bubble->SetActive(false);
    bubble->AddComponent<Buble>();
    out.robot->Popup_Buble = bubble;
    return out;
}

}  // namespace content
