/*
 * Turns a co_await on one of the wait functions into a record in the routine's promise. The
 * functions fill in a relative wait, and await_suspend stores it with an absolute due time and the
 * counter value at which it began. Frame allocation and exceptions that escape a routine are
 * handled here too.
 */
#include "engine/Routine.h"

#include <exception>
#include <new>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
int64_t g_liveFrames = 0;
}

int64_t liveRoutineFrames() { return g_liveFrames; }

void* Routine::promise_type::operator new(std::size_t n) {
    ++g_liveFrames;
    return ::operator new(n);
}

void Routine::promise_type::operator delete(void* p, std::size_t n) noexcept {
    --g_liveFrames;
    ::operator delete(p, n);
}

// Runs inside the coroutine's catch handler, so the bare throw recovers the active exception.
// Returning normally takes the routine to its final suspend point, as if it had finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        logError("A routine stopped on an unknown exception.");
    }
}

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = w;
    World* world = p.world ? p.world : World::current();
    if (!world) return;
    // Seconds become a deadline on the matching clock: wait(0.5) at time 12 is due at 12.5.
    switch (w.kind) {
    case WaitKind::Time: p.wait.due = world->time() + w.due; break;
    case WaitKind::Realtime: p.wait.due = world->unscaledTime() + w.due; break;
    default: break;
    }
    // Fixed steps and frames are counted separately, so this number only compares with the counter
    // of its own kind.
    p.wait.frame = w.kind == WaitKind::FixedStep ? world->fixedStepCount() : world->frameCount();
}

detail::WaitAwaiter wait(double seconds) { return {RoutineWait{WaitKind::Time, seconds, {}, 0, 0}}; }
detail::WaitAwaiter waitRealtime(double seconds) { return {RoutineWait{WaitKind::Realtime, seconds, {}, 0, 0}}; }
detail::WaitAwaiter nextFrame() { return {RoutineWait{WaitKind::NextFrame, 0, {}, 0, 0}}; }
detail::WaitAwaiter endOfFrame() { return {RoutineWait{WaitKind::EndOfFrame, 0, {}, 0, 0}}; }
detail::WaitAwaiter nextFixedStep() { return {RoutineWait{WaitKind::FixedStep, 0, {}, 0, 0}}; }
// The predicate lives in the coroutine frame while waiting, so whatever it captures by reference
// must outlive the wait.
detail::WaitAwaiter until(std::function<bool()> predicate) {
    return {RoutineWait{WaitKind::Until, 0, std::move(predicate), 0, 0}};
}
detail::WaitAwaiter finished(RoutineId id) { return {RoutineWait{WaitKind::Routine, 0, {}, id.id, 0}}; }

} // namespace engine
