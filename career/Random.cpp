#include "career/Random.h"

#include "engine/Random.h"

namespace career {

// The engine's one seeded generator, so `--seed` and recordings cover the career's draws.
int randomRange(int min, int maxExclusive) { return engine::randomRange(min, maxExclusive); }

} // namespace career
