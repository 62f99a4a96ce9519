#pragma once
// Keeping the crowd clear of the deadly parts of traps: where along the road (x) they reach,
// and where the crowd object can run so that no soldier touches them.
#include <vector>

namespace app {

struct Span {
    float lo = 0;
    float hi = 0;
};

// The x for the crowd object, within [lo, hi], nearest `desired` at which its soldiers (from
// x + left to x + right) stay at least `margin` away from every span of `danger`. When no such x
// exists, the one that leaves the least of the formation inside the spans.
float SafestX(float desired, float lo, float hi, float left, float right, const std::vector<Span>& danger,
              float margin);

}  // namespace app
