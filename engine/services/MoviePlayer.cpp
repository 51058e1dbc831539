/*
 * Plays one movie at a time and finds out how long it lasts. play turns the name into a path,
 * takes the length from the backend or from readMovieDuration, and sets the state that
 * onFrameBegin advances until the duration is reached. A started movie ends through finish,
 * whether by time, cancel, touch or another play, and finish calls the stored callback.
 */
#include "engine/services/MoviePlayer.h"

#include <array>
#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

uint64_t bigEndian(const unsigned char* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

/// Finds the box `type` among the boxes in [begin, end) of the stream; on success `begin` and
/// `end` are narrowed to its payload.
bool findBox(std::istream& in, uint64_t& begin, uint64_t& end, const char* type) {
    // begin and end change only when the box is found. Boxes that do not match are skipped by
    // their size without reading the payload.
    uint64_t at = begin;
    while (at + 8 <= end) {
        unsigned char head[16];
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
        uint64_t size = bigEndian(head, 4);
        uint64_t headerSize = 8;
        // Size 1 means that the real size follows the type as a 64-bit number, which makes the
        // header 16 bytes long.
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return false;
            size = bigEndian(head + 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - at;  // runs to the end
        }
        // The size includes the header, so a smaller one is malformed. Comparing with end - at,
        // not at + size with end, keeps a huge 64-bit size from wrapping round.
        if (size < headerSize || size > end - at) return false;
        if (std::equal(head + 4, head + 8, type)) {
            begin = at + headerSize;
            end = at + size;
            return true;
        }
        at += size;
    }
    return false;
}

/// The movie header's duration / time scale.
bool mp4Duration(const fs::path& file, double& seconds) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    const uint64_t size = fs::file_size(file, ec);
    if (ec) return false;
    uint64_t begin = 0, end = size;
    // The first call narrows the range to the payload of moov, so mvhd is looked for only inside
    // it.
    if (!findBox(in, begin, end, "moov") || !findBox(in, begin, end, "mvhd")) return false;
    std::array<unsigned char, 32> b{};
    in.clear();
    in.seekg(std::streamoff(begin));
    if (end - begin < 20 || !in.read(reinterpret_cast<char*>(b.data()), std::streamsize(std::min<uint64_t>(32, end - begin))))
        return false;
    uint64_t scale = 0, length = 0;
    // Version 1 stores its two leading times in 8 bytes each, which puts the scale at 20 and the
    // length at 24..31. Version 0 uses 4 bytes each, so they sit at 12 and 16..19 and 20 bytes are
    // enough.
    if (b[0] == 1) {
        if (end - begin < 32) return false;
        scale = bigEndian(&b[20], 4);
        length = bigEndian(&b[24], 8);
    } else {
        scale = bigEndian(&b[12], 4);
        length = bigEndian(&b[16], 4);
    }
    // Guards the division. A scale of 600 and a length of 1500 give 2.5 seconds.
    if (scale == 0) return false;
    seconds = double(length) / double(scale);
    return true;
}

} // namespace

bool readMovieDuration(const fs::path& file, double& seconds) {
    fs::path sidecar = file;
    // Added to the full name: "intro.mp4" has "intro.mp4.json".
    sidecar += ".json";
    if (std::ifstream side{sidecar}) {
        // With exceptions off, malformed text gives a discarded value, which is not an object and
        // so ends in the log message below.
        const auto j = nlohmann::json::parse(side, nullptr, false);
        if (j.is_object() && j.contains("duration") && j["duration"].is_number() && j["duration"].get<double>() >= 0) {
            seconds = j["duration"].get<double>();
            return true;
        }
        logError("MoviePlayer: " + sidecar.string() + " should hold {\"duration\": SECONDS}; ignored");
    }
    return mp4Duration(file, seconds);
}

std::vector<fs::path> MoviePlayer::searchFolders() const {
    // Folders set by the caller replace the defaults altogether.
    if (!folders.empty()) return folders;
    std::vector<fs::path> out;
    if (world && !world->contentFolder.empty()) {
        out.push_back(world->contentFolder / "movies");
        out.push_back(world->contentFolder.parent_path() / "assets" / "movies");
    }
#ifdef RAILRUN_SOURCE_DIR
    out.push_back(fs::path(RAILRUN_SOURCE_DIR) / "assets" / "movies");
#endif
    return out;
}

fs::path MoviePlayer::resolve(const std::string& file) const {
    if (file.empty()) return {};
    std::error_code ec;
    const fs::path p(file);
    // An absolute path bypasses the folders; a relative one takes the first folder that holds it.
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? p : fs::path{};
    for (const auto& folder : searchFolders())
        if (fs::is_regular_file(folder / p, ec)) return folder / p;
    return {};
}

bool MoviePlayer::play(const std::string& file, std::function<void()> onFinished, bool cancelOnTouch) {
    if (playing_) finish();
    const fs::path path = resolve(file);
    double length = kDefaultDuration;
    std::string err;
    if (path.empty()) err = "no movie file \"" + file + "\"";
    else if (backend && !backend->open(path, length, err)) err = "cannot play \"" + file + "\": " + err;
    else if (!backend && !readMovieDuration(path, length)) length = kDefaultDuration;
    if (!err.empty()) {
        logError("MoviePlayer: " + err);
        if (onFinished) onFinished();
        return false;
    }
    playing_ = true;
    cancellable_ = cancelOnTouch;
    file_ = path;
    elapsed_ = 0;
    duration_ = length;
    onFinished_ = std::move(onFinished);
    return true;
}

void MoviePlayer::cancel() {
    if (playing_) finish();
}

void MoviePlayer::touch() {
    if (playing_ && cancellable_) finish();
}

void MoviePlayer::finish() {
    if (backend) backend->close();
    playing_ = false;
    file_.clear();
    // The callback is moved out and the state reset before the call, because a play made inside it
    // sets these same fields; resetting afterwards would wipe out the new movie. The explicit null
    // is needed as a moved-from std::function has no specified content.
    auto done = std::move(onFinished_);
    onFinished_ = nullptr;
    if (done) done();  // last: it may start another movie
}

void MoviePlayer::onFrameBegin() {
    if (!playing_ || !world) return;
    elapsed_ += world->unscaledDeltaTime();
    // Frame times summed as doubles can land a hair under the duration; the tolerance saves an
    // extra frame.
    if (elapsed_ + 1e-9 >= duration_) finish();
}

RR_REGISTER_SERVICE(MoviePlayer, 800)

} // namespace engine
