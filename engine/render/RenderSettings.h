#pragma once
// How the world looks as a whole: ambient light, fog, and the quality settings (quality level,
// anti-aliasing, vertical sync). The window backend reads them every frame; headless they are
// state only. Static accessors reach the service of the world in use, as game code expects.
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

class RenderSettings : public Service {
    RR_STATIC_CLASS(RenderSettings)
public:
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0; ///< linear fog, metres
    float fogEndDistance = 300;

    /// Quality levels, lowest first.
    static const std::vector<std::string>& qualityNames();
    int qualityLevel() const { return quality_; }
    /// Out-of-range levels are clamped, with a log line.
    void setQualityLevel(int level);
    int antiAliasing() const { return antiAliasing_; }
    /// 0 or 1 (one sample: off), 2, 4 or 8 samples; another value is logged and rounded down to one of those.
    void setAntiAliasing(int samples);
    int vSyncCount() const { return vSyncCount_; }
    /// 0 (off) to 4 vertical blanks per frame; out-of-range values are clamped, with a log line.
    void setVSyncCount(int count);

    /// The service of the world in use (World::current()); nullptr without a world.
    static RenderSettings* current();

private:
    int quality_ = 3;
    int antiAliasing_ = 0;
    int vSyncCount_ = 1;
};

} // namespace engine
