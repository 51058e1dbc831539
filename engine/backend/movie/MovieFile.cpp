// The movie decoder module: any container and codec libavformat/libavcodec know (.mp4 in
// practice), frame by frame into RGBA.
#include "engine/backend/movie/MovieFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#ifndef RAILRUN_BUILD_ID
// Keeps the file compiling when the build sets no id; the value goes into the module record at the
// end.
#define RAILRUN_BUILD_ID "unknown"
#endif

namespace engine {
namespace {

// One open movie. open sets up the demuxer, decoder and converter once, then each successful
// decodeNext yields one picture. The object owns the library pointers, and its destructor checks
// each for null because open may give up at any step.
class AvMovie final : public MovieFile {
public:
    ~AvMovie() override {
        if (sws) sws_freeContext(sws);
        if (frame) av_frame_free(&frame);
        if (packet) av_packet_free(&packet);
        if (codec) avcodec_free_context(&codec);
        if (fmt) avformat_close_input(&fmt);
    }
    int width() const override { return width_; }
    int height() const override { return height_; }

    bool open(const std::filesystem::path& file, double& duration, std::string& err) {
        if (avformat_open_input(&fmt, file.string().c_str(), nullptr, nullptr) < 0) {
            err = "cannot open movie " + file.string();
            return false;
        }
        if (avformat_find_stream_info(fmt, nullptr) < 0) {
            err = "no stream information in " + file.string();
            return false;
        }
        const AVCodec* dec = nullptr;
        // Also stores the matching decoder in dec, which the decoder context below is built from.
        stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
        if (stream < 0 || !dec) {
            err = "no video stream in " + file.string();
            return false;
        }
        AVStream* st = fmt->streams[stream];
        codec = avcodec_alloc_context3(dec);
        // Hands the decoder the stream's parameters from the container, and has to happen before
        // the decoder is opened.
        avcodec_parameters_to_context(codec, st->codecpar);
        if (avcodec_open2(codec, dec, nullptr) < 0) {
            err = "cannot decode the video of " + file.string();
            return false;
        }
        timeBase = av_q2d(st->time_base);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        width_ = codec->width;
        height_ = codec->height;
        if (width_ <= 0 || height_ <= 0) {
            err = "movie " + file.string() + " has no picture size";
            return false;
        }
        // Source and target have the same size, so just the pixel format is converted.
        sws = sws_getContext(width_, height_, codec->pix_fmt, width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
        // The stream counts its duration in its own time base, the container in units of
        // AV_TIME_BASE per second. With neither known, the caller's value is left as it was.
        if (st->duration != AV_NOPTS_VALUE)
            duration = double(st->duration) * timeBase;
        else if (fmt->duration != AV_NOPTS_VALUE)
            duration = double(fmt->duration) / AV_TIME_BASE;
        return true;
    }

    bool decodeNext(std::vector<uint8_t>& rgba, double previous, double& seconds) override {
        if (ended) return false;
        // Four bytes per pixel: 640 by 360 needs 921600. The cast comes first so that the product
        // is not computed in int.
        rgba.resize(std::size_t(width_) * height_ * 4);
        // Asks for a picture before feeding more input, since one packet may yield none or
        // several.
        while (true) {
            int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                int64_t pts = frame->best_effort_timestamp;
                // Without a timestamp the picture is placed 1/30 s after the previous one, or at 0
                // when previous is negative. With a time base of 1/12800, a timestamp of 6400
                // reads as 0.5 s.
                seconds = pts == AV_NOPTS_VALUE ? (previous < 0 ? 0 : previous + 1.0 / 30) : double(pts) * timeBase;
                uint8_t* dst[1] = {rgba.data()};
                int stride[1] = {width_ * 4};
                sws_scale(sws, frame->data, frame->linesize, 0, height_, dst, stride);
                return true;
            }
            if (r == AVERROR_EOF) {
                // Remembered so that later calls return at once without asking the decoder again.
                ended = true;
                return false;
            }
            // Needs more input.
            if (av_read_frame(fmt, packet) < 0) {
                // A null packet tells the decoder that input is over; it then gives out the
                // pictures it still holds before reporting the end.
                avcodec_send_packet(codec, nullptr); // drain
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
            // Released whether or not it was sent, because av_read_frame hands over a reference
            // each time, also for packets of other streams.
            av_packet_unref(packet);
        }
    }

private:
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    double timeBase = 0;
    int width_ = 0, height_ = 0;
    bool ended = false;
};

std::unique_ptr<MovieFile> openMovie(const std::filesystem::path& file, double& duration, std::string& err) {
    auto movie = std::make_unique<AvMovie>();
    // On failure the half-opened movie is freed on return, err holds the reason and duration is
    // untouched.
    if (!movie->open(file, duration, err)) return nullptr;
    return movie;
}

} // namespace
} // namespace engine

// C linkage keeps the symbol's name unmangled and default visibility exports it, so it can be
// looked up by name in the built module.
extern "C" __attribute__((visibility("default")))
const engine::MovieModule railrun_movie_module{RAILRUN_BUILD_ID, &engine::openMovie};
