/*
 * Draws a progress bar that redraws itself in place on a terminal. Show leaves the cursor on the
 * bar's line and drawn_ remembers it, so Line, Clear and Finish know whether there is a bar to
 * deal with first.
 */
#include "app/ProgressBar.h"

#include <unistd.h>
#include <algorithm>

namespace app {

std::string RenderBar(int done, int total, int width) {
    std::string bar = "[";
    // Rounds down: 3 of 8 at width 30 fills 11. An open-ended total leaves the bar empty.
    int filled = total > 0 ? std::clamp(done * width / total, 0, width) : 0;
    bar.append(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(width - filled), '.');
    bar += "]";
    if (total > 0)
        bar += " " + std::to_string(done) + "/" + std::to_string(total);
    else
        bar += " " + std::to_string(done);
    return bar;
}

ProgressBar::ProgressBar(std::FILE* out, bool enabled)
    : out_(out), enabled_(enabled), tty_(isatty(fileno(out)) != 0) {}

void ProgressBar::Show(int done, int total, const std::string& label) {
    if (!draws()) return;  // a pipe gets the per-level lines only
    std::fprintf(out_, "\r\033[K%s %s", RenderBar(done, total, 30).c_str(), label.c_str());
    std::fflush(out_);
    drawn_ = true;
}

void ProgressBar::Line(const std::string& text) {
    if (drawn_) std::fprintf(out_, "\r\033[K");
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
    drawn_ = false;
}

void ProgressBar::Clear() {
    if (!drawn_) return;
    std::fprintf(out_, "\r\033[K");
    std::fflush(out_);
    drawn_ = false;
}

void ProgressBar::Finish() {
    // Keeps the last bar on screen and moves below it.
    if (drawn_) std::fprintf(out_, "\n");
    drawn_ = false;
}

}  // namespace app
