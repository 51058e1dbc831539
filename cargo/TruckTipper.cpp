#include "cargo/TruckTipper.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

void TruckTipper::bind(engine::Binder<TruckTipper>& b) {
    b.field("tipState", &TruckTipper::tipState)
        .field("tailDistance", &TruckTipper::tailDistance)
        .field("dropHeight", &TruckTipper::dropHeight)
        .field("throwSpeed", &TruckTipper::throwSpeed)
        .field("tipped", &TruckTipper::tipped)
        .method("tip", &TruckTipper::tip);
}
RR_REGISTER(TruckTipper)

void TruckTipper::update() {
    if (tipped) return;
    auto* anim = animator_.get(gameObject());
    if (anim && anim->enabled() && anim->state == tipState) tip();
}

void TruckTipper::tip() {
    if (tipped) return;
    tipped = true;
    engine::GameObject& truck = gameObject();
    engine::GameObject* load = truck.child(1);
    if (!load) {
        engine::logError("TruckTipper on " + truck.path() + ": the truck has no child 1 (its load) to tip");
        return;
    }
    load->setActive(true);
    const engine::Vec3 back = -truck.forward();
    int i = 0;
    for (engine::Rigidbody* body : load->getComponentsInChildren<engine::Rigidbody>(true)) {
        engine::GameObject& piece = body->gameObject();
        // The pieces leave in a small heap behind the tail, rows of three a little further back and up.
        const float across = float(i % 3 - 1) * 0.7f;
        const float row = float(i / 3);
        engine::Vec3 at = truck.transformPoint({across, dropHeight + row * 0.4f, -tailDistance - row * 0.9f});
        piece.setParent(nullptr, true);
        piece.setActive(true);
        piece.setPosition(at);
        body->isKinematic = false;
        body->useGravity = true;
        body->velocity = back * throwSpeed;
        ++i;
    }
    // The pieces have left; what stays under child 1 (the heap filling the bed) goes with them,
    // so the tipped bed is drawn empty.
    load->setActive(false);
}
