#include "engine/SceneLoaderFiles.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/Png.h"

namespace engine::files {

namespace {

bool readBytes(const std::filesystem::path& file, std::vector<uint8_t>& out, std::string& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err = "cannot read " + file.string();
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

/// A cache key that changes when the file does.
std::string fileKey(const std::filesystem::path& file) {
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

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool decodeWav(const std::vector<uint8_t>& b, Samples& out, std::string& err) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        err = "not a RIFF/WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        std::size_t size = le32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t avail = std::min(size, b.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) {
                err = "the fmt chunk is too short";
                return false;
            }
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            if (format == 0xFFFE && avail >= 26) format = le16(chunk + 8 + 24);  // extensible: sub-format GUID
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = avail;  // a truncated data chunk keeps what is there
        }
        pos = body + size + (size & 1);
    }
    if (!channels || !rate) {
        err = "no fmt chunk";
        return false;
    }
    if (!data) {
        err = "no data chunk";
        return false;
    }
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && (bits == 32 || bits == 64);
    if (!pcm && !flt) {
        err = "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return false;
    }
    const std::size_t bytes = bits / 8, frameBytes = bytes * channels;
    const std::size_t frames = dataSize / frameBytes;
    out.sampleRate = int(rate);
    out.mono.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (std::size_t c = 0; c < channels; ++c) {
            const uint8_t* p = data + f * frameBytes + c * bytes;
            double s = 0;
            if (flt && bits == 32) {
                float x;
                std::memcpy(&x, p, 4);
                s = x;
            } else if (flt) {
                double x;
                std::memcpy(&x, p, 8);
                s = x;
            } else if (bits == 8) {
                s = (double(p[0]) - 128.0) / 128.0;
            } else if (bits == 16) {
                s = double(int16_t(le16(p))) / 32768.0;
            } else if (bits == 24) {
                int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                s = double(v) / 8388608.0;
            } else {
                s = double(int32_t(le32(p))) / 2147483648.0;
            }
            sum += s;
        }
        out.mono[f] = float(sum / channels);
    }
    return true;
}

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
    auto& c = cache<Samples>();
    std::shared_ptr<const Samples> s;
    if (auto it = c.find(key); it != c.end()) s = it->second;
    if (!s) {
        std::vector<uint8_t> bytes;
        if (!readBytes(file, bytes, err)) return nullptr;
        auto d = std::make_shared<Samples>();
        if (!decodeWav(bytes, *d, err)) {
            err = file.string() + ": " + err;
            return nullptr;
        }
        s = d;
        c[key] = s;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = s->sampleRate;
    clip->samples = s->mono;
    clip->duration = s->sampleRate ? double(s->mono.size()) / s->sampleRate : 0.0;
    return clip;
}

} // namespace engine::files
