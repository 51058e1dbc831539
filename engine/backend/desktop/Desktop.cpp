#include "engine/backend/desktop/Desktop.h"

#include <cerrno>
#include <chrono>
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
    if (url.empty() || url[0] == '-') { // an address never starts with '-'; the opener would take an option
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

namespace {
void useOpener(Device& device) {
    device.urlOpener = [](const std::string& url) {
        std::string err;
        if (!openWithDesktop(url, err)) logError("Device: cannot open " + url + ": " + err);
    };
}
} // namespace

void useDesktop(Device& device) {
    device.useClockSource(systemClock);
    useOpener(device);
}

void useDesktopForRecording(Device& device) {
    useOpener(device);
    const ClockReading r = systemClock();
    device.useClockSource([r] { return r; });
    LocalDateTime now = device.now(); // the system's local time, read through the fixed reading
    device.setNow(now);               // back on the virtual clock, from that instant
}

} // namespace engine
