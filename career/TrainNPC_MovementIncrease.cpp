/*
 * Sets another train going with two chained routines. The first shows child 1 for a second, copies
 * the children of child 0 into trainLocomotive and enables their walkers. It then starts the
 * second, which speeds up the cars in that list, so the list has to be filled before the loop
 * begins.
 */
#include "career/TrainNPC_MovementIncrease.h"

#include "engine/Log.h"
#include "rail/SplineWalker.h"

using Ostrel::Ferrawick::SplineWalker;

void TrainNPC_MovementIncrease::bind(engine::Binder<TrainNPC_MovementIncrease>& b) {
    b.field("trainLocomotive", &TrainNPC_MovementIncrease::trainLocomotive);
}
RR_REGISTER(TrainNPC_MovementIncrease)

void TrainNPC_MovementIncrease::start() { startRoutine(delayedTrain_Movement()); }

engine::Routine TrainNPC_MovementIncrease::delayedTrain_Movement() {
    co_await engine::wait(3);
    engine::GameObject* shown = gameObject().child(1);
    if (shown) shown->setActive(true);
    // Without a child 0 the list keeps what the scene assigned, and the speed loop still runs over
    // it.
    if (engine::GameObject* cars = gameObject().child(0)) {
        // The array is sized in the scene; a car beyond it gets a slot rather than a write past the end.
        if (trainLocomotive.size() < cars->childCount()) {
            engine::logError("TrainNPC_MovementIncrease on " + gameObject().path() + ": trainLocomotive has " +
                             std::to_string(trainLocomotive.size()) + " slots for " +
                             std::to_string(cars->childCount()) + " cars");
            // The list only grows: with 5 slots for 3 cars the last two entries stay, and the
            // speed loop serves them as well.
            trainLocomotive.resize(cars->childCount());
        }
        for (std::size_t i = 0; i < cars->childCount(); ++i) {
            engine::GameObject* car = cars->child(i);
            trainLocomotive[i] = car;
            if (auto* w = car->getComponent<SplineWalker>()) w->setEnabled(true);
        }
    }
    // Started rather than awaited, because the loop never ends and this routine still has to hide
    // child 1.
    startRoutine(delayedTrainSpeedIncrease());
    co_await engine::wait(1);
    if (shown) shown->setActive(false);
}

engine::Routine TrainNPC_MovementIncrease::delayedTrainSpeedIncrease() {
    while (true) {
        co_await engine::wait(1);
        // No upper limit applies here: ten ticks add 2 to the speed. Empty slots and cars without
        // a walker are passed over.
        for (auto& car : trainLocomotive)
            if (auto* w = car ? car->getComponent<SplineWalker>() : nullptr) w->speed += 0.2f;
    }
}
