/*
 * Plays a movie forward only, holding one RGBA picture that each decoded frame overwrites. Opening
 * drops the previous movie, obtains the module and sizes the picture; after that, asking for a
 * time decodes as many frames as it takes to reach it. Asking for an earlier time returns the
 * picture already held.
 */
#include "engine/backend/window/MovieDecoder.h"

#include <cstring>

#include "engine/Modules.h"
#include "engine/backend/movie/MovieFile.h"

// Defined when the decoder is linked into the executable (the backend's tests), else null.
extern "C" const engine::MovieModule railrun_movie_module __attribute__((weak));

namespace engine {

namespace {
const MovieModule* movieModule(std::string& err) {
    if (&railrun_movie_module) return &railrun_movie_module;
    auto* m = static_cast<const MovieModule*>(loadModuleEntry(kMovieModuleFile, kMovieModuleEntry, err));
    // A module without a build id is refused just like one whose id differs.
    if (m && (!m->buildId || std::strcmp(m->buildId, moduleBuildId()) != 0)) {
        err = std::string(kMovieModuleFile) + " belongs to another build";
        return nullptr;
    }
    return m;
}
} // namespace

MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

// The serial keeps counting across movies, so the next movie's first frame still has a new number.
void MovieDecoder::close() {
    file_.reset();
    rgba_.clear();
    width_ = height_ = 0;
    framePts_ = -1;
    ended_ = false;
}

bool MovieDecoder::open(const std::filesystem::path& file, double& duration, std::string& err) {
    close();
    const MovieModule* module = movieModule(err);
    if (!module) {
        err = "the movie decoder did not load: " + err;
        return false;
    }
    file_ = module->open(file, duration, err);
    if (!file_) return false;
    width_ = file_->width();
    height_ = file_->height();
    rgba_.assign(std::size_t(width_) * height_ * 4, 0);
    return true;
}

bool MovieDecoder::decodeNext() {
    if (!file_ || ended_) return false;
    double t = 0;
    if (!file_->decodeNext(rgba_, framePts_, t)) {
        ended_ = true;
        return false;
    }
    framePts_ = t;
    ++serial_;
    return true;
}

// With frames at 0, 0.04 and 0.08, asking for 0.05 stops at 0.08. After the end, the last picture
// stays.
const std::vector<uint8_t>* MovieDecoder::frameAt(double seconds) {
    if (!file_) return nullptr;
    if (framePts_ < 0 && !decodeNext()) return nullptr;
    // Decode forward until the frame on show is the one due at `seconds` (at most one frame early).
    while (!ended_ && framePts_ + 1e-6 < seconds)
        if (!decodeNext()) break;
    return &rgba_;
}

} // namespace engine
