/*
 * Passes pedal and wheel input to whichever car the follow camera is chasing, and shows that car's
 * speed as text. The car is looked up afresh on each call, so a new camera target takes over from
 * the next call, and with no car the call does nothing.
 */
#include "engine/motion/CarControlPanel.h"

#include <cmath>
#include <string>

#include "engine/motion/CarController.h"
#include "engine/motion/CarFollowCamera.h"
#include "engine/ui/Text.h"

namespace engine {

void CarControlPanel::bind(Binder<CarControlPanel>& b) {
    b.field("camera", &CarControlPanel::camera)
        .field("speedText", &CarControlPanel::speedText)
        .field("speedScale", &CarControlPanel::speedScale)
        .method("setThrottle", &CarControlPanel::setThrottle)
        .method("setBrake", &CarControlPanel::setBrake)
        .method("setSteer", &CarControlPanel::setSteer)
        .method("release", &CarControlPanel::release);
}
RR_REGISTER(CarControlPanel)

CarController* CarControlPanel::car() const {
    CarFollowCamera* cam = camera.get();
    GameObject* target = cam ? cam->target.get() : nullptr;
    return target ? car_.get(*target) : nullptr;
}

void CarControlPanel::setThrottle(float v) {
    if (auto* c = car()) c->setThrottle(v);
}
void CarControlPanel::setBrake(float v) {
    if (auto* c = car()) c->setBrake(v);
}
void CarControlPanel::setSteer(float v) {
    if (auto* c = car()) c->setSteer(v);
}

void CarControlPanel::update() {
    Text* label = speedText.get();
    CarController* c = label ? car() : nullptr;
    if (!c) return;
    // The sign is dropped, so backing up at -5 m/s shows 18 at the default scale.
    std::string shown = std::to_string(std::lround(std::fabs(c->speed()) * speedScale));
    if (label->text != shown) label->text = std::move(shown); // unchanged text leaves the layout alone
}

// Also run by onDisable: the car keeps its inputs until they are overwritten, so a panel hidden
// mid-press would otherwise leave the throttle on.
void CarControlPanel::release() {
    if (auto* c = car()) {
        c->setThrottle(0);
        c->setBrake(0);
        c->setSteer(0);
    }
}

} // namespace engine
