#pragma once
// The window's own overlays, drawn over the game with Dear ImGui: frame times (F3), the key help
// (F2), the banner shown while the game is paused because the window lost focus, and the mark
// of the button selected with the keyboard or a pad.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class World;

/// The frames of the last second: when each ended and how long it took.
class FrameTimes {
public:
    void add(double now, double seconds);
    int framesPerSecond() const { return int(frames_.size()); }
    double medianSeconds() const;
    double worstSeconds() const;

private:
    std::deque<std::pair<double, double>> frames_; ///< (end time, duration), oldest first
};

struct FrameCounts {
    std::size_t sceneDrawCalls = 0, uiDrawCalls = 0, objects = 0, components = 0;
};
/// Live objects and their components.
FrameCounts countObjects(const World& world);

void drawFrameOverlay(const FrameTimes& times, const FrameCounts& counts);
/// The key help: a title and rows of (keys, what they do).
void drawKeyHelp(const std::string& title, const std::vector<std::pair<std::string, std::string>>& rows);
void drawPausedBanner(int width, int height);
/// The mark around the button the keyboard or a pad selected (nothing when none is), so the
/// player sees where Enter or A goes.
void drawSelectionMark(World& world, int screenHeight);

} // namespace engine
