#pragma once
// Routines: C++20 coroutines owned by a component. Starting one runs it at once up to its first
// wait; the world resumes it in the first frame (or fixed step) where its wait is over.
// Stopping a routine destroys its coroutine frame, running the destructors of its locals.
//
//   engine::Routine blink() {
//       while (true) { lamp->setEnabled(!lamp->enabled()); co_await engine::wait(0.5); }
//   }
//   startRoutine(blink());
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class World;

enum class WaitKind { None, Time, Realtime, NextFrame, EndOfFrame, FixedStep, Until, Routine };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double due = 0;                      ///< Time / Realtime
    std::function<bool()> predicate;     ///< Until
    uint64_t routine = 0;                ///< Routine: id of the routine awaited
    uint64_t frame = 0;                  ///< frame (or fixed step) in which the wait began
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        World* world = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Counted so tests can prove that stopped routines free their frames.
        static void* operator new(std::size_t n);
        static void operator delete(void* p, std::size_t n) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

/// Number of coroutine frames alive (tests check stopped routines free theirs).
int64_t liveRoutineFrames();

namespace detail {
struct WaitAwaiter {
    RoutineWait w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of scaled game time.
detail::WaitAwaiter wait(double seconds);
/// Waits `seconds` of real (unscaled) time.
detail::WaitAwaiter waitRealtime(double seconds);
/// Resumes in the next frame's update.
detail::WaitAwaiter nextFrame();
/// Resumes at the end of this frame, after rendering.
detail::WaitAwaiter endOfFrame();
/// Resumes after the next fixed step.
detail::WaitAwaiter nextFixedStep();
/// Resumes in the first frame where `predicate` holds (checked once per frame).
detail::WaitAwaiter until(std::function<bool()> predicate);
struct RoutineId;
/// Resumes once the given routine has finished (or was stopped).
detail::WaitAwaiter finished(RoutineId id);

} // namespace engine
