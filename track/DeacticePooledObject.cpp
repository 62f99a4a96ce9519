/*
 * Starts a delayed switch-off of its own object each time it is enabled.
 */
#include "track/DeacticePooledObject.h"

void DeacticePooledObject::OnEnable() {
    StartCoroutine(SwitchOffLater());
}

platform::Coroutine DeacticePooledObject::SwitchOffLater() {
    co_await platform::WaitForSeconds{delayTime};
    gameObject().SetActive(false);
}
