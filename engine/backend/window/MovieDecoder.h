#pragma once
// Decodes a movie file frame by frame into RGBA for the full-screen movie player, through the
// movie module (engine/backend/movie/MovieFile.h), loaded when the first movie is opened.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/MoviePlayer.h"

namespace engine {

class MovieFile;

class MovieDecoder final : public MovieBackend {
public:
    MovieDecoder();
    ~MovieDecoder() override;
    /// False, with the reason, when the file cannot be decoded or the movie module is missing.
    bool open(const std::filesystem::path& file, double& duration, std::string& err) override;
    void close() override;
    /// The frame shown at `seconds` into the movie (decoding forward as needed); null when none.
    const std::vector<uint8_t>* frameAt(double seconds);
    int width() const { return width_; }
    int height() const { return height_; }
    /// Increases each time a new frame was decoded (the renderer re-uploads then).
    uint64_t frameSerial() const { return serial_; }

private:
    bool decodeNext();
    std::unique_ptr<MovieFile> file_;
    std::vector<uint8_t> rgba_;
    int width_ = 0, height_ = 0;
    double framePts_ = -1;
    uint64_t serial_ = 0;
    bool ended_ = false;
};

} // namespace engine
