#pragma once
// Dresses a floor tile or platform in the materials of the current background, at start and after
// every round restart (the restart picks the background before it raises the event).
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

class Platform : public platform::Component {
  public:
    std::vector<platform::Ref<platform::MeshRenderer>> sidePlatform;
    std::vector<platform::Ref<platform::MeshRenderer>> topPlatform;
    platform::MaterialPtr sideDefaultMaterial, topDefaultMaterial;
    platform::MaterialPtr sideGalaxyMaterial, topGalaxyMaterial;
    platform::MaterialPtr sideLavaMaterial, topLavaMaterial;
    platform::MaterialPtr sideRainbowMaterial, topRainbowMaterial;

    void Start() override { ChangeMaterialPlatform(); }
    void OnEnable() override;
    void OnDisable() override;

    void ChangeMaterialPlatform();

  private:
    uint64_t restartSubscription_ = 0;
};
