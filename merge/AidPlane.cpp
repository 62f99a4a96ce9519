/*
 * A tap opens the extra-coin screen and hides the plane, which goes even when no UiManager is
 * there.
 */
#include "merge/AidPlane.h"

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"
#include "screens/UiManager.h"

void AidPlane::Awake() {
    SharedInstance::Register(instance, this);
}

void AidPlane::_Onclick_Aid() {
    if (VariableSystem::Index_Lose() > 2) return;
    if (UiManager* ui = UiManager::instance.Get()) ui->Open_ExtraCoin();
    gameObject().SetActive(false);
}
