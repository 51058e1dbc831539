#pragma once
// A parking spot: a trigger volume the truck ("Player") drives onto. While the truck stands on
// it the fill bar grows (0.3 a second of game time); leaving the spot empties the bar. A full
// bar on a loading spot finishes the loading (the excavator frozen, the crane engine silent),
// on a delivery spot it offers the unload button. A spot may instead play the loading cut-scene
// on entry, or complete the level 4 s (real time) after entry.
#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace engine {
class Image;
class Collider;
} // namespace engine

class LoadItems : public engine::Component {
    RR_COMPONENT(LoadItems, engine::Component)
public:
    bool startFilling = false;                  ///< the truck is on the spot and the bar is filling
    engine::Ref<engine::Image> parkingfill;     ///< the progress bar
    engine::Ref<engine::GameObject> unLoadButton;
    engine::Ref<engine::GameObject> arrow;      ///< marker over the spot, hidden while the truck is on it
    bool isLoad = false;                        ///< true: loading spot; false: delivery spot
    engine::Ref<engine::GameObject> camera;     ///< the spot's cut-scene camera
    bool loadingObjects = false;                ///< entering plays the loading cut-scene instead of filling
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::GameObject> unloadingScreen;
    bool levelComplete = false;                 ///< entering completes the level
    bool done = false;                          ///< the excavator has been frozen

    /// A piece of the load landed: the spot's camera shows and the completion call starts.
    void RocksHitting();

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Routine LoadingObjectsStart();
    engine::Routine LevelCompleteCall();
    void freezeExcavator();
    void finishLoading();
    void finishDelivery();
    bool reportedNoBar_ = false;
};
