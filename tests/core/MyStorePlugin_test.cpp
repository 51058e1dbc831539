// The coin balance, purchases, the generated economy, the mode texts and the kept instance
// across scene loads.
#include "core/MyStorePlugin.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"

using engine::World;

namespace {

// Gives each test a new world with one plugin in it. No test on this fixture runs a frame: the
// methods are called directly and their results read back from the plugin, the store and the log.
class StorePluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::logbuf::setEcho(false);
        // The log buffer belongs to no world, so lines from an earlier test could still be in it.
        // Tests that compare the whole log or look at its first line need it empty here.
        engine::logbuf::drain();
        // Adding the component is enough to set the static instance, which the last test on this
        // fixture reads without running a frame.
        plugin = world.createObject("MyStorePlugin")->addComponent<MyStorePlugin>();
    }
    void TearDown() override { engine::logbuf::setEcho(true); }
    engine::Store& store() { return world.store(); }

    World world;
    MyStorePlugin* plugin = nullptr;
};

TEST_F(StorePluginTest, EmptyStoreReadsInitialCoins) {
    plugin->initialCoins = 1000;
    EXPECT_EQ(plugin->getTotalCoins(), 1000);
    // Reading the balance must not write it: the default stays a fallback until the first change.
    // addCoins then starts from that default, so 1000 + 500 is stored as 1500.
    EXPECT_FALSE(store().has("kTotalCoins"));
    plugin->addCoins(500);
    EXPECT_EQ(store().getInt("kTotalCoins", -1), 1500);
    plugin->initialCoins = 7; // once stored, the default no longer matters
    EXPECT_EQ(plugin->getTotalCoins(), 1500);
    plugin->setTotalCoins(-250); // no bound is applied
    EXPECT_EQ(plugin->getTotalCoins(), -250);
    plugin->setTotalCoins(INT_MAX);
    plugin->addCoins(1); // wraps as a 32-bit int does
    EXPECT_EQ(plugin->getTotalCoins(), INT_MIN);
}

// The balance must be strictly above the price. With 4001 coins vehicle 1 is sold and 1 coin is
// left; with exactly 4000 nothing changes.
TEST_F(StorePluginTest, PurchaseNeedsMoreThanThePrice) {
    plugin->_vehiclePricesList = {0, 4000, 8000};
    struct Case {
        int balance, index, result, balanceAfter;
    };
    const Case cases[] = {
        {4000, 1, 0, 4000}, // exactly the price: not enough
        {3999, 1, 0, 3999},   {4001, 1, 1, 1},
        {20000, 2, 1, 12000}, {0, 0, 0, 0}, // vehicle 0 costs nothing, yet a zero balance is not above it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "balance " << c.balance << " index " << c.index);
        // Clears the unlock keys as well as the balance, since index 1 is tried three times and an
        // unlock left by one row would upset the checks of the next.
        store().deleteAll();
        plugin->setTotalCoins(c.balance);
        EXPECT_EQ(plugin->purchaseItemAtIndex(c.index), c.result);
        EXPECT_EQ(plugin->getTotalCoins(), c.balanceAfter);
        std::string key = "kItemUnlocked" + std::to_string(c.index);
        // A refused purchase must leave no key at all, not a key holding 0. The result and the
        // unlock state are both the integers 0 or 1, so one expected value serves for both.
        EXPECT_EQ(store().has(key), c.result == 1);
        EXPECT_EQ(plugin->isItemUnlocked(c.index), c.result);
    }
}

TEST_F(StorePluginTest, ItemKeysAppendTheIndexWithoutSeparator) {
    EXPECT_EQ(MyStorePlugin::itemUnlockedKey(12), "kItemUnlocked12");
    EXPECT_EQ(MyStorePlugin::itemUnlockedKey(0), "kItemUnlocked0");
    // Thirteen prices make 12 the last valid index, a two-digit one that shows how the number is
    // joined to the key.
    plugin->_vehiclePricesList = std::vector<int>(13, 100);
    plugin->setTotalCoins(1000);
    EXPECT_EQ(plugin->isItemUnlocked(12), 0);
    EXPECT_EQ(plugin->purchaseItemAtIndex(12), 1);
    EXPECT_EQ(store().getInt("kItemUnlocked12", 0), 1);
    // Lists the whole store, so a purchase that wrote anything besides the unlock flag and the new
    // balance would fail here.
    EXPECT_EQ(store().keys(), (std::vector<std::string>{"kItemUnlocked12", "kTotalCoins"}));
    // The reward is 2000 for either level, even a negative one, although no reward table has been
    // generated in this test.
    EXPECT_EQ(plugin->getLevelRewardCoins(7), 2000);
    EXPECT_EQ(plugin->getLevelRewardCoins(-3), 2000);
}

// The price reported for a bad index is INT_MAX. As a purchase needs a balance above the price, no
// int balance can ever meet it, and the coins stay untouched.
TEST_F(StorePluginTest, PriceOutsideTheListIsReportedAndNeverAffordable) {
    plugin->_vehiclePricesList = {0, 4000};
    plugin->setTotalCoins(1000000);
    // Covers an index below the list, the first one past its end (2 with two prices) and one far
    // beyond.
    for (int index : {-1, 2, 50}) {
        EXPECT_EQ(plugin->getPriceofVehicleInCoins(index), INT_MAX);
        EXPECT_EQ(plugin->purchaseItemAtIndex(index), 0);
    }
    EXPECT_EQ(plugin->getTotalCoins(), 1000000);
    auto lines = engine::logbuf::drain();
    ASSERT_FALSE(lines.empty());
    // The first line must belong to index -1, the first one tried, so setting the balance
    // beforehand must log nothing.
    EXPECT_NE(lines[0].find("[error] MyStorePlugin.getPriceofVehicleInCoins: index -1"), std::string::npos);
}

// The defaults come out as multiplier 1000, ten levels and four vehicles. The rewards start at
// four times the multiplier and rise by twice the multiplier per level; the step is 10 / 4, cut
// down to 2.
TEST_F(StorePluginTest, GenerateEconomyWithDefaults) {
    plugin->generateEconomy();
    EXPECT_EQ(plugin->_lvlRewardCoins,
              (std::vector<int>{4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000, 20000, 22000}));
    EXPECT_EQ(plugin->_vehiclePricesList, (std::vector<int>{4000, 8000, 12000, 16000}));
    EXPECT_EQ(plugin->initialCoins, 1000);
    EXPECT_EQ(engine::logbuf::drain(),
              (std::vector<std::string>{"Upgrade Levels Index Step is 2", "Price of Item at Index 0 is 4000",
                                        "Price of Item at Index 1 is 8000", "Price of Item at Index 2 is 12000",
                                        "Price of Item at Index 3 is 16000"}));
    // The reward table is replaced, the price list appended to.
    plugin->generateEconomy();
    EXPECT_EQ(plugin->_lvlRewardCoins.size(), 10u);
    // The second call adds four more prices after the first four. A caller that wants a fresh list
    // has to clear it first.
    EXPECT_EQ(plugin->_vehiclePricesList.size(), 8u);
}

// Each row gives the three inputs and what generateEconomy must leave behind. initialCoins becomes
// the multiplier only when there is at least one level; otherwise it keeps its 77.
TEST_F(StorePluginTest, GenerateEconomyEdges) {
    struct Case {
        int multiplier, levels, vehicles;
        std::vector<int> rewards, prices;
        int initialCoins; // starts at 77
        std::string stepLine;
    };
    // The expected prices follow 2000 × step × (index + 1), where the step is levels / vehicles in
    // whole numbers. Seven levels and two vehicles give step 3, hence 6000 and 12000. The
    // multiplier changes the rewards but not the prices.
    const std::vector<Case> cases = {
        // More vehicles than levels: step 0, every price 0.
        {1000, 3, 5, {4000, 6000, 8000}, {0, 0, 0, 0, 0}, 1000, "Upgrade Levels Index Step is 0"},
        // No vehicles: the step is 0 and nothing is priced.
        {1000, 2, 0, {4000, 6000}, {}, 1000, "Upgrade Levels Index Step is 0"},
        // No levels: empty table, initialCoins unchanged.
        {1000, 0, 4, {}, {0, 0, 0, 0}, 77, "Upgrade Levels Index Step is 0"},
        // Truncation toward zero, and a float product truncated: 10 × 4 × 0.25.
        {10, 7, 2, {40, 60, 80, 100, 120, 140, 160}, {6000, 12000}, 10, "Upgrade Levels Index Step is 3"},
        {3, 1, 1, {12}, {2000}, 3, "Upgrade Levels Index Step is 1"},
        // Negative step: no positive product, so every price is 0.
        {1000, -4, 2, {}, {0, 0}, 77, "Upgrade Levels Index Step is -2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.multiplier << " " << c.levels << " " << c.vehicles);
        plugin->coinsMulitplier = c.multiplier;
        plugin->totalLevels = c.levels;
        plugin->totalVehicles = c.vehicles;
        plugin->initialCoins = 77;
        // The leftover entry proves that the reward table is replaced even when the new one is
        // empty. The price list is cleared by hand because generateEconomy appends to it.
        plugin->_lvlRewardCoins = {1};
        plugin->_vehiclePricesList.clear();
        engine::logbuf::drain();
        plugin->generateEconomy();
        EXPECT_EQ(plugin->_lvlRewardCoins, c.rewards);
        EXPECT_EQ(plugin->_vehiclePricesList, c.prices);
        EXPECT_EQ(plugin->initialCoins, c.initialCoins);
        auto lines = engine::logbuf::drain();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.stepLine);
        // One line for the step and one for each priced vehicle: five vehicles give six lines.
        EXPECT_EQ(lines.size(), 1 + c.prices.size());
    }
}

TEST_F(StorePluginTest, StaticTextsAndKeyNames) {
    const engine::TypeInfo* t = engine::types::find("MyStorePlugin");
    ASSERT_TRUE(t);
    // Pairs each field name with the text it holds. The two are not always equal: the level keys
    // start with a small letter and UnlockedTrucks holds "UnlockedTruck", so a text cannot be
    // worked out from its field's name.
    const std::pair<const char*, const char*> fields[] = {
        {"TruckMod", "TruckMod"},
        {"TrainMod", "TrainMod"},
        {"TruckTrainMod", "TruckTrainMod"},
        {"kTotalCoins", "kTotalCoins"},
        {"kItemUnlocked", "kItemUnlocked"},
        {"UnlockedTruckLevels", "unlockedTruckLevels"},
        {"UnlockedTrainLevels", "unlockedTrainLevels"},
        {"UnlockedTrainTruckLevels", "unlockedTrainTrucksLevels"},
        {"SelectedTruck", "SelectedTruck"},
        {"UnlockedTrucks", "UnlockedTruck"},
    };
    for (const auto& [field, value] : fields) {
        const engine::FieldInfo* f = t->staticField(field);
        ASSERT_TRUE(f) << field;
        // Static fields belong to no object, so they are read with a null one.
        EXPECT_EQ(f->get(nullptr).as<std::string>(), value) << field;
        EXPECT_TRUE(f->readOnly()) << field;
    }
    // The chosen mode is a process-lifetime text scripts set and read.
    const engine::FieldInfo* mode = t->staticField("SelectedMod");
    ASSERT_TRUE(mode && !mode->readOnly());
    // The chosen mode outlives this test's world, so its old text is kept and put back at the end.
    std::string saved = MyStorePlugin::SelectedMod;
    EXPECT_EQ(saved, "SelectedMod");
    std::string err;
    ASSERT_TRUE(mode->set(nullptr, engine::Value("TruckMod"), err)) << err;
    EXPECT_TRUE(MyStorePlugin::SelectedMod == MyStorePlugin::TruckMod);
    MyStorePlugin::SelectedMod = saved;
}

TEST_F(StorePluginTest, BalanceOperationsAreCallableByName) {
    engine::Value result;
    std::string err;
    ASSERT_TRUE(engine::callMethod(*plugin, "addCoins", std::vector<engine::Value>{engine::Value(250)}, result, err))
        << err;
    ASSERT_TRUE(engine::callMethod(*plugin, "getTotalCoins", {}, result, err)) << err;
    // A new component starts with initialCoins at 0, so adding 250 to an empty store makes exactly
    // 250. The 1000 seen in other tests comes from an assignment or from generateEconomy.
    EXPECT_EQ(result.as<int64_t>(), 250);
    const engine::FieldInfo* inst = engine::types::find("MyStorePlugin")->staticField("instance");
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->get(nullptr).as<engine::Value::ComponentRef>().get(), plugin);
}

// ---- the kept instance

/// A scene registry of two scenes that both carry the store object, built in code.
class StoreSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::logbuf::setEcho(false);
        world.scenes().add("Menu", "menu.json", 1);
        world.scenes().add("Level1", "level1.json", 2);
        // Stands in for the scene files. Every load puts another store object into the world,
        // which is what forces the plugin to choose between the kept copy and the new one.
        world.setSceneBuilder([this](World& w, const engine::SceneEntry& e, std::string&) {
            ++builds;
            auto* go = w.createObject("StorePluginObject");
            auto* p = go->addComponent<MyStorePlugin>();
            p->initialCoins = builds * 100; // tells the copies apart
            w.createObject(e.name + " content");
            return true;
        });
    }
    void TearDown() override { engine::logbuf::setEcho(true); }
    std::vector<MyStorePlugin*> plugins() { return world.findObjectsOfType<MyStorePlugin>(true); }

    World world;
    int builds = 0;
};

TEST_F(StoreSceneTest, FirstCopyIsKeptAcrossSceneLoads) {
    world.loadScene("Menu");
    world.runFrames(2); // unloaded at the end of the first frame, built at the start of the second
    ASSERT_EQ(plugins().size(), 1u);
    MyStorePlugin* first = plugins()[0];
    EXPECT_EQ(MyStorePlugin::instance.get(), first);
    EXPECT_TRUE(first->gameObject().surviveLoads());
    // The first copy was given 100 initial coins, so this stores 105, the balance that must
    // survive each later load.
    first->addCoins(5);

    // The second "Menu" reloads the scene that is already open, which must behave like any other
    // load.
    for (const char* scene : {"Level1", "Menu", "Menu"}) {
        SCOPED_TRACE(scene);
        world.loadScene(scene);
        world.runFrames(1); // the load happens at the end of this frame
        world.runFrames(1); // the copy is built at the start of the next and removes its object at its end
        auto now = plugins();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0], first);
        EXPECT_EQ(MyStorePlugin::instance.get(), first);
        EXPECT_EQ(first->initialCoins, 100);
        EXPECT_EQ(first->getTotalCoins(), 105);
        EXPECT_TRUE(world.find(std::string(scene) + " content"));
        // A leftover copy of the store object or content from the previous scene would raise this
        // count above two.
        EXPECT_EQ(world.findAllWithTag("Untagged").size(), 2u); // the kept store and this scene's content
    }
    // One load before the loop and three inside it: each really built a second copy, so the checks
    // above did not pass merely because no rival existed.
    EXPECT_EQ(builds, 4);
}

TEST_F(StoreSceneTest, AnotherCopyTakesOverOnceTheInstanceIsGone) {
    world.loadScene("Menu");
    world.runFrames(2);
    MyStorePlugin* first = MyStorePlugin::instance.get();
    ASSERT_TRUE(first);
    world.destroy(&first->gameObject());
    // The object is gone only once the frame has ended, and the static instance then reads as
    // empty instead of pointing at the old component.
    world.runFrames(1);
    EXPECT_FALSE(MyStorePlugin::instance);
    world.loadScene("Level1");
    world.runFrames(2);
    ASSERT_EQ(plugins().size(), 1u);
    EXPECT_EQ(MyStorePlugin::instance.get(), plugins()[0]);
    // The value 200 marks the copy from the second build, so the new scene's own plugin has taken
    // over.
    EXPECT_EQ(plugins()[0]->initialCoins, 200);
}

} // namespace
