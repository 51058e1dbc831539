#pragma once
// Recording a session played in the window as a script of the runner's own commands, which
// `railrun --headless --script FILE` replays to the same state:
//
//   sandbox                      the replay keeps its store and files in a temporary folder
//   seed N                       the random generator's seed
//   ads movies                   rewarded videos play a movie before the reward, as in the window
//   clock set DATE OFFSET        the local time the session started at
//   screen W H                   the screen size
//   prefs set KIND KEY VALUE     every stored key as the session found it
//   file write-base64 NAME DATA  every file of the data folder
//   start-scene NAME             the scene the session started at, built without a frame
//   frames N / key … / mouse … / text … / navigate … / screen …   the frames and the input
//                                events between them, in order
//
// The window runs fixed frames of 1/60 s while it records, so the frame counts are all a
// replay needs of time.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/Input.h"

namespace engine {

class World;

class SessionRecorder final : public InputRecorder {
public:
    SessionRecorder() = default;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder() override;

    /// Creates (or replaces) the recording file; false with the reason.
    bool open(const std::filesystem::path& file, std::string& err);
    /// Writes what the session starts from (seed, clock, store, files, start scene; see above)
    /// and listens to the world's input from now on. Call before the start scene is built.
    void start(World& world, const std::string& startScene);
    /// Writes the frames run since the last event and stops listening.
    void finish();

    void inputEvent(const std::string& command) override;
    void frameBegins() override { ++frames_; }

    /// Frames counted since start.
    long long frames() const { return frames_; }

private:
    void flushFrames();
    void line(const std::string& text);

    std::ofstream out_;
    std::filesystem::path file_;
    World* world_ = nullptr;
    long long frames_ = 0, written_ = 0;
};

} // namespace engine
