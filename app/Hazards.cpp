#include "app/Hazards.h"

#include <algorithm>
#include <cmath>

namespace app {

float SafestX(float desired, float lo, float hi, const Formation& crowd, const std::vector<Span>& danger,
              const std::vector<Span>& close, float margin) {
    if (hi < lo) std::swap(lo, hi);
    // Spans about to be reached fence the formation in on its own side: it may come up to one,
    // or stay where it already touches it, but not pass it.
    const float middle = crowd.x + (crowd.left + crowd.right) / 2;
    for (const Span& d : close) {
        if ((d.lo + d.hi) / 2 > middle)
            hi = std::min(hi, std::max(crowd.x, d.lo - crowd.right));
        else
            lo = std::max(lo, std::min(crowd.x, d.hi - crowd.left));
    }
    if (hi < lo) return std::clamp(crowd.x, hi, lo);
    desired = std::clamp(desired, lo, hi);
    auto overlap = [&](float x) {
        float inside = 0;
        for (const Span& d : danger) {
            const float a = std::max(x + crowd.left - margin, d.lo),
                        b = std::min(x + crowd.right + margin, d.hi);
            if (b >= a) inside += b - a + 1e-3f;  // touching counts
        }
        return inside;
    };
    // Candidates every 0.1 from the wish outwards, so the first clear one is the nearest; the ends
    // of the range may lie between them.
    constexpr float kStep = 0.1f;
    const int steps = static_cast<int>(std::ceil((hi - lo) / kStep));
    float best = desired, bestOverlap = overlap(desired);
    auto consider = [&](float x) {
        if (x < lo || x > hi) return;
        const float o = overlap(x);
        if (o < bestOverlap) {
            best = x;
            bestOverlap = o;
        }
    };
    for (int i = 1; i <= steps && bestOverlap > 0; ++i) {
        consider(desired - i * kStep);
        consider(desired + i * kStep);
    }
    if (bestOverlap > 0) {
        consider(lo);
        consider(hi);
    }
    return best;
}

float BestCoverX(const std::vector<float>& waiting, float lo, float hi, const Formation& crowd, float reach,
                 float tieTowards) {
    if (hi < lo) std::swap(lo, hi);
    auto covered = [&](float x) {
        int n = 0;
        for (float w : waiting) n += w >= x + crowd.left - reach && w <= x + crowd.right + reach;
        return n;
    };
    float best = std::clamp(tieTowards, lo, hi);
    int bestCount = covered(best);
    constexpr float kStep = 0.1f;
    for (float x = lo; x <= hi + 1e-4f; x += kStep) {
        const int n = covered(x);
        if (n > bestCount || (n == bestCount && std::fabs(x - tieTowards) < std::fabs(best - tieTowards))) {
            best = x;
            bestCount = n;
        }
    }
    return best;
}

}  // namespace app
