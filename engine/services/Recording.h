#pragma once
// A service that keeps a short text for every outside request it serves, so that headless runs
// (the `services` script command, tests) can see what the game asked for.
#include <string>
#include <utility>
#include <vector>

#include "engine/World.h"

namespace engine {

class RecordingService : public Service {
public:
    /// Records since the last take, oldest first.
    const std::vector<std::string>& records() const { return records_; }
    std::vector<std::string> takeRecords() { return std::exchange(records_, {}); }

protected:
    void record(std::string text) { records_.push_back(std::move(text)); }

private:
    std::vector<std::string> records_;
};

} // namespace engine
