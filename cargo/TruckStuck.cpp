/*
 * Writes a log line when a "hurdle" collider enters, and changes nothing in the scene.
 */
#include "cargo/TruckStuck.h"

#include "engine/Log.h"
#include "engine/physics/Collider.h"

void TruckStuck::bind(engine::Binder<TruckStuck>&) {}
RR_REGISTER(TruckStuck)

void TruckStuck::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("hurdle")) engine::log("TruckStuck");
}
