// The client's own notice (the damaged-progress one): where a tap closes it, and that it does not
// stay up for ever. Its picture is checked under Xvfb (tests/client/window_notice_test.cpp).
#include <gtest/gtest.h>

#include "client/ui/draw/NoticeBanner.h"

using clientui::NoticeBanner;

TEST(NoticeBanner, ATapOnItClosesItATapElsewherePlaysOnAndItGoesAwayByItself) {
    NoticeBanner notice;
    EXPECT_FALSE(notice.TakePress({360, 1000})) << "nothing shown, nothing taken";
    notice.Show("Saved progress was damaged", "");
    EXPECT_FALSE(notice.shown()) << "an empty message shows nothing";

    notice.Show("Saved progress was damaged", "what was lost");
    const platform::Rect box = NoticeBanner::Box();
    EXPECT_GE(box.min.y + box.size.y, 1000) << "the notice sits in the upper part of the picture";
    EXPECT_FALSE(notice.TakePress({360, 200})) << "the lower screen belongs to the game";
    EXPECT_TRUE(notice.shown());
    EXPECT_TRUE(notice.TakePress(box.center()));
    EXPECT_FALSE(notice.shown());
    EXPECT_FALSE(notice.TakePress(box.center())) << "closed, it takes no more taps";

    notice.Show("Saved progress was damaged", "what was lost");
    notice.Advance(NoticeBanner::kShownSeconds - 1);
    EXPECT_TRUE(notice.shown());
    notice.Advance(-5);  // a clock that steps back does not keep it up longer or close it
    EXPECT_TRUE(notice.shown());
    notice.Advance(1);
    EXPECT_FALSE(notice.shown());
}
