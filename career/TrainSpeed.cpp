/*
 * Zeroes the speed of a whole train through its locomotive's walker, which holds the list of cars;
 * without that walker no car is touched.
 */
#include "career/TrainSpeed.h"

#include "rail/SplineWalker.h"

namespace career {

void stopTrain(engine::GameObject* locomotive) {
    using Ostrel::Ferrawick::SplineWalker;
    SplineWalker* w = locomotive ? locomotive->getComponent<SplineWalker>() : nullptr;
    if (!w) return;
    w->speed = 0;
    for (auto& car : w->allLocomotorVagonsList)
        if (auto* cw = car ? car->getComponent<SplineWalker>() : nullptr) cw->speed = 0;
}

} // namespace career
