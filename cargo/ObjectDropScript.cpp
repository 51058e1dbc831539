#include "cargo/ObjectDropScript.h"

#include "cargo/LoadItems.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

void ObjectDropScript::bind(engine::Binder<ObjectDropScript>&) {}
RR_REGISTER(ObjectDropScript)

void ObjectDropScript::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Ground")) return;
    if (!collision.collider || collision.collider->isTrigger) return;
    // Only a falling piece lands: a dynamic body under gravity (a piece still riding on the truck is kinematic).
    auto* body = gameObject().getComponentInParent<engine::Rigidbody>();
    if (!body || body->isKinematic || !body->useGravity || !body->isActiveAndEnabled()) return;
    engine::logError("i am hitting ground");
    if (auto* spot = world().findObjectOfType<LoadItems>()) spot->RocksHitting();
    else engine::logError("ObjectDropScript on " + gameObject().path() + ": the scene has no active LoadItems");
}
