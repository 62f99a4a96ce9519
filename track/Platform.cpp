/*
 * Picks one side and top material pair from the current background and puts it on the listed
 * renderers; the restart subscription is held only while the component is enabled.
 */
#include "track/Platform.h"

#include <utility>

#include "core/EventManager.h"
#include "track/EnviromentManager.h"

void Platform::OnEnable() {
    restartSubscription_ = EventManager::OnRestartRound.Subscribe([this] { ChangeMaterialPlatform(); });
}

void Platform::OnDisable() {
    // Zeroing the stored id as it is handed over keeps a later disable from reusing a stale one.
    EventManager::OnRestartRound.Unsubscribe(std::exchange(restartSubscription_, 0));
}

void Platform::ChangeMaterialPlatform() {
    // Without an environment manager the default look applies.
    BackGround kind =
        EnviromentManager::instance ? EnviromentManager::instance->backGround : BackGround::Default;
    // Rain has no floor of its own and keeps the default look.
    std::pair<platform::MaterialPtr, platform::MaterialPtr> look{sideDefaultMaterial, topDefaultMaterial};
    switch (kind) {
        case BackGround::Galaxy:
            look = {sideGalaxyMaterial, topGalaxyMaterial};
            break;
        case BackGround::Rainbow:
            look = {sideRainbowMaterial, topRainbowMaterial};
            break;
        case BackGround::Lava:
            look = {sideLavaMaterial, topLavaMaterial};
            break;
        case BackGround::Default:
        case BackGround::Rain:
            break;
    }
    // Empty renderer slots are skipped.
    for (auto& r : sidePlatform)
        if (r) r->SetSharedMaterial(look.first);
    for (auto& r : topPlatform)
        if (r) r->SetSharedMaterial(look.second);
}
