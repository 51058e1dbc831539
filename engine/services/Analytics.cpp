/*
 * Checks a design event's name, passes it to record and then appends it as one timestamped line to
 * a log in the world's data folder.
 */
#include "engine/services/Analytics.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/Log.h"
#include "engine/services/Device.h"

namespace engine {

void Analytics::designEvent(const std::string& name) {
    // A line break would split one event over two log lines, so it is refused before anything is
    // recorded.
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos) {
        logError("Analytics: a design event needs a one-line name, got \"" + name + "\"");
        return;
    }
    record(name);
    if (!world || world->dataFolder.empty()) return;  // no data folder (unit tests): recorded only
    const Device* device = world->service<Device>();
    const std::string when = device ? formatDateTime(device->now(), true) : "";
    const auto path = world->dataFolder / kLogFile;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << when << '\t' << name << '\n';
    // A failed open also leaves the stream false.
    if (!out) logError("Analytics: cannot append to " + path.string() + ": " + std::strerror(errno));
}

RR_REGISTER_SERVICE(Analytics, 800)

} // namespace engine
