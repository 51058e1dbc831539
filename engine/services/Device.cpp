#include "engine/services/Device.h"

#include <chrono>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Log.h"

namespace engine {

ClockReading systemClock() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    ClockReading r;
    r.utcSeconds = duration<double>(since).count();
    const std::time_t t = std::time_t(r.utcSeconds);
    std::tm local{};
    if (localtime_r(&t, &local)) r.offsetMinutes = int(local.tm_gmtoff / 60);
    return r;
}

bool openWithDesktop(const std::string& url, std::string& err) {
    if (url.empty() || url[0] == '-') {  // an address never starts with '-'; the opener would take an option
        err = "refusing to open \"" + url + "\"";
        return false;
    }
    // Fork twice so the opener is adopted by init and never left a zombie of ours.
    const pid_t child = fork();
    if (child < 0) {
        err = "fork failed";
        return false;
    }
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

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
    virtualFraction_ += seconds;
    const double whole = std::floor(virtualFraction_ + 1e-9);  // 60 frames of 1/60 s make a second
    virtualUtc_ += int64_t(whole);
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

void Device::useDesktop() {
    useClockSource(systemClock);
    urlOpener = [](const std::string& url) {
        std::string err;
        if (!openWithDesktop(url, err)) logError("Device: cannot open " + url + ": " + err);
    };
}

void Device::onFrameBegin() {
    if (!source_ && world) addVirtual(world->unscaledDeltaTime());
}

RR_REGISTER_SERVICE(Device, 800)

} // namespace engine
