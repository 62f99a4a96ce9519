// Minimal: the owning area completes this.
#include "screens/Vibrationsoft.h"

#include "core/VariableSystem.h"

void Vibrationsoft::CallbackVibration() {
    if (VariableSystem::isVibration()) ++lightImpacts;
}

void Vibrationsoft::CallbackVibration(float timeDelay) {
    StartCoroutine(LogVibrated(timeDelay));
}

void Vibrationsoft::CallbackVibrationSoft() {
    if (VariableSystem::isVibration()) ++softVibrations;
}

platform::Coroutine Vibrationsoft::LogVibrated(float timeDelay) {
    co_await platform::WaitForSeconds{timeDelay};
    platform::Debug::Log("Vibrated");
}
