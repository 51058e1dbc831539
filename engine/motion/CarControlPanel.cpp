#include "engine/motion/CarControlPanel.h"

#include "engine/motion/CarController.h"
#include "engine/motion/CarFollowCamera.h"

namespace engine {

void CarControlPanel::bind(Binder<CarControlPanel>& b) {
    b.field("camera", &CarControlPanel::camera)
        .method("setThrottle", &CarControlPanel::setThrottle)
        .method("setBrake", &CarControlPanel::setBrake)
        .method("setSteer", &CarControlPanel::setSteer)
        .method("release", &CarControlPanel::release);
}
RR_REGISTER(CarControlPanel)

CarController* CarControlPanel::car() const {
    CarFollowCamera* cam = camera.get();
    GameObject* target = cam ? cam->target.get() : nullptr;
    return target ? target->getComponent<CarController>() : nullptr;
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

void CarControlPanel::release() {
    if (auto* c = car()) {
        c->setThrottle(0);
        c->setBrake(0);
        c->setSteer(0);
    }
}

} // namespace engine
