/*
 * Keeps a button's picture and a headlight object in step with one flag, _islights_On. The key in
 * update does not switch anything itself but presses the button, so key and click share one path.
 */
#include "environment/Lightson.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"

void Lightson::bind(engine::Binder<Lightson>& b) {
    b.field("_lightsonimage", &Lightson::_lightsonimage)
        .field("_lightsoffimage", &Lightson::_lightsoffimage)
        .field("_islights_On", &Lightson::_islights_On)
        .field("_Onoffbutton", &Lightson::_Onoffbutton)
        .method("lights_onoff", &Lightson::lights_onoff);
}
RR_REGISTER(Lightson)

void Lightson::start() {
    // The "on" picture whatever _islights_On holds, tinted at once (not a frame later).
    if (engine::Button* button = _Onoffbutton.get()) {
        button->targetGraphic = _lightsonimage.get();
        button->refreshVisual();
    }
}

void Lightson::update() {
    auto* in = world().service<engine::Input>();
    // anyKeyDown is asked first, so frames without a key press skip the query by key name.
    if (!in || !in->anyKeyDown() || !in->getKeyDown("l")) return;
    if (engine::Button* button = _Onoffbutton.get(); button && button->gameObject().activeInHierarchy())
        button->press();
}

void Lightson::lights_onoff() {
    if (engine::Button* button = _Onoffbutton.get()) {
        // Chosen before the flag flips: a true flag here means the lights are about to go off. The
        // beam below uses the flipped value.
        button->targetGraphic = _islights_On ? _lightsoffimage.get() : _lightsonimage.get();
        button->refreshVisual();
    }
    _islights_On = !_islights_On;
    if (engine::GameObject* head = world().findWithTag("HeadLight"))
        if (engine::GameObject* beam = head->child(0)) beam->setActive(_islights_On);
}
