/*
 * Dresses the merge hint each time it is enabled, reading the unit on its tile. An empty tile
 * leaves the previous look in place.
 */
#include "merge/MergeFriendlyEffect.h"

#include "merge/Class_Character.h"
#include "merge/GridFriendly.h"

using Quarrytide::Character::Class_Character;

void MergeFriendlyEffect::OnEnable() {
    GridFriendly* tile = gridFriendly.Get();
    if (!tile || tile->IsEmpty()) return;
    auto* unit = tile->currentCharacter->GetComponent<Class_Character>();
    if (!unit) return;

    // Sized in world units: the tile's own scale must not shrink or grow the hint.
    platform::Transform& t = transform();
    platform::Transform* parent = t.parent();
    int sibling = t.GetSiblingIndex();
    // Without a parent, local scale equals world scale. Reattaching with the world pose kept then
    // converts it, and the saved index restores the place among siblings. At the default scales,
    // level 5 gives 0.7 + 0.03 * 5 = 0.85.
    t.SetParent(nullptr, true);
    float s = ScaleForLevel(unit->Level);
    t.SetLocalScale({s, s, s});
    t.SetParent(parent, true);
    t.SetSiblingIndex(sibling);

    // Any class other than melee gets the ranged look.
    bool melee = unit->myClass == MyClass::Melee;
    const platform::MaterialPtr& cylinder = melee ? cylinderMaterialMelee : cylinderMaterialRanged;
    const platform::MaterialPtr& circle = melee ? circleMaterialMelee : circleMaterialRanged;
    for (auto* r : {CYLINDER01.Get(), CYLINDER02.Get()})
        if (r && cylinder) r->SetSharedMaterial(cylinder);
    for (auto* r : {CIRCLE01.Get(), CIRCLE02.Get(), CIRCLE03.Get()})
        if (r && circle) r->SetSharedMaterial(circle);
    if (auto* particle = PARTICLE.Get()) {
        particle->startColorMin = melee ? StartColor1Melee : StartColor1Ranged;
        particle->startColorMax = melee ? StartColor2Melee : StartColor2Ranged;
    }
}
