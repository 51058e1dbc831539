/*
 * Writes a played session as a text script, one command per line: first the starting state, then
 * the input commands with the number of frames between them. open must succeed before start, which
 * writes the state and attaches the recorder to the world's Input service. finish writes the
 * remaining frames, closes the file and detaches. Timing is kept as frame counts, not seconds.
 */
#include "engine/Replay.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Store.h"
#include "engine/World.h"
#include "engine/services/DataFiles.h"
#include "engine/services/Device.h"
#include "engine/services/Screen.h"

namespace engine {

namespace {
std::string jsonText(const std::string& s) {
    // JSON quoting escapes line breaks, so any text stays within its command's line. Invalid UTF-8
    // becomes the replacement character instead of making dump throw.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The store's own files; the store is written key by key instead.
bool isStoreFile(const std::string& name) { return name.rfind(kStoreFileName, 0) == 0; }

// 8 * 1048576 = 8388608 bytes; a file of exactly this size is still included.
constexpr std::size_t kLargestFile = 8u << 20;
} // namespace

SessionRecorder::~SessionRecorder() { finish(); }

bool SessionRecorder::open(const std::filesystem::path& file, std::string& err) {
    std::error_code ec;
    // A failure here is not reported separately; it shows up when the file cannot be opened.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) {
        err = "cannot write " + file.string();
        return false;
    }
    file_ = file;
    return true;
}

void SessionRecorder::line(const std::string& text) {
    out_ << text << '\n';
    out_.flush(); // a session that ends badly keeps what was played
}

void SessionRecorder::start(World& world, const std::string& startScene) {
    world_ = &world;
    line("# railrun: a recorded session; replay it with railrun --headless --script " + file_.filename().string());
    line("sandbox");
    line("seed " + std::to_string(randomSeed()));
    line("ads movies"); // rewarded videos play as in the window: a movie, then the reward
    if (const Device* d = world.service<Device>())
        line("clock set " + formatDateTime(d->now()) + " " + std::to_string(d->offsetMinutes()));
    if (const Screen* sc = world.service<Screen>())
        line("screen " + std::to_string(sc->width()) + " " + std::to_string(sc->height()));
    Store& store = world.store();
    for (const std::string& key : store.keys()) {
        auto v = store.get(key);
        if (!v) continue;
        switch (v->kind) {
        case PrefKind::Int:
            line("prefs set int " + jsonText(key) + " " + std::to_string(v->i));
            break;
        case PrefKind::Float: {
            char buf[32];
            // Nine significant digits are enough to read back the same float.
            std::snprintf(buf, sizeof buf, "%.9g", double(v->f));
            line("prefs set float " + jsonText(key) + " " + buf);
            break;
        }
        case PrefKind::Text:
            line("prefs set text " + jsonText(key) + " " + jsonText(v->s));
            break;
        }
    }
    if (!world.dataFolder.empty())
        for (const std::string& name : datafiles::list(world.dataFolder)) {
            if (isStoreFile(name)) continue;
            std::error_code ec;
            // On an error file_size returns the largest uintmax_t, so a file that cannot be
            // measured is skipped too.
            if (std::filesystem::file_size(world.dataFolder / name, ec) > kLargestFile) {
                log("Recording: " + name + " is too large to go into the recording; a replay starts without it");
                continue;
            }
            std::string err;
            auto bytes = datafiles::read(world.dataFolder, name, err);
            if (bytes) line("file write-base64 " + jsonText(name) + " " + datafiles::encodeBase64(*bytes));
        }
    if (!startScene.empty()) line("start-scene " + jsonText(startScene));
    // Attached after the setup lines, so no input command can land among them.
    if (auto* in = world.service<Input>()) in->recorder = this;
    frames_ = written_ = 0;
}

void SessionRecorder::flushFrames() {
    // With written_ at 120 and frames_ at 150 this writes "frames 30"; when they are equal it
    // writes nothing.
    if (frames_ > written_) line("frames " + std::to_string(frames_ - written_));
    written_ = frames_;
}

void SessionRecorder::inputEvent(const std::string& command) {
    if (!out_.is_open()) return;
    flushFrames();
    line(command);
}

void SessionRecorder::finish() {
    // Lets the destructor follow an explicit finish without writing the ending twice.
    if (!out_.is_open()) return;
    flushFrames();
    line("# end of the session: " + std::to_string(frames_) + " frames");
    out_.close();
    // The world may be gone already (World::current() is always a live one).
    if (world_ && world_ == World::current())
        if (auto* in = world_->service<Input>(); in && in->recorder == this) in->recorder = nullptr;
    world_ = nullptr;
}

} // namespace engine
