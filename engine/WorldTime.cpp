#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldDetail.h"

// The world's clock: the frame's phases, routines and named timers.
namespace engine {

// ---------------------------------------------------------------- time and frames

void World::setTimeScale(double s) {
    if (s < 0) {
        logError("timeScale should be zero or positive.");
        return;
    }
    timeScale_ = s;
}

void World::forEachService(void (Service::*hook)()) {
    for (auto& s : services_) ((*s).*hook)();
}

template <class F> void World::runPhase(PhaseList& list, F&& f) {
    // Components enabled during the pass behind its place, or created during it, wait for the
    // next pass (those created have not started yet).
    list.passing = true;
    for (list.cursor = 0; list.cursor < list.slots.size(); ++list.cursor) {
        Component* c = list.slots[list.cursor].c;
        if (!c || !c->started_ || !c->enabledCalled_ || c->destroyRequested_ || c->owner_->destroyRequested_) continue;
        f(*c);
    }
    list.passing = false;
    list.compact();
}

void World::runStarts() {
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        std::vector<Component*> waiting;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (c->started_) continue;
            // Only components that are still enabled start; others start when enabled again.
            if (!c->enabledCalled_ || c->destroyRequested_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::frame(double realDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    deltaTime_ = std::min(realDelta * timeScale_, 1.0 / 3.0);
    time_ += deltaTime_;

    // 1. Input for this frame is latched.
    forEachService(&Service::onFrameBegin);
    // 2. A scene loaded at the end of the last frame is built (created and enabled); new
    // components start before their first step or update.
    if (sceneToBuild_) {
        SceneEntry e = std::move(*sceneToBuild_);
        sceneToBuild_.reset();
        std::string err;
        if (!buildScene(e, err, sceneBuilder_)) logError("loading scene " + e.name + ": " + err);
    }
    runStarts();
    // 3. Fixed steps catch up with scaled time.
    while (double(fixedSteps_ + 1) * fixedDeltaTime_ <= time_ + kTimeEps) {
        ++fixedSteps_;
        fixedTime_ = double(fixedSteps_) * fixedDeltaTime_;
        inFixedStep_ = true;
        runPhase(fixedList_, [](Component& c) { c.fixedUpdate(); });
        forEachService(&Service::onFixedStep);
        resumeRoutines(WaitKind::FixedStep);
        inFixedStep_ = false;
        runStarts();
    }
    // 4. Updates, then routines waiting for a frame or for time, then due timers.
    runPhase(updateList_, [](Component& c) { c.update(); });
    forEachService(&Service::onUpdate);
    resumeRoutines(WaitKind::Time);
    runTimers();
    // 5. Late updates (follow cameras).
    runPhase(lateList_, [](Component& c) { c.lateUpdate(); });
    forEachService(&Service::onLateUpdate);
    // 6. Render (window only), then routines waiting for the end of the frame.
    forEachService(&Service::onRender);
    resumeRoutines(WaitKind::EndOfFrame);
    // 7. Destruction requested during the frame, then a requested scene load.
    flushDestroyed();
    if (pendingLoad_) {
        SceneEntry e = *pendingLoad_;
        pendingLoad_.reset();
        unloadScene(e);
        sceneToBuild_ = std::move(e);
    }
    forEachService(&Service::onFrameEnd);
}

void World::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame(kHeadlessFrame);
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return {};
    if (!owner.owner_->activeInHierarchy() || owner.destroyRequested_) {
        // As engines do: a routine cannot start on an inactive object.
        logError("Coroutine couldn't be started because the game object '" + owner.owner_->name + "' is inactive!");
        h.destroy();
        return {};
    }
    h.promise().world = this;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->h = h;
    e->owner = &owner;
    e->ownerRaw = &owner;
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    uint64_t id = raw->id;
    // Runs at once up to its first wait.
    raw->running = true;
    h.resume();
    raw->running = false;
    if (raw->dead || h.done()) {
        if (!raw->dead) {
            raw->dead = true;
            h.destroy();
        } else if (raw->h) {
            raw->h.destroy();
        }
        raw->h = {};
    }
    return RoutineId{id};
}

void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id.id && !e->dead) {
            e->dead = true;
            if (!e->running) {
                e->h.destroy();
                e->h = {};
            }
        }
}

void World::stopRoutinesOf(const Component& owner) {
    for (auto& e : routines_)
        if (e->ownerRaw == &owner && !e->dead) {
            e->dead = true;
            if (!e->running) {
                e->h.destroy();
                e->h = {};
            }
        }
}

bool World::routineRunning(RoutineId id) const {
    for (auto& e : routines_)
        if (e->id == id.id) return !e->dead;
    return false;
}

std::size_t World::routineCount() const {
    return std::size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->dead; }));
}

void World::resumeRoutines(WaitKind phase) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead) continue;
        if (!e->owner) { // owner destroyed
            e->dead = true;
            e->h.destroy();
            e->h = {};
            continue;
        }
        const RoutineWait& w = e->h.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case WaitKind::FixedStep:
            ready = phase == WaitKind::FixedStep && fixedSteps_ > w.frame;
            break;
        case WaitKind::EndOfFrame:
            ready = phase == WaitKind::EndOfFrame;
            break;
        case WaitKind::NextFrame:
            ready = phase == WaitKind::Time && frameCount_ > w.frame;
            break;
        case WaitKind::Time:
            ready = phase == WaitKind::Time && frameCount_ > w.frame && time_ + kTimeEps >= w.due;
            break;
        case WaitKind::Realtime:
            ready = phase == WaitKind::Time && frameCount_ > w.frame && unscaledTime_ + kTimeEps >= w.due;
            break;
        case WaitKind::Until:
            ready = phase == WaitKind::Time && frameCount_ > w.frame && (!w.predicate || w.predicate());
            break;
        case WaitKind::Routine:
            ready = phase == WaitKind::Time && !routineRunning(RoutineId{w.routine});
            break;
        case WaitKind::None:
            ready = phase == WaitKind::Time;
            break;
        }
        if (!ready || e->dead) continue;
        e->running = true;
        e->h.resume();
        e = routines_[i].get(); // the vector may have grown; the entry itself did not move
        e->running = false;
        if (e->dead || e->h.done()) {
            e->dead = true;
            e->h.destroy();
            e->h = {};
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running; });
}

// ---------------------------------------------------------------- named timers

void World::invoke(Component& target, const std::string& method, double delay, double period) {
    if (period == 0) {
        logError("InvokeRepeating " + method + ": the repeat period should be greater than zero; it runs once.");
        period = -1;
    }
    timers_.push_back({Ref<Component>(&target), &target, method, time() + std::max(0.0, delay), period});
}

void World::cancelInvoke(const Component& target, const std::string* method) {
    for (auto& t : timers_)
        if (t.targetRaw == &target && (!method || t.method == *method)) t.cancelled = true;
}

bool World::isInvoking(const Component& target, const std::string* method) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.targetRaw == &target && (!method || t.method == *method)) return true;
    return false;
}

// Fires every due timer, earliest first; a repeating timer fires once per elapsed period.
void World::runTimers() {
    for (int fired = 0; fired < 100000; ++fired) {
        Timer* next = nullptr;
        std::size_t nextIdx = 0;
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            Timer& t = timers_[i];
            if (t.cancelled) continue;
            if (!t.target) {
                t.cancelled = true;
                continue;
            }
            if (t.due <= time_ + kTimeEps && (!next || t.due < next->due)) {
                next = &t;
                nextIdx = i;
            }
        }
        if (!next) break;
        Ref<Component> target = next->target;
        std::string method = next->method;
        if (next->period > 0)
            next->due += next->period;
        else
            next->cancelled = true;
        (void)nextIdx;
        Value result;
        std::string err;
        if (!callMethod(*target, method, {}, result, err))
            logError("Trying to Invoke method: " + componentTypeName(*target) + "." + method + " couldn't be called (" +
                     err + ").");
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

} // namespace engine
