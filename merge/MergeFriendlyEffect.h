#pragma once
// The merge hint over a player tile: a ring of cylinders and circles with a particle burst, sized
// by the level of the unit on the tile and coloured by its class.
#include "platform/engine/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

class GridFriendly;

class MergeFriendlyEffect : public platform::Component {
  public:
    platform::Ref<GridFriendly> gridFriendly;

    float smallLevelScale = 0.7f;
    float BigLevelScale = 1.0f;

    platform::Ref<platform::Renderer> CYLINDER01, CYLINDER02;
    platform::Ref<platform::Renderer> CIRCLE01, CIRCLE02, CIRCLE03;
    platform::Ref<platform::ParticleSystem> PARTICLE;

    platform::MaterialPtr cylinderMaterialMelee, circleMaterialMelee;
    platform::MaterialPtr cylinderMaterialRanged, circleMaterialRanged;
    platform::Color StartColor1Melee = platform::Color::White();
    platform::Color StartColor2Melee = platform::Color::White();
    platform::Color StartColor1Ranged = platform::Color::White();
    platform::Color StartColor2Ranged = platform::Color::White();

    void OnEnable() override;

    // The uniform scale of the hint for a unit of `level`.
    float ScaleForLevel(int level) const {
        return smallLevelScale + (BigLevelScale - smallLevelScale) / 10.0f * static_cast<float>(level);
    }
};
