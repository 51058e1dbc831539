#include "menus/ShowroomSpot.h"

#include <vector>

#include "engine/World.h"
#include "rail/SplineWalker.h"

namespace {

/// What a display copy keeps working: its looks and its colliders (which nothing here queries).
/// Its lamps go out: the showroom has its own light.
bool keepsWorking(const engine::Component& c) {
    const engine::TypeInfo& t = c.typeInfo();
    for (const char* kind : {"MeshRenderer", "SpriteRenderer", "Animator", "Collider", "ShowroomSpot"})
        if (t.isA(kind)) return true;
    return false;
}

/// The copy's own cameras are not the scene's camera, for searches by tag either.
void retagCameras(engine::GameObject& go) {
    if (go.tag == "MainCamera") go.tag = "Untagged";
    for (engine::GameObject* c : go.children()) retagCameras(*c);
}

} // namespace

void ShowroomSpot::awake() { makeDisplayOnly(); }

void ShowroomSpot::makeDisplayOnly() {
    for (engine::GameObject* child : gameObject().children()) {
        retagCameras(*child);
        for (auto* walker : child->getComponentsInChildren<Ostrel::Ferrawick::SplineWalker>(true))
            walker->useOvPath = false;
        for (engine::Component* c : child->getComponentsInChildren<engine::Component>(true))
            if (!keepsWorking(*c)) c->setEnabled(false);
    }
}

void ShowroomSpot::bind(engine::Binder<ShowroomSpot>& b) {
    b.method("makeDisplayOnly", &ShowroomSpot::makeDisplayOnly);
}
RR_REGISTER(ShowroomSpot)
