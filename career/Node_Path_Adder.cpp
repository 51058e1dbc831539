/*
 * Adds one to the walker's waypoint index after a player-tagged object enters, a single time per
 * volume.
 */
#include "career/Node_Path_Adder.h"

#include "engine/physics/BoxCollider.h"
#include "rail/SplineWalker.h"

using Ostrel::Ferrawick::SplineWalker;

void Node_Path_Adder::bind(engine::Binder<Node_Path_Adder>& b) { b.field("once", &Node_Path_Adder::once); }
RR_REGISTER(Node_Path_Adder)

void Node_Path_Adder::onTriggerEnter(engine::Collider& other) {
    if (once || !other.gameObject().compareTag("Player")) return;
    // Set before the half-second wait, so a second player collider entering meanwhile cannot add
    // another waypoint.
    once = true;
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    startRoutine(advance(other.gameObject().getComponent<SplineWalker>()));
}

engine::Routine Node_Path_Adder::advance(engine::Ref<SplineWalker> walker) {
    co_await engine::wait(0.5);
    if (walker) walker->currentWayPoint += 1;
}
