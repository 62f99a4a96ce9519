/*
 * Moves its object forward by moveSpeed units per second, and holds still while isTaptostart or
 * isUI is set.
 */
#include "runner/PlayerMoveForward.h"

#include "screens/Popup_HomeLevel.h"
#include "screens/UiManager.h"

using namespace platform;

void PlayerMoveForward::Update() {
    if (Popup_HomeLevel::instance && Popup_HomeLevel::instance->isTaptostart) return;
    if (UiManager::instance && UiManager::instance->isUI) return;
    transform().Translate(transform().forward() * (moveSpeed * Time::deltaTime()));
}

void PlayerMoveForward::ResetSpeed() {
    moveSpeed = defaultMoveSpeed;
}

void PlayerMoveForward::SpeedUp() {
    // Based on the default, so a repeated call stays at 20 and does not double again.
    moveSpeed = 2 * defaultMoveSpeed;
}
