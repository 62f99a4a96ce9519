/*
 * The Callback methods without a delay read the switch on every call and pass on to the Player
 * methods, which raise the counters. The delayed overload starts a coroutine that reads no switch
 * and touches no counter.
 */
#include "screens/Vibrationsoft.h"

#include "core/SharedInstance.h"
#include "core/VariableSystem.h"

void Vibrationsoft::Awake() {
    SharedInstance::Register(instance, this);
}

void Vibrationsoft::CallbackVibration() {
    if (VariableSystem::isVibration()) PlayerVibration();
}

void Vibrationsoft::CallbackVibration(float timeDelay) {
    StartCoroutine(LogVibrated(timeDelay));
}

void Vibrationsoft::CallbackVibrationSoft() {
    if (VariableSystem::isVibration()) PlayerVibrationSoft();
}

void Vibrationsoft::PlayerVibration() {
    ++lightImpacts;
}

void Vibrationsoft::PlayerVibrationSoft() {
    ++softVibrations;
}

platform::Coroutine Vibrationsoft::LogVibrated(float timeDelay) {
    co_await platform::WaitForSeconds{timeDelay};
    platform::Debug::Log("Vibrated");
}
