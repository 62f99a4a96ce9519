#pragma once
// A message for the player that is not part of the game's own screens: the window client shows
// the damaged-progress notice with it. A panel across the top of the picture with a title, the
// message and a hint; a tap on it closes it (the tap does not reach the game), a tap elsewhere
// plays on underneath, and it goes away by itself after a while so it never stays in the way.
#include <string>

#include "client/ui/draw/DrawList.h"
#include "client/ui/draw/WidgetPainter.h"
#include "platform/math/Vec.h"
#include "platform/ui/RectTransform.h"

namespace clientui {

class NoticeBanner {
  public:
    static constexpr double kShownSeconds = 30;

    void Show(std::string title, std::string message);
    void Dismiss() { shown_ = false; }
    bool shown() const { return shown_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }

    // Real seconds passed; past kShownSeconds the notice closes itself.
    void Advance(double seconds);
    // A finger pressed at `point` (game screen, 720 x 1280 reference, origin bottom-left): true when
    // the press is on the notice, which then closes.
    bool TakePress(platform::Vec2 point);

    // The panel in reference pixels.
    static platform::Rect Box();
    // Paints it over everything else in `out` (screen pixels of `screen`).
    void Paint(DrawList& out, WidgetPainter& painter, platform::Rect screen) const;

  private:
    std::string title_, message_;
    bool shown_ = false;
    double age_ = 0;
};

}  // namespace clientui
