#include "engine/backend/window/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/Log.h"

namespace engine {

struct MovieDecoder::Av {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    double timeBase = 0;

    ~Av() {
        if (sws) sws_freeContext(sws);
        if (frame) av_frame_free(&frame);
        if (packet) av_packet_free(&packet);
        if (codec) avcodec_free_context(&codec);
        if (fmt) avformat_close_input(&fmt);
    }
};

MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::close() {
    av_.reset();
    rgba_.clear();
    width_ = height_ = 0;
    framePts_ = -1;
    ended_ = false;
}

bool MovieDecoder::open(const std::filesystem::path& file, double& duration, std::string& err) {
    close();
    auto av = std::make_unique<Av>();
    if (avformat_open_input(&av->fmt, file.string().c_str(), nullptr, nullptr) < 0) {
        err = "cannot open movie " + file.string();
        return false;
    }
    if (avformat_find_stream_info(av->fmt, nullptr) < 0) {
        err = "no stream information in " + file.string();
        return false;
    }
    const AVCodec* dec = nullptr;
    av->stream = av_find_best_stream(av->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
    if (av->stream < 0 || !dec) {
        err = "no video stream in " + file.string();
        return false;
    }
    AVStream* st = av->fmt->streams[av->stream];
    av->codec = avcodec_alloc_context3(dec);
    avcodec_parameters_to_context(av->codec, st->codecpar);
    if (avcodec_open2(av->codec, dec, nullptr) < 0) {
        err = "cannot decode the video of " + file.string();
        return false;
    }
    av->timeBase = av_q2d(st->time_base);
    av->frame = av_frame_alloc();
    av->packet = av_packet_alloc();
    width_ = av->codec->width;
    height_ = av->codec->height;
    if (width_ <= 0 || height_ <= 0) {
        err = "movie " + file.string() + " has no picture size";
        return false;
    }
    av->sws = sws_getContext(width_, height_, av->codec->pix_fmt, width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                             nullptr, nullptr, nullptr);
    rgba_.assign(std::size_t(width_) * height_ * 4, 0);
    if (st->duration != AV_NOPTS_VALUE) duration = double(st->duration) * av->timeBase;
    else if (av->fmt->duration != AV_NOPTS_VALUE) duration = double(av->fmt->duration) / AV_TIME_BASE;
    av_ = std::move(av);
    return true;
}

bool MovieDecoder::decodeNext() {
    if (!av_ || ended_) return false;
    while (true) {
        int r = avcodec_receive_frame(av_->codec, av_->frame);
        if (r == 0) {
            int64_t pts = av_->frame->best_effort_timestamp;
            double t = pts == AV_NOPTS_VALUE ? (framePts_ < 0 ? 0 : framePts_ + 1.0 / 30) : double(pts) * av_->timeBase;
            uint8_t* dst[1] = {rgba_.data()};
            int stride[1] = {width_ * 4};
            sws_scale(av_->sws, av_->frame->data, av_->frame->linesize, 0, height_, dst, stride);
            framePts_ = t;
            ++serial_;
            return true;
        }
        if (r == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        // Needs more input.
        if (av_read_frame(av_->fmt, av_->packet) < 0) {
            avcodec_send_packet(av_->codec, nullptr);  // drain
            continue;
        }
        if (av_->packet->stream_index == av_->stream) avcodec_send_packet(av_->codec, av_->packet);
        av_packet_unref(av_->packet);
    }
}

const std::vector<uint8_t>* MovieDecoder::frameAt(double seconds) {
    if (!av_) return nullptr;
    if (framePts_ < 0 && !decodeNext()) return nullptr;
    // Decode forward until the frame on show is the one due at `seconds` (at most one frame early).
    while (!ended_ && framePts_ + 1e-6 < seconds)
        if (!decodeNext()) break;
    return &rgba_;
}

} // namespace engine
