/*
 * Picks one movie by the flags and hands it to the movie player, with the loading of scene 1 as
 * the action for its end. Without a file or a player the same scene is loaded directly, so both
 * paths lead to the menu.
 */
#include "menus/SplashVideo.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/services/MoviePlayer.h"

void SplashVideo::start() {
    const std::pair<bool, const char*> movies[] = {{corvaneSplash, "Corvane.mp4"},
                                                   {hulstSplash, "Hulst.mp4"},
                                                   {merrowinSplash, "Merrowin.mp4"},
                                                   {sandivarSplash, "Sandivar.mp4"},
                                                   {tolpeSplash, "Tolpe.mp4"}};
    const char* file = nullptr;
    // With the second and fifth flags set, the loop stops at the second and the fifth is never
    // looked at.
    for (auto& [on, name] : movies)
        if (on) {
            file = name;
            break;
        }
    // The end callback captures the world and not this component, so it uses nothing of the splash
    // object.
    engine::World& w = world();
    auto* player = w.service<engine::MoviePlayer>();
    if (!file || !player) {
        w.loadScene(1);
        return;
    }
    // A missing or undecodable movie is logged by the player and ends at once, so the menu
    // loads in this same frame.
    player->play(
        file, [&w] { w.loadScene(1); }, true);
}

void SplashVideo::bind(engine::Binder<SplashVideo>& b) {
    using S = SplashVideo;
    b.field("corvaneSplash", &S::corvaneSplash)
        .field("hulstSplash", &S::hulstSplash)
        .field("merrowinSplash", &S::merrowinSplash)
        .field("sandivarSplash", &S::sandivarSplash)
        .field("tolpeSplash", &S::tolpeSplash);
}
RR_REGISTER(SplashVideo)
