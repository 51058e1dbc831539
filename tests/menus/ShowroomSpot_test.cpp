// Showroom spots: the gameplay's vehicle templates shown for display only, standing still, silent,
// without rails and without taking over the scene's camera.
#include "menus/ShowroomSpot.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "rail/SplineWalker.h"
#include "support/TestWorld.h"

TEST(ShowroomSpot, VehicleCopiesStandStillAndSilent) {
    TestWorld w;
    // Emptying the log here means the lines read after the run come only from this scene's load
    // and frames.
    engine::logbuf::drain();
    ASSERT_TRUE(w.loadJson(R"({"scene": "Showroom", "objects": [
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "TrainSpot", "position": [0, 0, 0], "components": [{"type": "ShowroomSpot"}],
         "children": [{"template": "Trains/Train2", "name": "Train"}]},
        {"name": "TruckSpot", "position": [40, 0, 0], "components": [{"type": "ShowroomSpot"}],
         "children": [{"template": "Trucks/Truck0", "name": "Truck"}]}]})"))
        << w.lastError();
    // The poses are taken after the load and before the first frame. The object pointers are used
    // again after the run, so no object may be destroyed in between.
    std::vector<std::pair<engine::GameObject*, engine::Vec3>> poses;
    w.world().forEachObject([&](engine::GameObject& g) { poses.emplace_back(&g, g.position()); });
    w.run(2);

    // The search is pinned to position 0, so only a line that begins with the error mark fails;
    // the mark later in a line is accepted.
    for (const std::string& line : engine::logbuf::drain()) EXPECT_EQ(line.rfind("[error]", 0), std::string::npos) << line;
    for (auto& [g, p] : poses) EXPECT_LT((g->position() - p).magnitude(), 1e-4f) << g->path();
    for (auto* walker : w.world().findObjectsOfType<Ostrel::Ferrawick::SplineWalker>(true)) {
        EXPECT_FALSE(walker->useOvPath) << walker->gameObject().path();
        EXPECT_FALSE(walker->enabled());
    }
    for (auto* src : w.world().findObjectsOfType<engine::AudioSource>(true))
        EXPECT_FALSE(src->isPlaying()) << src->gameObject().path();
    EXPECT_EQ(w.world().findAllWithTag("MainCamera").size(), 1u);
    // The count of one would also hold if a template's camera had replaced the scene's, so this
    // compares the object itself.
    EXPECT_EQ(&engine::Camera::main()->gameObject(), w.find("/Camera"));
}
