/*
 * Lets a locomotive choose a branch as it enters the volume. The HUD's steering value is compared
 * with this object's tag, and on a match takeBranch() moves the locomotive and its cars to newPath
 * together. Separately, a "Turn Right" volume starts a hint that nearly stops time, whichever
 * collider entered and whatever the steering says.
 */
#include "career/TurningSlider_Access.h"

#include "career/Gameplay_Script_Handler.h"
#include "career/HUD.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Scrollbar.h"
#include "rail/SplineWalker.h"
#include "rail/pathNodes.h"

using Ostrel::Ferrawick::SplineWalker;

void TurningSlider_Access::bind(engine::Binder<TurningSlider_Access>& b) {
    b.field("newPath", &TurningSlider_Access::newPath).field("turnRight", &TurningSlider_Access::turnRight);
}
RR_REGISTER(TurningSlider_Access)

namespace {
// The steering control's value; centred (0.5) when there is no HUD to read.
float steeringValue() {
    // The controller, its HUD or the scrollbar may each be absent; the 0.5 fallback then matches
    // only a "Straight" volume.
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    HUD* hud = g ? g->_hud.get() : nullptr;
    engine::Scrollbar* s = hud ? hud->leftRight_scroll.get() : nullptr;
    return s ? s->value() : 0.5f;
}
} // namespace

void TurningSlider_Access::onTriggerEnter(engine::Collider& other) {
    const std::string& branch = gameObject().tag;
    if (branch == "Turn Right") startRoutine(Tutorial());
    auto* w = other.gameObject().getComponent<SplineWalker>();
    // Only the locomotive decides. A wagon entering later could meet a changed steering value and
    // would otherwise be sent down a different path from the rest.
    if (!w || !w->isLocomotor) return;
    const float v = steeringValue();
    // Straight needs exactly 0.5: a value of 0.51 already counts as right and fails a "Straight"
    // volume.
    if ((branch == "Turn Right" && v > 0.5f) || (branch == "Turn Left" && v < 0.5f) ||
        (branch == "Straight" && v == 0.5f))
        takeBranch(*w);
}

void TurningSlider_Access::takeBranch(SplineWalker& locomotive) {
    Ostrel::Ferrawick::pathNodes* path = newPath.get();
    if (!path) {
        engine::logError("TurningSlider_Access on " + gameObject().path() + ": newPath is not set");
        return;
    }
    // Activated before any walker is pointed at it, so a path kept dormant until chosen is live
    // when they use it.
    path->gameObject().setActive(true);
    auto hand = [path](SplineWalker& w) {
        if (w._pathNodes.empty())
            w._pathNodes.push_back(path);
        else
            w._pathNodes[0] = path;
        // Only entry 0 of the list was replaced, so currentPathNode returns to 0 to select it, and
        // the waypoint index, counted along the old path, starts over.
        w.currentWayPoint = 0;
        w.currentPathNode = 0;
    };
    hand(locomotive);
    for (auto& car : locomotive.allLocomotorVagonsList)
        if (auto* cw = car ? car->getComponent<SplineWalker>() : nullptr) hand(*cw);
    locomotive.tmpPN = path;
}

engine::Routine TurningSlider_Access::Tutorial() {
    engine::logError("tutorial running");
    co_await engine::nextFrame();
    world().setTimeScale(0.00001);
    if (turnRight) turnRight->setActive(true);
    // Real time is needed here: at this scale 2 s of game time would last 200,000 real seconds.
    co_await engine::waitRealtime(2);
    world().setTimeScale(1);
    if (turnRight) turnRight->setActive(false);
}
