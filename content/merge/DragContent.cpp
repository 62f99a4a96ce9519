#include "content/merge/DragContent.h"

#include "merge/Class_Character.h"
#include "merge/Drag.h"
#include "merge/GridManager.h"
#include "platform/physics/Collider.h"

namespace content {

namespace {
// In the grid's own space: wide and deep enough for both grids and the aisle between them.
constexpr platform::Vec3 kPlaneCentre{0, -0.1f, 9};
constexpr platform::Vec3 kPlaneSize{24, 0.02f, 40};
}  // namespace

platform::GameObject* BuildDragPlane(GridManager& grid) {
    platform::GameObject* plane = platform::GameObject::Create("HitPlane", &grid.gameObject());
    plane->SetTag("HitPlane");
    plane->transform().SetLocalPosition(kPlaneCentre);
    plane->AddComponent<platform::BoxCollider>()->size = kPlaneSize;
    return plane;
}

Drag* AddUnitDrag(platform::GameObject& unit) {
    auto* drag = unit.AddComponent<Drag>();
    drag->SetEnabled(false);
    if (auto* body = unit.GetComponent<Class_Character>()) body->dragScript = drag;
    return drag;
}

}  // namespace content
