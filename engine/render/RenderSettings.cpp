/*
 * Implements the setters of the render settings and the static functions through which scripts
 * reach them. Each static call looks up the current world's service again and then reads or
 * changes it in place. When there is none, reads return a fallback and writes log an error. The
 * setters for quality, anti-aliasing and vertical sync log a bad value and store a corrected one,
 * so those numbers stay in range.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

namespace {
// The static surface scripts and game code reach (RenderSettings.setQualityLevel 2, ...).
template <class V, class F> V readCurrent(F f, V fallback) {
    RenderSettings* r = RenderSettings::current();
    return r ? f(*r) : fallback;
}
// `what` serves only to name the method in the log line. A write that finds no settings is
// dropped, not kept for later.
template <class F> void writeCurrent(const char* what, F f) {
    if (RenderSettings* r = RenderSettings::current())
        f(*r);
    else
        logError(std::string("RenderSettings.") + what + ": no world is running");
}

// The fallback is a default-constructed Color, not the ambient colour a new service starts with.
Color currentAmbient() {
    return readCurrent([](RenderSettings& r) { return r.ambientLight; }, Color{});
}
void setCurrentAmbient(Color c) {
    writeCurrent("setAmbientLight", [&](RenderSettings& r) { r.ambientLight = c; });
}
Color currentFogColor() {
    return readCurrent([](RenderSettings& r) { return r.fogColor; }, Color{});
}
void setCurrentFogColor(Color c) {
    writeCurrent("setFogColor", [&](RenderSettings& r) { r.fogColor = c; });
}
bool currentFog() {
    return readCurrent([](RenderSettings& r) { return r.fog; }, false);
}
void setCurrentFog(bool on) {
    writeCurrent("setFog", [&](RenderSettings& r) { r.fog = on; });
}
// The fallback 0 is also a real level, so callers cannot tell missing settings from "Very Low".
int currentQuality() {
    return readCurrent([](RenderSettings& r) { return r.qualityLevel(); }, 0);
}
// Goes through the setter, so script values are clamped like those from C++.
void setCurrentQuality(int l) {
    writeCurrent("setQualityLevel", [&](RenderSettings& r) { r.setQualityLevel(l); });
}
int currentAntiAliasing() {
    return readCurrent([](RenderSettings& r) { return r.antiAliasing(); }, 0);
}
void setCurrentAntiAliasing(int s) {
    writeCurrent("setAntiAliasing", [&](RenderSettings& r) { r.setAntiAliasing(s); });
}
int currentVSync() {
    return readCurrent([](RenderSettings& r) { return r.vSyncCount(); }, 0);
}
void setCurrentVSync(int n) {
    writeCurrent("setVSyncCount", [&](RenderSettings& r) { r.setVSyncCount(n); });
}
} // namespace

// Properties are bound with getters only; scripts change a value through the matching set method.
void RenderSettings::bind(Binder<RenderSettings>& b) {
    b.staticProperty<Color>("ambientLight", currentAmbient)
        .staticProperty<Color>("fogColor", currentFogColor)
        .staticProperty<bool>("fog", currentFog)
        .staticProperty<int>("qualityLevel", currentQuality)
        .staticProperty<int>("antiAliasing", currentAntiAliasing)
        .staticProperty<int>("vSyncCount", currentVSync)
        .staticProperty<std::vector<std::string>>("names", [] { return qualityNames(); })
        .staticMethod("setAmbientLight", setCurrentAmbient)
        .staticMethod("setFogColor", setCurrentFogColor)
        .staticMethod("setFog", setCurrentFog)
        .staticMethod("getQualityLevel", currentQuality)
        .staticMethod("setQualityLevel", setCurrentQuality)
        .staticMethod("setAntiAliasing", setCurrentAntiAliasing)
        .staticMethod("setVSyncCount", setCurrentVSync);
}
RR_REGISTER(RenderSettings)
RR_REGISTER_SERVICE(RenderSettings, 50)

const std::vector<std::string>& RenderSettings::qualityNames() {
    // The position in this list is the level number, and its length sets the highest level
    // setQualityLevel accepts.
    static const std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

// Callers have to handle null, as the static accessors above do.
RenderSettings* RenderSettings::current() {
    World* w = World::current();
    return w ? w->service<RenderSettings>() : nullptr;
}

void RenderSettings::setQualityLevel(int level) {
    const int top = int(qualityNames().size()) - 1;
    if (level < 0 || level > top) {
        // Logged before clamping so that the message shows the requested level: with six names, 7
        // is reported and then stored as 5.
        logError("quality level should be 0.." + std::to_string(top) + ", got " + std::to_string(level));
        level = std::clamp(level, 0, top);
    }
    quality_ = level;
}

void RenderSettings::setAntiAliasing(int samples) {
    // Takes the largest supported count not above the request: 6 becomes 4, 3 becomes 2, and
    // negative values become 0. A request for 1 is kept and not logged.
    int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : samples == 1 ? 1 : 0;
    if (s != samples)
        logError("anti-aliasing should be 0, 2, 4 or 8 samples, got " + std::to_string(samples) + "; using " +
                 std::to_string(s));
    antiAliasing_ = s;
}

void RenderSettings::setVSyncCount(int count) {
    if (count < 0 || count > 4) {
        logError("vSyncCount should be 0..4, got " + std::to_string(count));
        // For example, 9 is stored as 4 and -1 as 0.
        count = std::clamp(count, 0, 4);
    }
    vSyncCount_ = count;
}

} // namespace engine
