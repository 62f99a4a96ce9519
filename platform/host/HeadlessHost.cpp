#include "platform/host/HeadlessHost.h"

#include <thread>

namespace platform {

void HeadlessHost::Poll(InputSystem& input, HostEvents& events) {
    if (realTime_) frameStart_ = std::chrono::steady_clock::now();
    if (onPoll) onPoll(input, events);
    if (quitRequested_) events.quit = true;
}

void HeadlessHost::Present(const FrameView& view) {
    ++presented_;
    if (keepFrameView) lastView_ = &view;
    if (!realTime_) return;
    // A frame lasts at least its step from the poll on; a late frame is not made up for later.
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(kFrameStep));
    std::this_thread::sleep_until(frameStart_ + step);
}

}  // namespace platform
