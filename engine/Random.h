#pragma once
// The game's one random generator. Every draw of every subsystem comes from here, so a run
// started with the same seed repeats exactly (a recorded session replays to the same state).
// Headless runs and scripts start from kDefaultSeed unless told otherwise; the window's play
// picks a fresh seed (and a recording stores it).
#include <cstdint>

namespace engine {

inline constexpr uint32_t kDefaultSeed = 20260101u;

/// Restarts the generator from `seed`.
void seedRandom(uint32_t seed);
/// The seed the generator last started from.
uint32_t randomSeed();
/// A seed that differs from run to run (the clock and the system's entropy).
uint32_t freshSeed();

/// A whole number from `min` inclusive to `maxExclusive` exclusive; `min` when the range is empty.
int randomRange(int min, int maxExclusive);
/// A number from `min` to `max` (both may be reached up to rounding).
float randomRange(float min, float max);

} // namespace engine
