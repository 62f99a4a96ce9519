/*
 * Scales a draw to the weight total, then subtracts weights until one covers the remainder.
 */
#include "track/RandomByWeight.h"

#include <cstddef>

#include "platform/random/Random.h"

int RandomByWeight::Range(const std::vector<float>& weights) {
    if (weights.empty()) return -1;
    return Pick(weights, platform::Random::Value());
}

int RandomByWeight::Pick(const std::vector<float>& weights, float u) {
    if (weights.empty()) return -1;
    float sum = 0;
    for (float w : weights) sum += w;
    // Weights {1, 3} with u = 0.5 give r = 2; taking off 1 leaves 1 < 3, so index 1.
    float r = sum * u;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return static_cast<int>(i);
        r -= weights[i];
    }
    return static_cast<int>(weights.size()) - 1;
}
