#pragma once
// Clock of the current World. Game time is real time times the time scale (0 freezes it);
// unscaled time keeps running (ads and real-time waits count it).
#include <cstdint>

namespace platform {

class Time {
  public:
    static double time();          // game seconds since the world started
    static double unscaledTime();  // real seconds since the world started
    static float deltaTime();      // game seconds of this frame (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime();
    static float fixedDeltaTime();  // World::kFixedStep
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static double timeSinceLevelLoad();
    static double realtimeSinceStartup() { return unscaledTime(); }
};

class Application {
  public:
    // -1 means as fast as the front end likes; the window client paces itself by it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isPlaying();
    // Asks the front end to end the program after the current frame.
    static void Quit();
    static bool quitRequested();
};

}  // namespace platform
