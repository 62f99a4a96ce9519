/*
 * Matches the flyer's look to index_random_help on Popup_HomeStartMerge, and on a tap asks
 * GridManager for room before UiManager opens the offer.
 */
#include "merge/FlyGunDam.h"

#include "core/SharedInstance.h"
#include "merge/GridManager.h"
#include "screens/Popup_HomeStartMerge.h"
#include "screens/UiManager.h"

void FlyGunDam::Awake() {
    SharedInstance::Register(instance, this);
}

void FlyGunDam::Shown() {
    const Popup_HomeStartMerge* screen = Popup_HomeStartMerge::instance.Get();
    if (!screen) return;
    auto show = [](const platform::Ref<platform::GameObject>& look, bool on) {
        if (platform::GameObject* go = look.Get()) go->SetActive(on);
    };
    // 1 shows the sword and 2 or more the gun; a lower value touches neither object, so the look
    // stays as it was.
    if (screen->index_random_help == 1) {
        show(Sword, true);
        show(Gun, false);
    } else if (screen->index_random_help >= 2) {
        show(Gun, true);
        show(Sword, false);
    }
}

void FlyGunDam::_Onclick_Aid() {
    const GridManager* grid = GridManager::instance.Get();
    // A missing grid is treated like a full one.
    if (!grid || grid->IsFullPos()) {
        // No room for a unit: say so and keep flying.
        if (platform::GameObject* bubble = Popup_Buble.Get()) bubble->SetActive(true);
        return;
    }
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_Reinforcements();
    gameObject().SetActive(false);
}
