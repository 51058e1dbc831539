#include "career/Random.h"

#include <random>

namespace career {

int randomRange(int min, int maxExclusive) {
    static std::mt19937 gen(20260101u);
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen);
}

} // namespace career
