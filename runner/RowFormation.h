#pragma once
// The row layout shared by enemy groups, friendly groups and rows of trap parts: ten to a row in
// the order 0, -1, +1, -2, +2 ... -5 (times the spacing), rows stepping back towards the crowd.
#include "platform/math/Vec.h"

inline platform::Vec3 RowFormationPosition(int n, float spacing) {
    if (n < 0) n = 0;
    const int k = n % 10;
    const int c = (k + 1) / 2;
    const float x = spacing * static_cast<float>(n % 2 == 1 ? -c : c);
    return {x, 0.f, -spacing * static_cast<float>(n / 10)};
}
