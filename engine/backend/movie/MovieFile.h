#pragma once
// A movie file opened for decoding. The decoder (libavformat/libavcodec/libswscale) is the module
// railrun-movie.so, loaded when the first movie is opened, so a window that plays no movie never
// loads the movie libraries; the backend's own tests link it in.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MovieFile {
public:
    virtual ~MovieFile() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// Decodes the next frame into `rgba` (width × height × 4) and gives its time in seconds
    /// (`previous` is the last frame's, for frames without a time); false at the end.
    virtual bool decodeNext(std::vector<uint8_t>& rgba, double previous, double& seconds) = 0;
};

/// What the movie module exports under `kMovieModuleEntry`.
struct MovieModule {
    const char* buildId; ///< `moduleBuildId()` of the build it belongs to
    /// Opens `file`; null with the reason when it cannot be decoded. `duration` is set when known.
    std::unique_ptr<MovieFile> (*open)(const std::filesystem::path& file, double& duration, std::string& err);
};
inline constexpr const char* kMovieModuleFile = "railrun-movie.so";
inline constexpr const char* kMovieModuleEntry = "railrun_movie_module";

} // namespace engine
