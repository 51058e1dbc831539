/*
 * Starts or hides a whole group of passengers through its direct children, using the count taken
 * at start. Walking one passenger is a free function, so other code can start people without going
 * through a group.
 */
#include "career/Person_MovementHandler.h"

#include "engine/anim/Animator.h"
#include "engine/motion/WaypointMover.h"

void Person_MovementHandler::bind(engine::Binder<Person_MovementHandler>& b) {
    b.field("totalPersons", &Person_MovementHandler::totalPersons)
        .method("initalize_Movement", &Person_MovementHandler::initalize_Movement)
        .method("disableAll", &Person_MovementHandler::disableAll);
}
RR_REGISTER(Person_MovementHandler)

namespace career {
void startWalking(engine::GameObject& person) {
    if (auto* a = person.getComponent<engine::Animator>()) a->setBool("isWalking", true);
    if (auto* m = person.getComponent<engine::WaypointMover>()) m->setEnabled(true);
}
} // namespace career

// Until this runs the count is 0 and both group methods do nothing; children beyond this count are
// left out later.
void Person_MovementHandler::start() { totalPersons = int32_t(gameObject().childCount()); }

void Person_MovementHandler::initalize_Movement() {
    for (int32_t i = 0; i < totalPersons; ++i)
        if (engine::GameObject* p = gameObject().child(std::size_t(i))) career::startWalking(*p);
}

void Person_MovementHandler::disableAll() {
    for (int32_t i = 0; i < totalPersons; ++i)
        if (engine::GameObject* p = gameObject().child(std::size_t(i))) p->setActive(false);
}
