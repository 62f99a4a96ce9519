/*
 * Static access to the clock and run settings of the current World. Nothing is stored here: apart
 * from isPlaying, the methods fetch World::Current() on each call, so they follow whichever World
 * is current.
 */
#include "platform/engine/Time.h"

#include "platform/engine/World.h"

namespace platform {

double Time::time() {
    return World::Current().time();
}
double Time::unscaledTime() {
    return World::Current().unscaledTime();
}
float Time::deltaTime() {
    return World::Current().deltaTime();
}
float Time::unscaledDeltaTime() {
    return World::Current().unscaledDeltaTime();
}
float Time::fixedDeltaTime() {
    return World::Current().fixedDeltaTime();
}
float Time::timeScale() {
    return World::Current().timeScale();
}
void Time::SetTimeScale(float scale) {
    World::Current().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    return World::Current().frameCount();
}
double Time::timeSinceLevelLoad() {
    return World::Current().timeSinceLevelLoad();
}

int Application::targetFrameRate() {
    return World::Current().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    World::Current().targetFrameRate = fps;
}
// Only asks whether a World is current, without fetching it.
bool Application::isPlaying() {
    return World::HasCurrent();
}
// Raises a flag and returns; the caller's code goes on running.
void Application::Quit() {
    World::Current().quitRequested = true;
}
bool Application::quitRequested() {
    return World::Current().quitRequested;
}

}  // namespace platform
