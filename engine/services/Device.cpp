/*
 * Records device actions and tells the date-time from one of two clocks. An installed source is
 * read at each query and shifted by a skew; without one, a virtual clock moves on at each frame's
 * start. setNow returns to the virtual clock, while useClockSource drops the skew.
 */
#include "engine/services/Device.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/Log.h"

namespace engine {

void Device::vibrate() { record("vibrate"); }

void Device::openURL(const std::string& url) {
    record("open " + url);
    if (!urlOpener) return;
    urlOpener(url);
}

void Device::quit() {
    record("quit");
    quitRequested_ = true;
}

double Device::utcSeconds() const {
    return source_ ? source_().utcSeconds + sourceSkew_ : double(virtualUtc_) + virtualFraction_;
}

int Device::offsetMinutes() const { return source_ ? source_().offsetMinutes : virtualOffset_; }

LocalDateTime Device::now() const {
    if (!source_) return fromUnixSeconds(virtualUtc_, virtualOffset_);
    // One reading supplies both instant and offset, so the two belong together.
    const ClockReading r = source_();
    return fromUnixSeconds(int64_t(std::floor(r.utcSeconds + sourceSkew_)), r.offsetMinutes);
}

LocalDateTime Device::utcNow() const { return withOffset(now(), 0); }

void Device::setNow(const LocalDateTime& local) {
    source_ = nullptr;
    sourceSkew_ = 0;
    virtualUtc_ = toUnixSeconds(local);
    virtualFraction_ = 0;
    virtualOffset_ = local.offsetMinutes;
}

void Device::addVirtual(double seconds) {
    // Negative steps borrow a second: from 0, -0.25 gives whole -1 and fraction 0.75.
    virtualFraction_ += seconds;
    const double whole = std::floor(virtualFraction_ + 1e-9);  // 60 frames of 1/60 s make a second
    virtualUtc_ += int64_t(whole);
    // The tolerance can carry a second slightly early, which would leave a fraction just below
    // zero.
    virtualFraction_ = std::max(0.0, virtualFraction_ - whole);
}

void Device::advance(double seconds) {
    if (source_) sourceSkew_ += seconds;
    else addVirtual(seconds);
}

void Device::useClockSource(ClockSource source) {
    source_ = std::move(source);
    sourceSkew_ = 0;
}

void Device::onFrameBegin() {
    if (!source_ && world) addVirtual(world->unscaledDeltaTime());
}

RR_REGISTER_SERVICE(Device, 800)

} // namespace engine
