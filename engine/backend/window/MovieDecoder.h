#pragma once
// Decodes a movie file (any container and codec libavformat/libavcodec know, .mp4 in practice)
// frame by frame into RGBA for the full-screen movie player.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/MoviePlayer.h"

namespace engine {

class MovieDecoder final : public MovieBackend {
public:
    MovieDecoder();
    ~MovieDecoder() override;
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
    struct Av;
    std::unique_ptr<Av> av_;
    std::vector<uint8_t> rgba_;
    int width_ = 0, height_ = 0;
    double framePts_ = -1;
    uint64_t serial_ = 0;
    bool ended_ = false;
};

} // namespace engine
