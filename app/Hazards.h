#pragma once
// Where along the road (x) the crowd should run: clear of the deadly parts of traps, and across
// the friendly soldiers that join it when touched.
#include <vector>

namespace app {

struct Span {
    float lo = 0;
    float hi = 0;
};

// The crowd object's x and where its soldiers stand around it (left ≤ 0 ≤ right).
struct Formation {
    float x = 0;
    float left = 0;
    float right = 0;
};

// The x for the crowd object, within [lo, hi], nearest `desired` at which its soldiers stay at
// least `margin` away from every span of `danger`; when no such x exists, the one that leaves the
// least of the formation inside them (counting what lies within half the margin the most). Spans in `close`
// are about to be reached: the formation must not cross them on the way, so it stays on its side of each.
float SafestX(float desired, float lo, float hi, const Formation& crowd, const std::vector<Span>& danger,
              const std::vector<Span>& close, float margin);

// The x for the crowd object, within [lo, hi], at which its soldiers (widened by `reach` on both
// sides) touch the most of the soldiers waiting at `waiting` (their x); among equals the one
// nearest `tieTowards`.
float BestCoverX(const std::vector<float>& waiting, float lo, float hi, const Formation& crowd, float reach,
                 float tieTowards);

}  // namespace app
