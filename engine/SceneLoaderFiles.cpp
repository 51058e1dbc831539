/*
 * Turns PNG and WAV files into textures and clips, keeping decoded data in one map per kind for
 * later loads of an unchanged file. A texture is decoded at load time, while a clip takes two
 * steps: loadWav reads just the chunk headers for rate and duration, and the clip's readSamples
 * callback decodes the samples when it is called. Both steps go through readWavLayout, which gets
 * its bytes from a callback, so a file on disk and a buffer in memory obey the same rules.
 * convertWav relies on the checks made there, so the layout must be read first.
 */
#include "engine/SceneLoaderFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "engine/Png.h"

namespace engine::files {

namespace {

// Reads the whole file into `out`. Size query and opening are both checked before the resize,
// because file_size returns the largest uintmax_t on failure and must not be used as a length.
bool readBytes(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string& err) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec); // fails for a folder
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        err = "cannot read " + file.string();
        return false;
    }
    out.resize(std::size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    out.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0))); // shrunk while read
    return true;
}

/// A cache key that changes when the file does.
std::string fileKey(const std::filesystem::path& file) {
    // Errors are not reported here: a missing file still yields a key, and the read that follows
    // the cache miss gives the reason.
    std::error_code ec;
    auto abs = std::filesystem::absolute(file, ec);
    auto size = std::filesystem::file_size(file, ec);
    auto time = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    return abs.string() + "|" + std::to_string(size) + "|" + std::to_string(time);
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
struct Samples {
    int sampleRate = 0;
    std::vector<float> mono;
};

// Assembled byte by byte, so the result depends neither on the machine's byte order nor on the
// alignment of `p`.
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

/// What a WAV file's chunk headers say: its encoding and where its samples are.
struct WavLayout {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool hasData = false;
    std::size_t dataOffset = 0, dataSize = 0;
    // pcm and flt together list what convertWav can decode. A width added here needs a branch
    // there, since its last branch takes whatever is left as 32-bit PCM.
    bool pcm() const { return format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32); }
    bool flt() const { return format == 3 && (bits == 32 || bits == 64); }
    std::size_t frameBytes() const { return std::size_t(bits / 8) * channels; }
    // Counts whole frames: 10 bytes of 16-bit stereo are 10 / 4 = 2 frames, and the last 2 bytes
    // are dropped. A layout without channels or bits gives 0 instead of dividing by zero.
    std::size_t frames() const { return frameBytes() ? dataSize / frameBytes() : 0; }
};

/// Reads `n` bytes at `offset` of the file into `out`; false past its end.
using ReadAt = std::function<bool(std::size_t offset, uint8_t* out, std::size_t n)>;

/// Walks the chunks of a RIFF/WAVE file of `size` bytes, reading only their headers and the fmt
/// chunk, and checks that its encoding is one the decoder knows.
bool readWavLayout(std::size_t size, const ReadAt& read, WavLayout& w, std::string& err) {
    uint8_t head[12];
    if (size < 12 || !read(0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        err = "not a RIFF/WAVE file";
        return false;
    }
    std::size_t pos = 12;
    // Runs while a full 8-byte chunk header fits. Unknown chunks are skipped by their size, and a
    // repeated fmt or data chunk replaces what the earlier one set.
    while (pos + 8 <= size) {
        uint8_t chunk[8];
        if (!read(pos, chunk, 8)) break;
        std::size_t chunkSize = le32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t avail = std::min(chunkSize, size - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) {
                err = "the fmt chunk is too short";
                return false;
            }
            // Long enough to reach the first two bytes of the sub-format, at offsets 24 and 25; a
            // plain 16-byte chunk fills just the front.
            uint8_t fmt[26] = {};
            if (!read(body, fmt, std::min<std::size_t>(avail, sizeof fmt))) break;
            w.format = le16(fmt);
            w.channels = le16(fmt + 2);
            w.rate = le32(fmt + 4);
            w.bits = le16(fmt + 14);
            if (w.format == 0xFFFE && avail >= 26) w.format = le16(fmt + 24); // extensible: sub-format GUID
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            w.hasData = true;
            w.dataOffset = body;
            w.dataSize = avail; // a truncated data chunk keeps what is there
        }
        // Chunks are padded to an even length, so a 5-byte chunk moves on by 8 + 5 + 1 = 14 bytes.
        // The declared size counts here, not the clamped one, so a truncated chunk ends the walk.
        pos = body + chunkSize + (chunkSize & 1);
    }
    // Also refuses a fmt chunk that states zero channels or a zero rate, because later code
    // divides by both.
    if (!w.channels || !w.rate) {
        err = "no fmt chunk";
        return false;
    }
    if (!w.hasData) {
        err = "no data chunk";
        return false;
    }
    if (!w.pcm() && !w.flt()) {
        err = "unsupported WAV encoding (format " + std::to_string(w.format) + ", " + std::to_string(w.bits) + " bits)";
        return false;
    }
    return true;
}

/// Mixes the samples of a data chunk down to mono.
void convertWav(const WavLayout& w, const uint8_t* data, Samples& out) {
    const std::size_t bytes = w.bits / 8, frameBytes = w.frameBytes();
    const std::size_t frames = w.frames();
    const bool flt = w.flt();
    out.sampleRate = int(w.rate);
    out.mono.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (std::size_t c = 0; c < w.channels; ++c) {
            const uint8_t* p = data + f * frameBytes + c * bytes;
            double s = 0;
            if (flt && w.bits == 32) {
                float x;
                std::memcpy(&x, p, 4);
                s = x;
            } else if (flt) {
                double x;
                std::memcpy(&x, p, 8);
                s = x;
            } else if (w.bits == 8) {
                // 8-bit samples are unsigned around 128: 0 gives -1.0, 128 gives 0.0 and 255 about
                // 0.992.
                s = (double(p[0]) - 128.0) / 128.0;
            } else if (w.bits == 16) {
                s = double(int16_t(le16(p))) / 32768.0;
            } else if (w.bits == 24) {
                // The three bytes go to the top of the word so that the shift back down carries
                // the sign: 00 00 80 becomes 0x80000000, then -8388608, which scales to -1.0.
                int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                s = double(v) / 8388608.0;
            } else {
                s = double(int32_t(le32(p))) / 2147483648.0;
            }
            sum += s;
        }
        // The mean keeps a mix of full-scale channels in range: 1.0 and 1.0 give 1.0, not 2.0.
        out.mono[f] = float(sum / w.channels);
    }
}

bool decodeWav(const std::vector<uint8_t>& b, Samples& out, std::string& err) {
    WavLayout w;
    const ReadAt read = [&b](std::size_t offset, uint8_t* dst, std::size_t n) {
        // Compared by subtraction, so offset + n cannot overflow.
        if (offset > b.size() || n > b.size() - offset) return false;
        std::memcpy(dst, b.data() + offset, n);
        return true;
    };
    if (!readWavLayout(b.size(), read, w, err)) return false;
    convertWav(w, b.data() + w.dataOffset, out);
    return true;
}

/// The layout of a WAV file from its chunk headers, without reading its samples.
bool readWavFileLayout(const std::filesystem::path& file, WavLayout& w, std::string& err) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!in || ec) {
        err = "cannot read " + file.string();
        return false;
    }
    const ReadAt read = [&in](std::size_t offset, uint8_t* dst, std::size_t n) {
        // A read that ran into the end leaves the stream failed, and seekg would then do nothing.
        in.clear();
        in.seekg(std::streamoff(offset));
        in.read(reinterpret_cast<char*>(dst), std::streamsize(n));
        return in.gcount() == std::streamsize(n);
    };
    if (!readWavLayout(std::size_t(size), read, w, err)) {
        err = file.string() + ": " + err;
        return false;
    }
    return true;
}

// One map per decoded type, created on first use. Nothing here removes entries, so a changed file
// adds a second one under its new key.
template <class T>
std::map<std::string, std::shared_ptr<const T>>& cache() {
    static std::map<std::string, std::shared_ptr<const T>> c;
    return c;
}

} // namespace

std::shared_ptr<Texture> loadPng(const std::filesystem::path& file, std::string& err) {
    const std::string key = fileKey(file);
    auto& c = cache<Pixels>();
    std::shared_ptr<const Pixels> px;
    if (auto it = c.find(key); it != c.end()) px = it->second;
    if (!px) {
        std::vector<uint8_t> bytes;
        // Failures are not cached, so the next load of the same file tries again.
        if (!readBytes(file, bytes, err)) return nullptr;
        auto p = std::make_shared<Pixels>();
        std::string why;
        if (!decodePng(bytes, p->width, p->height, p->rgba, &why)) {
            err = file.string() + " " + why;
            return nullptr;
        }
        px = p;
        c[key] = px;
    }
    auto tex = std::make_shared<Texture>();
    tex->width = px->width;
    tex->height = px->height;
    tex->rgba = px->rgba;
    return tex;
}

std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string& err) {
    const std::string key = fileKey(file);
    auto clip = std::make_shared<AudioClip>();
    auto& c = cache<Samples>();
    if (auto it = c.find(key); it != c.end()) {
        clip->sampleRate = it->second->sampleRate;
        clip->duration = clip->sampleRate ? double(it->second->mono.size()) / clip->sampleRate : 0.0;
    } else {
        // Only the header is read now; most clips of a run are never played (none headless).
        WavLayout w;
        if (!readWavFileLayout(file, w, err)) return nullptr;
        clip->sampleRate = int(w.rate);
        // The rate is nonzero once the layout was accepted. 176400 data bytes of 16-bit stereo at
        // 22050 Hz are 44100 frames, or 2 seconds.
        clip->duration = double(w.frames()) / w.rate;
    }
    // `file` and `key` are captured by value because the callback outlives this call. It looks in
    // the cache again, since another clip of the same file may have been decoded meanwhile; on
    // failure `out` stays as it was.
    clip->readSamples = [file, key](AudioClip& out) {
        auto& samples = cache<Samples>();
        std::shared_ptr<const Samples> s;
        if (auto it = samples.find(key); it != samples.end()) s = it->second;
        if (!s) {
            std::vector<uint8_t> bytes;
            std::string why;
            auto d = std::make_shared<Samples>();
            if (!readBytes(file, bytes, why) || !decodeWav(bytes, *d, why)) {
                // Changed or removed since its header was read: the clip plays as silence.
                logError(file.string() + ": " + why);
                return;
            }
            s = d;
            samples[key] = s;
        }
        out.sampleRate = s->sampleRate;
        out.samples = s->mono;
        out.duration = s->sampleRate ? double(s->mono.size()) / s->sampleRate : 0.0;
    };
    return clip;
}

} // namespace engine::files
