#pragma once
// Random whole numbers for the career's draws (hints, the coin label's steps). One generator
// with a fixed seed, so headless runs repeat exactly.
namespace career {
/// A whole number from `min` inclusive to `maxExclusive` exclusive; `min` when the range is empty.
int randomRange(int min, int maxExclusive);
} // namespace career
