/*
 * Turns the scene back to daylight, the counterpart of EnterMine, with each step skipped on its
 * own when its target is missing.
 */
#include "cargo/LeaveMine.h"

#include "cargo/CargoScene.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"

void LeaveMine::bind(engine::Binder<LeaveMine>& b) {
    b.field("Directionallight", &LeaveMine::Directionallight)
        .field("Tunnellight", &LeaveMine::Tunnellight)
        .field("plane", &LeaveMine::plane)
        .field("myColor", &LeaveMine::myColor);
}
RR_REGISTER(LeaveMine)

void LeaveMine::start() { myColor = {0.61960787f, 0.61960787f, 0.61960787f, 1}; }

void LeaveMine::onTriggerEnter(engine::Collider& other) {
    // The tag differs from EnterMine's "Bus": here a collider whose object is tagged "Bus" changes
    // nothing.
    if (!other.gameObject().compareTag("Player")) return;
    cargo::show(Tunnellight, false);
    cargo::show(Directionallight, true);
    if (auto* rs = world().service<engine::RenderSettings>()) rs->ambientLight = myColor;
    cargo::show(plane, false);
}
