#pragma once
// A one-line progress bar on a terminal; plain lines when the output is not a terminal.
#include <cstdio>
#include <string>

namespace app {

class ProgressBar {
  public:
    explicit ProgressBar(std::FILE* out, bool enabled = true);
    // done of total (total 0 = open-ended); label follows the bar.
    void Show(int done, int total, const std::string& label);
    // Show draws something (enabled, on a terminal).
    bool draws() const { return enabled_ && tty_; }
    // Prints a whole line above the bar.
    void Line(const std::string& text);
    // Erases the bar (it comes back with the next Show), so another stream can write a line.
    void Clear();
    void Finish();

  private:
    std::FILE* out_;
    bool enabled_;
    bool tty_;
    bool drawn_ = false;
};

std::string RenderBar(int done, int total, int width);

}  // namespace app
