/*
 * Checks how WAV files become audio clips: rate and length come from the header at load time, the
 * samples only when loadSamples is called. Small helpers assemble the files byte by byte, from
 * numbers to chunks to a whole RIFF file, so a test can choose the encoding, leave a chunk out or
 * declare a wrong size. The fixture writes the bytes into a scratch folder, since the loader takes
 * a path.
 */
#include "engine/SceneLoaderFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {
// Named, so a unity build can put these helpers beside other tests' own.
namespace wavfile {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// RIFF numbers are little-endian, low byte first; put32 relies on this by writing its low half
// first.
void put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}
// A nonzero `declared` replaces the real size in the header, for a chunk that claims more than it
// holds. The pad byte after an odd body is not counted in the size.
void chunk(Bytes& b, const char* id, const Bytes& body, uint32_t declared = 0) {
    b.insert(b.end(), id, id + 4);
    put32(b, declared ? declared : uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}
Bytes fmt(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t subFormat = 0) {
    Bytes f;
    put16(f, format);
    put16(f, channels);
    put32(f, rate);
    // Bytes per second, then bytes per frame: stereo 16-bit at 8000 Hz gives 32000 and 4.
    put32(f, rate * channels * bits / 8);
    put16(f, uint16_t(channels * bits / 8));
    put16(f, bits);
    // In the extensible form the real encoding is in subFormat, after 22 (the size of the
    // extension), the valid bits and the channel mask. The resize fills up the rest: 16 + 2 + 22 =
    // 40 bytes.
    if (format == 0xFFFE) {
        put16(f, 22);
        put16(f, bits);
        put32(f, 0);
        put16(f, subFormat);
        f.resize(40);
    }
    return f;
}
Bytes riff(const Bytes& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size counts the four letters "WAVE" and the chunks, but not the eight bytes before
    // them.
    put32(b, uint32_t(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes pcm16(std::initializer_list<int16_t> v) {
    Bytes b;
    for (int16_t s : v) put16(b, uint16_t(s));
    return b;
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = ::testing::TempDir() + "railrun-wav-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& name, const Bytes& b) {
        fs::path p = dir_ / name;
        // The temporary stream closes at the end of this statement, so the file is complete when
        // its path is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return p;
    }
    fs::path dir_;
};

// Each encoding the decoder knows: the header alone gives rate and length, the samples (mixed to
// mono) come when the clip is first played.
TEST_F(WavFiles, LengthFromTheHeaderSamplesWhenPlayed) {
    Bytes f32;
    for (float x : {0.5f, -0.25f}) {
        uint32_t u;
        // Copies the float's bits unchanged, since the file stores the raw IEEE value.
        std::memcpy(&u, &x, 4);
        put32(f32, u);
    }
    Bytes odd; // an odd-sized chunk before the data is padded to an even size
    chunk(odd, "LIST", Bytes{1, 2, 3});
    chunk(odd, "fmt ", fmt(1, 1, 1000, 8));
    // 8-bit samples are unsigned with silence at 128, so 192 reads as (192 - 128) / 128 = 0.5.
    chunk(odd, "data", Bytes{128 + 64, 128 - 64, 128});
    Bytes truncated; // a data chunk declaring more than the file holds keeps what is there
    chunk(truncated, "fmt ", fmt(1, 1, 1000, 16));
    // Declares 1000 bytes but holds 4, so two samples are expected and a length of 2 / 1000 s.
    chunk(truncated, "data", pcm16({16384, 8192}), 1000);

    struct Case {
        const char* name;
        Bytes file;
        int rate;
        std::vector<float> mono;
    } cases[] = {
        {"stereo 16-bit",
         riff([] {
             Bytes c;
             chunk(c, "fmt ", fmt(1, 2, 8000, 16));
             // Two frames of left and right, averaged: (16384 + 0) / 2 / 32768 = 0.25, and two
             // times -16384 gives -0.5.
             chunk(c, "data", pcm16({16384, 0, -16384, -16384}));
             return c;
         }()),
         8000,
         {0.25f, -0.5f}},
        {"float 32-bit",
         riff([&] {
             Bytes c;
             chunk(c, "fmt ", fmt(3, 1, 22050, 32));
             chunk(c, "data", f32);
             return c;
         }()),
         22050,
         {0.5f, -0.25f}},
        {"extensible 16-bit",
         riff([] {
             Bytes c;
             chunk(c, "fmt ", fmt(0xFFFE, 1, 44100, 16, 1));
             chunk(c, "data", pcm16({-32768}));
             return c;
         }()),
         44100,
         {-1.0f}},
        {"8-bit after an odd chunk", riff(odd), 1000, {0.5f, -0.5f, 0.0f}},
        {"truncated data", riff(truncated), 1000, {0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        // Each row overwrites the same clip.wav, so its samples have to be loaded before the next
        // row writes.
        auto clip = engine::files::loadWav(write("clip.wav", c.file), err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->sampleRate, c.rate);
        EXPECT_DOUBLE_EQ(clip->duration, double(c.mono.size()) / c.rate);
        EXPECT_TRUE(clip->samples.empty());
        engine::loadSamples(*clip);
        ASSERT_EQ(clip->samples.size(), c.mono.size());
        for (std::size_t i = 0; i < c.mono.size(); ++i) EXPECT_NEAR(clip->samples[i], c.mono[i], 1e-4) << i;
    }
}

// A file the decoder cannot play is refused from its header, with the reason.
TEST_F(WavFiles, RefusedFromTheHeaderWithTheReason) {
    Bytes noData, noFmt, shortFmt, adpcm;
    chunk(noData, "fmt ", fmt(1, 1, 8000, 16));
    chunk(noFmt, "data", pcm16({1, 2}));
    // Ten bytes are fewer than the 16 that the basic format fields take.
    chunk(shortFmt, "fmt ", Bytes(10, 0));
    chunk(adpcm, "fmt ", fmt(2, 1, 8000, 4));
    chunk(adpcm, "data", Bytes{1, 2});
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        {"too short", Bytes{'R', 'I', 'F', 'F'}, "not a RIFF/WAVE file"},
        {"no data", riff(noData), "no data chunk"},
        {"no fmt", riff(noFmt), "no fmt chunk"},
        {"short fmt", riff(shortFmt), "the fmt chunk is too short"},
        {"ADPCM", riff(adpcm), "unsupported WAV encoding (format 2, 4 bits)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        const fs::path file = write(std::string(c.name) + ".wav", c.file);
        EXPECT_FALSE(engine::files::loadWav(file, err));
        // The whole message is compared, so it must begin with the file's path and add nothing
        // after the reason.
        EXPECT_EQ(err, file.string() + ": " + c.reason);
    }
    std::string err;
    EXPECT_FALSE(engine::files::loadWav(dir_ / "missing.wav", err));
    EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
}

// A file removed between its header and its first play: the clip stays silent, with a log line.
TEST_F(WavFiles, GoneBeforePlayedIsSilentAndLogged) {
    Bytes c;
    chunk(c, "fmt ", fmt(1, 1, 8000, 16));
    chunk(c, "data", pcm16({1, 2, 3}));
    const fs::path file = write("gone.wav", riff(c));
    std::string err;
    auto clip = engine::files::loadWav(file, err);
    ASSERT_TRUE(clip) << err;
    fs::remove(file);
    // Empties the log first, so the single line expected below can only come from loadSamples.
    engine::logbuf::drain();
    engine::loadSamples(*clip);
    EXPECT_TRUE(clip->samples.empty());
    auto lines = engine::logbuf::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gone.wav"), std::string::npos) << lines[0];
}

} // namespace wavfile
} // namespace
