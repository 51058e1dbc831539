#pragma once
// The analytics layer, local: every design event is recorded and appended to
// `<data folder>/analytics.log` as one line "<local date-time with offset>\t<name>".
#include <string>

#include "engine/services/Recording.h"

namespace engine {

class Analytics : public RecordingService {
public:
    static constexpr const char* kLogFile = "analytics.log";
    void designEvent(const std::string& name);
};

} // namespace engine
