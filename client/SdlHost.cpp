/*
 * Runs the frames of the game against an SDL window: Poll turns events into pointer input and host
 * flags, FrameTime gives the step, WantsFrameView decides whether a picture is worth drawing, and
 * Present draws, captures and then sleeps. The calls share state across a frame: WantsFrameView
 * leaves its answer in wanted_, which Present obeys, and the start time taken in Poll is the base
 * for some of Present's sleeps. Quitting can begin with a window event or with the last
 * screenshot, and is passed on to the world.
 */
#include "client/SdlHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "client/audio/SdlAudio.h"
#include "client/gl/GlBuffer.h"
#include "client/render/SceneGather.h"
#include "client/render/ScreenShapes.h"
#include "client/render/Screenshot.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Debug.h"
#include "platform/render/FrameView.h"
#include "screens/Vibrationsoft.h"

namespace client {
namespace {

// Converts to the clock's whole ticks and cuts off the rest: 1/60 s becomes 16666666 where a tick
// is a nanosecond.
SdlHost::Clock::duration Seconds(double s) {
    return std::chrono::duration_cast<SdlHost::Clock::duration>(std::chrono::duration<double>(s));
}

}  // namespace

SdlHost::SdlHost(SdlWindow& window, std::shared_ptr<SdlAudio> audio, HostPacing pacing)
    : window_(window), audio_(std::move(audio)), pacing_(pacing) {
    // The callback keeps this, so the host must stay at its address for as long as pointer_ may
    // call it.
    pointer_.takesPress = [this](platform::Vec2 at) { return notice_.TakePress(at); };
}

bool SdlHost::Init(std::string& error) {
    if (!world3d_.Init(error) || !rects_.Init(error)) return false;
    ui_ = MakeUiLayer();
    // The widget renderer is optional: a failure here is printed, the error is cleared because
    // Init still succeeds, and Draw falls back to rects_.
    if (ui_ && !ui_->Init(error)) {
        std::fprintf(stderr, "quarrytide: widget renderer: %s; widgets drawn as boxes\n", error.c_str());
        error.clear();
        ui_.reset();
    }
    if (ui_) {
        ui_->SetNotice(&notice_);
        ui_->SetShapePass(ScreenShapePass(world3d_));
    }
    return true;
}

void SdlHost::ShowNotice(const std::string& title, const std::string& message) {
    notice_.Show(title, message);
}

std::shared_ptr<platform::AudioBackend> SdlHost::Audio() {
    // A device that did not open counts as no backend at all.
    if (audio_ && audio_->ok()) return audio_;
    return nullptr;
}

void SdlHost::SetPhase(ShotMoment::Kind phase, double gameTime) {
    // Reporting the same phase again keeps its first start time, so a shot's delay counts from
    // when the phase began.
    if (phase == phase_) return;
    phase_ = phase;
    phaseStart_ = gameTime;
}

// Looks at the next shot in the list alone, so a shot with a late moment holds back those after
// it. Kind::Seconds counts from game time zero; the other kinds need the current phase to match
// and count from its start: in a phase begun at 12 s, a shot with 1.5 seconds is due from 13.5 s.
const Screenshot* SdlHost::DueShot(double gameTime) const {
    if (nextShot_ >= shots_.size()) return nullptr;
    const Screenshot& s = shots_[nextShot_];
    if (s.at.kind == ShotMoment::Kind::Seconds) return gameTime >= s.at.seconds ? &s : nullptr;
    return phase_ == s.at.kind && gameTime - phaseStart_ >= s.at.seconds ? &s : nullptr;
}

void SdlHost::HandleWindowEvent(int event, platform::InputSystem& input, platform::HostEvents& events) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // One pause can bring both events; the flag lets only the first act.
            if (paused_) break;
            paused_ = true;
            // The release of a held press may not arrive while the window is away, so the press is
            // ended here.
            pointer_.Cancel(input);
            events.paused = true;
            if (audio_) audio_->SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // EXPOSED also comes when a visible window needs repainting, so these events count
            // only after a pause; otherwise the clocks would be reset in mid-play.
            if (!paused_) break;
            paused_ = false;
            events.paused = false;
            if (audio_) audio_->SetPaused(false);
            // The time spent minimised is not game time.
            lastFrame_ = Clock::now();
            // Without this the catch-up pacing would take the pause for lag and skip pictures to
            // make it up.
            due_ = lastFrame_;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_.Cancel(input);
            events.focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.focused = true;
            break;
        default:
            break;
    }
}

void SdlHost::Poll(platform::InputSystem& input, platform::HostEvents& events) {
    frameStart_ = Clock::now();
    // A pause reported in the last frame holds the game here until the window is back.
    const bool wasPaused = paused_;
    SDL_Event e;
    // Blocks, for up to 100 ms at a time, only when the pause was known before this Poll, so the
    // frame in which the pause begins still returns and reports it.
    auto next = [&] {
        if (paused_ && wasPaused && !quit_) return SDL_WaitEventTimeout(&e, 100) == 1;
        return SDL_PollEvent(&e) == 1;
    };
    for (;;) {
        if (!next()) {
            // A timeout while still paused waits again. The loop ends on a quit from either side,
            // or once the window is back and the queue is empty.
            if (paused_ && wasPaused && !quit_ && !(world_ && world_->quitRequested)) continue;
            break;
        }
        // Read afresh for each event, since a fullscreen toggle or resize earlier in this loop can
        // change it.
        const Letterbox box = window_.pointerBox();
        // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide becomes
        // 640. Mouse positions are already in window units.
        const auto touchPoint = [&] {
            return platform::Vec2{e.tfinger.x * static_cast<float>(box.windowWidth),
                                  e.tfinger.y * static_cast<float>(box.windowHeight)};
        };
        const auto mousePoint = [](int x, int y) {
            return platform::Vec2{static_cast<float>(x), static_cast<float>(y)};
        };
        using Source = PointerInput::Source;
        // Gates the touch events below as well as the mouse.
        const bool mouse = pacing_.playerInput;
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                HandleWindowEvent(e.window.event, input, events);
                break;
            case SDL_KEYDOWN: {
                const auto key = e.key.keysym.sym;
                const bool altEnter = key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
                if (key == SDLK_F11 || altEnter) window_.ToggleFullscreen();
                if (key == SDLK_ESCAPE && window_.fullscreen()) window_.ToggleFullscreen();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // SDL can repeat a touch as a mouse event with this id; the finger cases handle
                // the touch itself, so taking both would press twice.
                if (mouse && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer_.Press(Source::Mouse, 0, mousePoint(e.button.x, e.button.y), box, input);
                break;
            case SDL_MOUSEBUTTONUP:
                if (mouse && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    pointer_.Release(Source::Mouse, 0, mousePoint(e.button.x, e.button.y), box, input);
                break;
            case SDL_MOUSEMOTION:
                if (mouse && e.motion.which != SDL_TOUCH_MOUSEID)
                    pointer_.Move(Source::Mouse, 0, mousePoint(e.motion.x, e.motion.y), box, input);
                break;
            case SDL_FINGERDOWN:
                if (mouse) pointer_.Press(Source::Touch, e.tfinger.fingerId, touchPoint(), box, input);
                break;
            case SDL_FINGERMOTION:
                if (mouse) pointer_.Move(Source::Touch, e.tfinger.fingerId, touchPoint(), box, input);
                break;
            case SDL_FINGERUP:
                if (mouse) pointer_.Release(Source::Touch, e.tfinger.fingerId, touchPoint(), box, input);
                break;
            default:
                break;
        }
    }
    // Present can also set quit_ after the last shot, so the flag is tested on each Poll and not
    // just when SDL_QUIT arrives.
    if (quit_) {
        events.quit = true;
        // The bot watches the world's quit flag between its frames.
        if (world_) world_->quitRequested = true;
    }
    if (onEvents && (events.paused || events.focused)) onEvents(events);
    LogHaptics();
}

double SdlHost::FrameTime() {
    const auto now = Clock::now();
    const double real = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    // The notice runs on wall time even when the game runs on fixed steps, so fast stepping does
    // not shorten it. A frame of 0.25 s counts as 0.1 s.
    notice_.Advance(std::min(real, kLongestFrame));
    if (pacing_.fixedStep) return kFixedStep;
    return std::clamp(real, 0.0, kLongestFrame);
}

bool SdlHost::WantsFrameView() const {
    const auto now = Clock::now();
    // A shot that falls due within the next step must be drawn whatever the pacing says;
    // lastGameTime_ is the time of the last Present, hence the added step.
    if (DueShot(lastGameTime_ + kFixedStep)) return wanted_ = true;
    if (pacing_.catchUp && pacing_.fixedStep && pacing_.realTime) {
        // Behind the wall clock by more than a step: step on without a picture to catch up,
        // but show one at least ten times a second.
        const bool behind = due_ != Clock::time_point{} && now - due_ > Seconds(kFixedStep);
        const int rate = world_ ? world_->targetFrameRate : 0;
        // Rates from 60 up need no thinning, as the steps come 60 to the second. The 0.75 leaves
        // room for uneven steps: at 30 the limit is 25 ms, so one step after the last picture
        // (16.7 ms) is too soon and two (33.3 ms) are enough.
        const bool tooSoon = rate > 0 && rate < 60 && now - lastShown_ < Seconds(0.75 / rate);
        return wanted_ = (!behind && !tooSoon) || now - lastShown_ >= std::chrono::milliseconds(100);
    }
    wanted_ = pacing_.everyFrame || now - lastShown_ >= std::chrono::milliseconds(33);
    return wanted_;
}

void SdlHost::LogHaptics() {
    const Vibrationsoft* v = Vibrationsoft::instance.Get();
    if (!v) return;
    // The counters are running totals, so only the rise is logged: from 3 to 5 gives 2 pulses.
    const int total = v->lightImpacts + v->softVibrations;
    // A desktop has no vibration motor: each haptic call becomes a line in the debug log.
    if (total > hapticsSeen_)
        platform::Debug::Log("Haptics: " + std::to_string(total - hapticsSeen_) + " pulse(s)");
    // Stored even when the total has dropped, so counters that start again are followed from their
    // new value.
    hapticsSeen_ = total;
}

void SdlHost::Draw(const platform::FrameView& view) {
    // Cleared before anything draws, because Show adds this picture's draw calls to the running
    // sum.
    FrameStats().Reset();
    BuildSceneFrame(view, world_, frame_);
    glViewport(0, 0, window_.drawableWidth(), window_.drawableHeight());
    // glClear obeys the scissor test, so a scissor left on would keep old pixels outside its
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Viewport vp = window_.viewport();
    // The widget renderer writes the world-space texts; their boxes are only the stand-in.
    if (ui_) frame_.labels.clear();
    world3d_.Draw(frame_, vp);
    if (ui_)
        ui_->Draw(frame_, vp);
    else
        rects_.Draw(frame_.widgets, vp);
    glDisable(GL_SCISSOR_TEST);
}

std::vector<unsigned char> SdlHost::Capture() const {
    return ReadPixelsTopDown(window_.drawableWidth(), window_.drawableHeight());
}

void SdlHost::Show() {
    window_.Swap();
    // Taken after the swap, which may wait for the display, so the intervals in WantsFrameView
    // count from the end of that wait.
    lastShown_ = Clock::now();
    ++presented_;
    drawCalls_ += FrameStats().drawCalls;
}

void SdlHost::Present(const platform::FrameView& view) {
    // Kept up for undrawn frames too, since WantsFrameView looks ahead from it.
    lastGameTime_ = world_ ? world_->time() : view.time;
    if (wanted_) {
        const Screenshot* shot = DueShot(view.time);
        Draw(view);
        // The picture must be read before Show: after a swap the content of the back buffer is
        // undefined.
        if (shot) {
            std::string error;
            if (SaveScreenshot(shot->file, window_.drawableWidth(), window_.drawableHeight(), error)) {
                std::printf("screenshot %s at %.1f s\n", shot->file.c_str(), view.time);
                std::fflush(stdout);
            } else {
                std::fprintf(stderr, "quarrytide: %s\n", error.c_str());
                failed_ = true;
            }
            // A failed save moves on as well, so one bad path does not hold up the remaining
            // shots; failed_ remembers it.
            if (++nextShot_ >= shots_.size()) quit_ = true;
        }
        Show();
    }
    if (pacing_.fixedStep && pacing_.realTime && pacing_.catchUp) {
        const auto now = Clock::now();
        // due_ starts at the present and moves on by one step per frame, drawn or not. When it is
        // ahead of now the thread sleeps up to it; when it is behind there is no wait, and
        // WantsFrameView skips pictures. After a stall of 0.5 s it is pulled up to 0.1 s behind,
        // so about six steps are made up and the rest is lost.
        due_ = due_ == Clock::time_point{} ? now : due_ + Seconds(kFixedStep);
        if (now - due_ > Seconds(kLongestFrame))
            due_ = now - Seconds(kLongestFrame);  // a stall is dropped, not played fast
        else if (due_ > now)
            std::this_thread::sleep_until(due_);
    } else if (pacing_.fixedStep && pacing_.realTime) {
        // The bot in real time: a frame lasts at least its step from the poll on.
        std::this_thread::sleep_until(frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(kFixedStep)));
    } else if (!pacing_.fixedStep && world_ && world_->targetFrameRate > 0) {
        // The game's target frame rate (the low graphics setting asks for 30), also where the
        // display does not wait for its refresh.
        std::this_thread::sleep_until(frameStart_ +
                                      std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(1.0 / world_->targetFrameRate)));
    }
    // The last shot may have set quit_ in this very call, and the world hears of it without
    // waiting for the next Poll.
    if (quit_ && world_) world_->quitRequested = true;
}

}  // namespace client
