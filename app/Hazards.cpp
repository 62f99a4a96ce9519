#include "app/Hazards.h"

#include <algorithm>
#include <cmath>

namespace app {

float SafestX(float desired, float lo, float hi, float left, float right, const std::vector<Span>& danger,
              float margin) {
    if (hi < lo) std::swap(lo, hi);
    desired = std::clamp(desired, lo, hi);
    auto overlap = [&](float x) {
        float inside = 0;
        for (const Span& d : danger) {
            const float a = std::max(x + left - margin, d.lo), b = std::min(x + right + margin, d.hi);
            if (b >= a) inside += b - a + 1e-3f;  // touching counts
        }
        return inside;
    };
    // Candidates every 0.1 from the wish outwards, so the first clear one is the nearest.
    constexpr float kStep = 0.1f;
    const int steps = static_cast<int>(std::ceil((hi - lo) / kStep));
    float best = desired, bestOverlap = overlap(desired);
    for (int i = 0; i <= steps && bestOverlap > 0; ++i) {
        for (float x : {desired - i * kStep, desired + i * kStep}) {
            if (x < lo || x > hi) continue;
            const float o = overlap(x);
            if (o < bestOverlap) {
                best = x;
                bestOverlap = o;
                if (o <= 0) break;
            }
        }
    }
    // The ends of the range may lie between candidates.
    for (float x : {lo, hi})
        if (bestOverlap > 0 && overlap(x) < bestOverlap) {
            best = x;
            bestOverlap = overlap(x);
        }
    return best;
}

}  // namespace app
