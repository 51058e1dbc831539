#pragma once
// The backend without a window: frames of exactly 1/60 s on a virtual clock, nothing rendered,
// so runs are repeatable and as fast as the machine allows.
#include "engine/App.h"

namespace engine {

class HeadlessApp final : public App {
public:
    const char* name() const override { return "headless"; }
    bool open(World&, const AppOptions&, std::string&) override { return true; }
    void stepFrames(World& world, int n) override;
    bool screenshot(World& world, const std::filesystem::path& file, std::string& err) override;
    /// Runs `opts.seconds` of frames (less when the game quits) and returns 0.
    int play(World& world, const AppOptions& opts) override;
    bool rendersFrames() const override { return false; }
};

} // namespace engine
