#pragma once
// Weighted choice over a list of weights, drawn from the game's single random source.
#include <vector>

class RandomByWeight {
  public:
    // Index i is chosen with probability weights[i] / sum. When the draw falls past every weight
    // (rounding, zero or negative weights) the last index is returned. An empty list has no index
    // to give and returns -1.
    static int Range(const std::vector<float>& weights);
    // The same rule for a draw u in [0, 1] supplied by the caller.
    static int Pick(const std::vector<float>& weights, float u);
};
