// Extra-component flags shown on the editor's toggles.
#include <gtest/gtest.h>

#include "StorageFixture.h"
#include "editor/CreatedRoadsAPI.h"
#include "engine/ui/Toggle.h"

using API = CreatedRoadsAPI;

// Each call reads a stored list whose name is a prefix for the track type followed by the track's
// name, one key per line. An existing list can only switch toggles on, while a missing one
// switches the whole group off; the starting states are chosen so that both effects show.
TEST_F(StorageTest, TogglesSwitchOnForKeysAndKeepTheRest) {
    // The world holds the object that carries the toggle. The returned pointer stays usable
    // because the test destroys none of these objects.
    auto toggle = [&](const char* name, bool on) {
        auto* t = world.createObject(name)->addComponent<engine::Toggle>();
        t->setIsOn(on);
        return t;
    };
    engine::Toggle* light = toggle("light", false);
    engine::Toggle* lamps = toggle("lamps", false);
    engine::Toggle* fences = toggle("fences", true);
    engine::Toggle* tires = toggle("tires", false);
    put("trackExtraProps_hills", "lamp\nFences\n");
    API::setExtraComponentOnTrackRace(light, lamps, fences, tires, "hills");
    EXPECT_FALSE(light->isOn());
    EXPECT_TRUE(lamps->isOn());
    EXPECT_TRUE(fences->isOn()); // its key is absent: it keeps its state
    EXPECT_FALSE(tires->isOn());

    // No file: every toggle of the type off.
    API::setExtraComponentOnTrackRace(light, lamps, fences, tires, "other");
    EXPECT_FALSE(light->isOn() || lamps->isOn() || fences->isOn() || tires->isOn());

    engine::Toggle* trees = toggle("trees", false);
    engine::Toggle* props = toggle("props", false);
    engine::Toggle* rail = toggle("rail", true);
    put("trackExtraPropsKartTrack_hills", "WantTreesOnKartTrack\n");
    API::setExtraComponentOnKartTrack(trees, props, rail, "hills");
    EXPECT_TRUE(trees->isOn());
    EXPECT_FALSE(props->isOn());
    EXPECT_TRUE(rail->isOn());

    // Only props was off before this call, so it is the toggle that shows the keys at work; rail
    // was already on.
    put("trackExtraPropsHQDTrack_hills", "HQDProps\nHQDTrafficLights\n");
    API::setExtraComponentOnHQDRoad(trees, props, rail, "hills");
    EXPECT_TRUE(props->isOn() && rail->isOn());

    // Through a call by name, as a widget binding or a script makes it.
    const engine::TypeInfo* t = engine::types::find("CreatedRoadsAPI");
    engine::Value result;
    std::string err;
    // The arguments are game objects, although the function works on toggles: the call by name has
    // to find the component on each. No list is stored for "missing", so the toggles that were on
    // must go off.
    std::vector<engine::Value> args = {engine::Value::ObjectRef(&trees->gameObject()),
                                       engine::Value::ObjectRef(&props->gameObject()),
                                       engine::Value::ObjectRef(&rail->gameObject()), engine::Value("missing")};
    ASSERT_TRUE(engine::callStatic(*t, "setExtraComponentOnKartTrack", args, result, err)) << err;
    EXPECT_FALSE(trees->isOn() || props->isOn() || rail->isOn());
}
