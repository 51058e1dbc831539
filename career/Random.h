#pragma once
// Random whole numbers for the career's draws (hints, the coin label's steps), from the
// engine's one seeded generator (engine/Random.h), so runs with the same seed repeat exactly.
namespace career {
/// A whole number from `min` inclusive to `maxExclusive` exclusive; `min` when the range is empty.
int randomRange(int min, int maxExclusive);
} // namespace career
