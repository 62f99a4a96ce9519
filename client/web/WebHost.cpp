/*
 * Connects the game to a browser page: it owns the WebGL context, turns page events into game
 * input and draws the frames. The event handlers queue pointer, pause and focus changes, and Poll
 * applies them in one place at the start of a frame; Present then draws and updates the timing
 * figures. Sound is the exception, as the handlers unlock it directly, browsers granting it only
 * within a user's gesture. Input works in CSS pixels and drawing in device pixels, so a letterbox
 * is fitted for each. Init must succeed before the rest is used.
 */
#include "client/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "client/gl/GlBuffer.h"
#include "client/render/SceneGather.h"
#include "client/render/ScreenShapes.h"
#include "client/web/FetchHttpClient.h"
#include "client/web/WebAudio.h"
#include "client/window/Letterbox.h"
#include "platform/engine/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/FrameView.h"

namespace client {
namespace {

using Kind = WebHost::PointerEvent::Kind;
using Source = PointerInput::Source;

// Where the canvas sits in the page, for mouse events heard on the whole window (a drag may leave
// the canvas and must still end).
// clang-format off
EM_JS(void, qt_canvas_origin, (const char* selector, double* out), {
    const c = document.querySelector(UTF8ToString(selector));
    const r = c ? c.getBoundingClientRect() : { left : 0, top : 0 };
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
});
// clang-format on

platform::Vec2 FromWindow(const char* canvas, const EmscriptenMouseEvent* e) {
    // The origin is asked for on each event, since scrolling or a new layout moves the canvas. A
    // click at 500 with the canvas starting at 140 gives x = 360.
    double origin[2] = {0, 0};
    qt_canvas_origin(canvas, origin);
    return {static_cast<float>(e->clientX - origin[0]), static_cast<float>(e->clientY - origin[1])};
}

struct Listener {
    WebHost* host;
    std::string canvas;
};

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* l = static_cast<Listener*>(data);
    // Only the left button plays. Moves are let through whatever the field says, because it
    // describes a press or release and means nothing for a move.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const platform::Vec2 p = FromWindow(l->canvas.c_str(), e);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            l->host->UserGesture();
            l->host->Queue({Kind::Press, Source::Mouse, 0, p});
            // True stops the browser's own response to the press. Release and move are heard on
            // the whole window, so they return false and the page keeps its use of them.
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            l->host->Queue({Kind::Release, Source::Mouse, 0, p});
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            l->host->Queue({Kind::Move, Source::Mouse, 0, p});
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* l = static_cast<Listener*>(data);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists the other fingers on the screen too; without this test a resting finger
        // would be pressed or released again when another one changes.
        if (!t.isChanged) continue;
        // Already relative to the canvas, on which these callbacks are registered, so no origin is
        // subtracted as for the mouse.
        const platform::Vec2 p{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                l->host->Queue({Kind::Press, Source::Touch, t.identifier, p});
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                l->host->Queue({Kind::Move, Source::Touch, t.identifier, p});
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                l->host->UserGesture();  // browsers let sound start on a touch's end
                l->host->Queue({Kind::Release, Source::Touch, t.identifier, p});
                break;
            default:
                l->host->Queue({Kind::Cancel, Source::Touch, t.identifier, p});
                break;
        }
    }
    // Handled: no scrolling, no zoom, no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<Listener*>(data)->host->QueuePause(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* data) {
    static_cast<Listener*>(data)->host->QueueFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent*, void* data) {
    static_cast<Listener*>(data)->host->UserGesture();
    return EM_FALSE;
}

}  // namespace

WebHost::WebHost(std::string canvas) : canvas_(std::move(canvas)) {}

WebHost::~WebHost() {
    // The listeners hold a bare pointer to this host, so they have to go before it does.
    emscripten_html5_remove_all_event_listeners();
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool WebHost::Init(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = antialias ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    context_ = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    // Failure comes back as zero or a negative handle. Setting it to 0 keeps the destructor from
    // destroying a context that was not made.
    if (context_ <= 0) {
        error = "this browser cannot give the page a WebGL2 context";
        context_ = 0;
        return false;
    }
    // The renderers' Init calls below need a current context.
    emscripten_webgl_make_context_current(context_);
    Resize();
    if (!world3d_.Init(error) || !rects_.Init(error)) return false;
    ui_ = MakeUiLayer();
    // A failing widget renderer is not fatal: with ui_ empty, Present draws the widgets through
    // rects_. The error is cleared because Init still succeeds.
    if (ui_ && !ui_->Init(error)) {
        emscripten_log(EM_LOG_WARN, "quarrytide: widget renderer: %s; widgets drawn as boxes", error.c_str());
        error.clear();
        ui_.reset();
    }
    if (ui_) ui_->SetShapePass(ScreenShapePass(world3d_));

    // Registered after the steps that can fail, so an Init that returns false leaves no handlers
    // behind.
    auto* l = new Listener{this, canvas_};  // lives as long as the page
    const char* c = l->canvas.c_str();
    emscripten_set_mousedown_callback(c, l, EM_TRUE, OnMouse);
    // Heard on the window, while the press is heard on the canvas, so a drag that ends outside
    // still gets its release.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, l, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, l, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(c, l, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, l, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, l, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, l, EM_TRUE, OnTouch);
    emscripten_set_visibilitychange_callback(l, EM_TRUE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, l, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, l, EM_TRUE, OnFocus);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, l, EM_TRUE, OnKey);

    audio_ = std::make_shared<WebAudio>();
    http_ = std::make_shared<FetchHttpClient>();
    // Starts both clocks here, so that the first FrameTime does not count the time spent loading.
    lastFrame_ = fpsStart_ = emscripten_get_now();
    return true;
}

std::shared_ptr<platform::AudioBackend> WebHost::Audio() {
    return audio_;
}

std::shared_ptr<platform::HttpClient> WebHost::Http() {
    return http_;
}

void WebHost::QueuePause(bool paused) {
    // Only the latest state is kept: a page hidden and shown again between two Polls leads to no
    // pause at all.
    pause_ = paused;
    // Called at once and not from Poll, because a hidden page may get no further frames.
    if (paused && onHidden) onHidden();
}

void WebHost::UserGesture() {
    if (audio_) audio_->Unlock();
}

void WebHost::Resize() {
    // The page keeps the canvas at 9:16 (index.html); its drawing buffer follows its size on screen
    // in device pixels, so the picture stays sharp on a phone.
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth_, &cssHeight_);
    const double ratio = emscripten_get_device_pixel_ratio();
    // 360 x 640 CSS pixels at a ratio of 3 give a buffer of 1080 x 1920. The minimum of 1 covers a
    // canvas that has no size on the page yet.
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    // Setting a canvas's size clears it and makes a new buffer, even for the same numbers, so it
    // is done only on a change.
    if (w != drawWidth_ || h != drawHeight_) {
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        drawWidth_ = w;
        drawHeight_ = h;
    }
}

void WebHost::Poll(platform::InputSystem& input, platform::HostEvents& events) {
    pollAt_ = emscripten_get_now();
    // Comes before the letterbox, which has to fit the canvas as it is now for the queued points
    // to land where the player touched.
    Resize();
    const Letterbox box =
        Letterbox::Fit(static_cast<int>(std::lround(cssWidth_)), static_cast<int>(std::lround(cssHeight_)));
    for (const PointerEvent& e : pending_) {
        // paused_ is still the state before this Poll. Events queued ahead of a pause are applied;
        // those that came during one are dropped, even if the resume is queued with them.
        if (paused_) break;
        switch (e.kind) {
            case Kind::Press:
                pointer_.Press(e.source, e.id, e.point, box, input);
                break;
            case Kind::Move:
                pointer_.Move(e.source, e.id, e.point, box, input);
                break;
            case Kind::Release:
                pointer_.Release(e.source, e.id, e.point, box, input);
                break;
            case Kind::Cancel:
                // Takes no finger id: one cancelled touch cancels the pointer as a whole.
                pointer_.Cancel(input);
                break;
        }
    }
    pending_.clear();
    if (pause_ && *pause_ != paused_) {
        paused_ = *pause_;
        // The release may happen while the page is hidden and go unheard, which would leave the
        // pointer held down.
        if (paused_) pointer_.Cancel(input);
        events.paused = paused_;
        if (audio_) audio_->SetPaused(paused_);
        // The time spent hidden is not game time.
        if (!paused_) lastFrame_ = emscripten_get_now();
    }
    pause_.reset();
    if (focus_) {
        // As with a pause, a release in another window might not reach this page.
        if (!*focus_) pointer_.Cancel(input);
        events.focused = *focus_;
        focus_.reset();
    }
}

double WebHost::FrameTime() {
    const double now = emscripten_get_now();
    const double real = (now - lastFrame_) / 1000.0;
    // Keeps the true time even when the result is clamped, so the excess of a long frame is
    // dropped and not carried into the next.
    lastFrame_ = now;
    return std::clamp(real, 0.0, kLongestFrame);
}

void WebHost::Present(const platform::FrameView& view) {
    const double presentAt = emscripten_get_now();
    FrameStats().Reset();
    BuildSceneFrame(view, world_, frame_);
    glViewport(0, 0, drawWidth_, drawHeight_);
    // The scissor limits glClear. With it off the whole canvas turns black, including the bars
    // outside the letterbox.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Fitted to the drawing buffer, unlike the box in Poll. bottom() is used because GL measures a
    // viewport from the lower edge.
    const Letterbox box = Letterbox::Fit(drawWidth_, drawHeight_);
    const Viewport vp{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.bottom())),
                      std::max(1, static_cast<int>(std::lround(box.width))),
                      std::max(1, static_cast<int>(std::lround(box.height)))};
    if (ui_) frame_.labels.clear();  // the widget renderer writes the world-space texts
    // The world goes first so that the widgets lie on top of it.
    world3d_.Draw(frame_, vp);
    if (ui_)
        ui_->Draw(frame_, vp);
    else
        rects_.Draw(frame_.widgets, vp);
    glDisable(GL_SCISSOR_TEST);
    // The browser shows the canvas when this callback returns.
    ++presented_;
    ++fpsFrames_;
    const double now = emscripten_get_now();
    // Game time runs from the start of Poll to the start of Present, so Poll has to come first in
    // the frame. Draw time covers issuing the GL calls; the GPU may finish later.
    gameSum_ += presentAt - pollAt_;
    drawSum_ += now - presentAt;
    // The figures are averages over at least a second: 61 frames in 1016 ms give about 60 fps, and
    // a game sum of 244 ms gives 4 ms a frame. fpsFrames_ was just raised, so it is not zero here.
    if (now - fpsStart_ >= 1000) {
        fps_ = fpsFrames_ * 1000.0 / (now - fpsStart_);
        gameMs_ = gameSum_ / fpsFrames_;
        drawMs_ = drawSum_ / fpsFrames_;
        fpsFrames_ = 0;
        gameSum_ = drawSum_ = 0;
        fpsStart_ = now;
    }
}

}  // namespace client
