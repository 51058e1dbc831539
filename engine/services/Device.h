#pragma once
// The device: vibration, opening addresses, quitting, and the local date-time. Headless the
// clock is virtual (settable by `clock set|advance`, and it moves on by every frame's unscaled
// time); in the window it reads a clock source, the system clock by default.
#include <functional>
#include <string>

#include "engine/services/DateTime.h"
#include "engine/services/Recording.h"

namespace engine {

/// One reading of a clock: the instant and the local offset in force then.
struct ClockReading {
    double utcSeconds = 0;  ///< since 1970-01-01T00:00:00 UTC
    int offsetMinutes = 0;  ///< local − UTC
};
using ClockSource = std::function<ClockReading()>;

class Device : public RecordingService {
public:
    /// The virtual clock's start: 2025-01-01T12:00:00 UTC, so headless runs are repeatable.
    static constexpr int64_t kVirtualStartUtc = 1735732800;

    void vibrate();
    /// Records "open URL"; in the window also hands it to the desktop's opener
    /// (engine/backend/desktop).
    void openURL(const std::string& url);
    /// Records "quit" and raises the flag the app loop reads.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    void clearQuitRequest() { quitRequested_ = false; }

    // ---- date-time
    LocalDateTime now() const;
    LocalDateTime utcNow() const;
    /// The current instant in seconds (fractions kept).
    double utcSeconds() const;
    int offsetMinutes() const;
    /// Sets the local date-time (and its offset). Switches to the virtual clock, which then
    /// moves on with frames.
    void setNow(const LocalDateTime& local);
    /// Moves the clock by `seconds` (either clock; negative turns it back).
    void advance(double seconds);
    /// Reads `source` instead of the virtual clock (the window: the system clock).
    void useClockSource(ClockSource source);
    bool clockIsVirtual() const { return !source_; }

    /// Where openURL hands addresses; empty records only (headless).
    std::function<void(const std::string&)> urlOpener;

    void onFrameBegin() override;

private:
    bool quitRequested_ = false;
    // Whole seconds and a small fraction apart, so that summing 1/60 s frames stays exact enough
    // at today's epoch values (a double near 1.7e9 s only resolves ~0.2 µs).
    int64_t virtualUtc_ = kVirtualStartUtc;
    double virtualFraction_ = 0;
    int virtualOffset_ = 0;
    void addVirtual(double seconds);
    ClockSource source_;
    double sourceSkew_ = 0;  // `advance` on a real clock
};

} // namespace engine
