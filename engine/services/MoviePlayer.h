#pragma once
// The full-screen movie player. A movie plays in real (unscaled) time for its duration and then
// calls its onFinished; cancel() — or a touch, when the movie was started cancellable — ends it
// early the same way. Every play ends with exactly one onFinished call.
//
// Files are looked up by name in `folders` (by default content/movies/, the generated
// build/assets/movies/ and assets/movies/).
// Headless nothing is decoded: the duration comes from a sidecar "<file>.json" holding
// {"duration": SECONDS}, else from the MP4 header, else kDefaultDuration. In the window a
// MovieBackend decodes and draws the movie and supplies its duration.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"

namespace engine {

/// The window's decoder; the renderer draws the frame at MoviePlayer::elapsed().
class MovieBackend {
public:
    virtual ~MovieBackend() = default;
    /// Opens the movie; false (with the reason) when it cannot be decoded.
    virtual bool open(const std::filesystem::path& file, double& duration, std::string& err) = 0;
    virtual void close() = 0;
};

/// A movie's length without decoding it: the sidecar, else the MP4 header; false when neither.
bool readMovieDuration(const std::filesystem::path& file, double& seconds);

class MoviePlayer : public Service {
public:
    static constexpr double kDefaultDuration = 3.0;

    /// Starts `file` full screen (a movie already playing ends first). A missing or undecodable
    /// file is logged and ends at once: onFinished runs before play returns false.
    bool play(const std::string& file, std::function<void()> onFinished, bool cancelOnTouch = true);
    /// Ends the movie now (onFinished runs). Nothing when none plays.
    void cancel();
    /// A touch on the screen: cancels a cancellable movie. A pointer down latched by the Input
    /// service does the same at the start of a frame.
    void touch();

    bool playing() const { return playing_; }
    const std::filesystem::path& currentFile() const { return file_; }
    double elapsed() const { return elapsed_; }
    double duration() const { return duration_; }

    /// Where a movie name is looked up, in order. Empty: the defaults, computed when needed.
    std::vector<std::filesystem::path> folders;
    /// The full path of a movie name, or empty when no folder holds it.
    std::filesystem::path resolve(const std::string& file) const;

    /// Not owned; installed by the window backend.
    MovieBackend* backend = nullptr;

    void onFrameBegin() override;

private:
    void finish();
    std::vector<std::filesystem::path> searchFolders() const;

    bool playing_ = false;
    bool cancellable_ = true;
    std::filesystem::path file_;
    double elapsed_ = 0, duration_ = 0;
    std::function<void()> onFinished_;
};

} // namespace engine
