/*
 * Connects the SDL window with the game world on each frame. Poll turns window events into pointer
 * input, pause and focus changes for the world; Draw gathers the world into a SceneFrame and
 * renders it to the back buffer; Show swaps it in and adds up the figures. Capture belongs between
 * Draw and Show. The quit and pause flags are set by event handling, and the pause flag decides
 * whether Poll returns at once or waits.
 */
#include "client/FrameHost.h"

#include <SDL2/SDL.h>

#include "app/GameSession.h"
#include "client/audio/SdlAudio.h"
#include "client/gl/GlBuffer.h"
#include "client/render/SceneGather.h"
#include "client/render/Screenshot.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "screens/Vibrationsoft.h"

namespace client {

FrameHost::FrameHost(SdlWindow& window, SdlAudio* audio, bool playerInput)
    : window_(window), audio_(audio), playerInput_(playerInput) {}

// The world and box renderers are required, but the widget layer is not: if it fails, its error is
// cleared and the pointer reset, which makes Draw fall back to boxes.
bool FrameHost::Init(std::string& error) {
    if (!world3d_.Init(error) || !rects_.Init(error)) return false;
    ui_ = MakeUiLayer();
    if (ui_ && !ui_->Init(error)) {
        std::fprintf(stderr, "quarrytide: widget renderer: %s; widgets drawn as boxes\n", error.c_str());
        error.clear();
        ui_.reset();
    }
    return true;
}

// Acts only on a change, because restoring a window can bring several events in a row (shown,
// exposed, restored) and the world should hear of one resume. A press in progress is cancelled,
// since its release may never arrive.
void FrameHost::SetPaused(platform::World& world, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    pointer_.Cancel(world.input());
    world.SetApplicationPause(paused);
    if (audio_) audio_->SetPaused(paused);
}

void FrameHost::HandleWindowEvent(platform::World& world, int event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetPaused(world, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            SetPaused(world, false);
            break;
        // Losing focus does not pause: the window may still be visible, so the world is told and
        // the held pointer dropped, but frames go on.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_.Cancel(world.input());
            world.SetApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetApplicationFocus(true);
            break;
        default:
            break;
    }
}

void FrameHost::Poll(platform::World& world) {
    platform::InputSystem& input = world.input();
    SDL_Event e;
    // While paused this sleeps up to 100 ms for an event instead of spinning; otherwise it only
    // drains what is queued.
    auto next = [&] { return paused_ && !quit_ ? SDL_WaitEventTimeout(&e, 100) == 1 : SDL_PollEvent(&e) == 1; };
    for (;;) {
        if (!next()) {
            // A timeout during the pause starts another wait, so Poll returns only on resume, quit
            // or a stop request, the last noticed within about 100 ms.
            if (paused_ && !quit_ && !app::GameSession::StopRequested()) continue;
            break;
        }
        // Read anew for each event, since an earlier one in the same batch may have resized the
        // window or switched full screen.
        const Letterbox box = window_.pointerBox();
        // SDL gives finger positions as fractions of the window: 0.5 across a window 450 wide
        // becomes 225, the same units as the mouse.
        const auto windowPoint = [&](float nx, float ny) {
            return platform::Vec2{nx * static_cast<float>(box.windowWidth), ny * static_cast<float>(box.windowHeight)};
        };
        using Source = PointerInput::Source;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(world, e.window.event);
                break;
            case SDL_KEYDOWN: {
                const auto key = e.key.keysym.sym;
                const bool altEnter = key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
                if (key == SDLK_F11 || altEnter) window_.ToggleFullscreen();
                if (key == SDLK_ESCAPE && window_.fullscreen()) window_.ToggleFullscreen();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also sends touches as mouse events with this id; without the check one tap
                // would press twice.
                if (!playerInput_ || e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    pointer_.Press(Source::Mouse, 0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                   box, input);
                else
                    pointer_.Release(Source::Mouse, 0,
                                     {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, box, input);
                break;
            case SDL_MOUSEMOTION:
                if (!playerInput_ || e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer_.Move(Source::Mouse, 0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, box,
                              input);
                break;
            case SDL_FINGERDOWN:
                if (playerInput_) pointer_.Press(Source::Touch, e.tfinger.fingerId, windowPoint(e.tfinger.x, e.tfinger.y), box, input);
                break;
            case SDL_FINGERMOTION:
                if (playerInput_) pointer_.Move(Source::Touch, e.tfinger.fingerId, windowPoint(e.tfinger.x, e.tfinger.y), box, input);
                break;
            case SDL_FINGERUP:
                if (playerInput_) pointer_.Release(Source::Touch, e.tfinger.fingerId, windowPoint(e.tfinger.x, e.tfinger.y), box, input);
                break;
            default:
                break;
        }
    }
    LogHaptics();
}

void FrameHost::LogHaptics() {
    const Vibrationsoft* v = Vibrationsoft::instance.Get();
    if (!v) return;
    // The counters are running totals, so only the difference is logged: 3 seen and 5 now gives 2
    // pulses.
    const int total = v->lightImpacts + v->softVibrations;
    // A desktop has no vibration motor: each haptic call becomes a log line.
    if (total > hapticsSeen_) platform::Debug::Log("Haptics: " + std::to_string(total - hapticsSeen_) + " pulse(s)");
    hapticsSeen_ = total;
}

void FrameHost::Draw(platform::World& world) {
    // Reset before drawing, so the count Show adds afterwards covers this frame alone.
    FrameStats().Reset();
    GatherScene(world, frame_);
    glViewport(0, 0, window_.drawableWidth(), window_.drawableHeight());
    // glClear obeys the scissor box, so it is switched off to blacken the whole drawable,
    // including any bars outside the viewport.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Viewport vp = window_.viewport();
    world3d_.Draw(frame_, vp);
    if (ui_)
        ui_->Draw(frame_, vp);
    else
        rects_.Draw(frame_.widgets, vp);
    glDisable(GL_SCISSOR_TEST);
}

std::vector<unsigned char> FrameHost::Capture() const {
    return ReadPixelsTopDown(window_.drawableWidth(), window_.drawableHeight());
}

void FrameHost::Show() {
    window_.Swap();
    ++presented_;
    drawCalls_ += FrameStats().drawCalls;
}

bool FrameHost::Present(platform::World& world, const std::string& screenshot, std::string& error) {
    Draw(world);
    bool ok = true;
    // Saved before the swap, because the back buffer's content is undefined after it. A failed
    // save still shows the frame and is reported through the result.
    if (!screenshot.empty()) ok = SaveScreenshot(screenshot, window_.drawableWidth(), window_.drawableHeight(), error);
    Show();
    return ok;
}

}  // namespace client
