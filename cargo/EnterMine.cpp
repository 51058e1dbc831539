/*
 * Turns the scene from daylight to mine when a collider tagged "Bus" enters the trigger. Each step
 * looks up its own object or service and is skipped when that is missing, so a scene without the
 * tunnel sound still gets its lights and ambient colour changed.
 */
#include "cargo/EnterMine.h"

#include "cargo/CargoScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"

void EnterMine::bind(engine::Binder<EnterMine>& b) {
    b.field("Directionallight", &EnterMine::Directionallight)
        .field("Tunnellight", &EnterMine::Tunnellight)
        .field("plane", &EnterMine::plane)
        .field("myColor", &EnterMine::myColor);
}
RR_REGISTER(EnterMine)

void EnterMine::start() { myColor = {0.3529412f, 0.3529412f, 0.3529412f, 1}; }

void EnterMine::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Bus")) return;
    if (auto* outside = cargo::namedComponent<engine::AudioSource>(world(), "GPSound", "EnterMine")) outside->stop();
    if (auto* tunnel = cargo::namedComponent<engine::AudioSource>(world(), "GPSoundTunnel", "EnterMine")) tunnel->play();
    cargo::show(Directionallight, false);
    cargo::show(Tunnellight, true);
    // myColor is the dark grey that start() assigns, whatever the field held before.
    if (auto* rs = world().service<engine::RenderSettings>()) rs->ambientLight = myColor;
    cargo::show(plane, false);
}
