/*
 * Holds the one Mersenne Twister behind both randomRange functions, together with the seed it last
 * started from.
 */
#include "engine/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {
struct Generator {
    uint32_t seed = kDefaultSeed;
    std::mt19937 gen{kDefaultSeed};
};
Generator& generator() {
    static Generator g;
    return g;
}
} // namespace

void seedRandom(uint32_t seed) {
    generator().seed = seed;
    generator().gen.seed(seed);
}

uint32_t randomSeed() { return generator().seed; }

uint32_t freshSeed() {
    std::random_device rd;
    const auto ticks = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    return rd() ^ uint32_t(ticks) ^ uint32_t(ticks >> 32);
}

int randomRange(int min, int maxExclusive) {
    // A range of one value or none, such as 3 to 4, returns min without advancing the generator.
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator().gen);
}

float randomRange(float min, float max) {
    // The negated test also returns min when either bound is NaN.
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(generator().gen);
}

} // namespace engine
