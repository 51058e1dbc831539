/*
 * Keeps the coin balance and the unlocked items in the world's store, and derives the starting
 * coins and vehicle prices from a few settings. An index outside the price list cannot be bought,
 * so generateEconomy() has to run before purchases unless the list was filled through its bound
 * field. The balance is held only in the store, with initialCoins as its default until a first
 * write.
 */
#include "core/MyStorePlugin.h"

#include <limits>

#include "engine/Log.h"
#include "engine/Store.h"
#include "engine/World.h"

namespace {
// The balance and the tables wrap around like the 32-bit ints they are, never overflow.
int wrap(int64_t v) { return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(v))); }
} // namespace

void MyStorePlugin::awake() {
    // The first component to wake becomes instance; a later one destroys its whole game object, so
    // other components on that object go too.
    if (!instance)
        instance = this;
    else if (instance.get() != this)
        world().destroy(&gameObject()); // a copy a later load brought along
    world().dontDestroyOnLoad(&gameObject());
}

int MyStorePlugin::getTotalCoins() { return world().store().getInt(kTotalCoins, initialCoins); }

void MyStorePlugin::setTotalCoins(int coins) { world().store().setInt(kTotalCoins, coins); }

// Added in 64 bits, then wrapped: 2147483647 plus 1 gives -2147483648. A negative amount lowers
// the balance.
void MyStorePlugin::addCoins(int coins) { setTotalCoins(wrap(int64_t(coins) + getTotalCoins())); }

int MyStorePlugin::getPriceofVehicleInCoins(int index) {
    if (index < 0 || std::size_t(index) >= _vehiclePricesList.size()) {
        engine::logError("MyStorePlugin.getPriceofVehicleInCoins: index " + std::to_string(index) +
                         " is outside the price list (" + std::to_string(_vehiclePricesList.size()) + " entries)");
        // The largest int makes the price test in purchaseItemAtIndex refuse a bad index, since no
        // balance exceeds it.
        return std::numeric_limits<int>::max();
    }
    return _vehiclePricesList[std::size_t(index)];
}

int MyStorePlugin::purchaseItemAtIndex(int index) {
    int balance = getTotalCoins();
    int price = getPriceofVehicleInCoins(index);
    // The balance must be above the price: at price 2000, 2000 coins buy nothing and 2001 leave 1.
    if (price >= balance) return 0;
    world().store().setInt(itemUnlockedKey(index), 1);
    setTotalCoins(wrap(int64_t(balance) - price));
    return 1;
}

// A key never written reads 0, locked; the price list plays no part, so this works before
// generateEconomy().
int MyStorePlugin::isItemUnlocked(int index) { return world().store().getInt(itemUnlockedKey(index), 0); }

// Each level pays the same; the _lvlRewardCoins table is not read.
int MyStorePlugin::getLevelRewardCoins(int /*levelIndex*/) { return 2000; }

void MyStorePlugin::generateEconomy() {
    addLevelRewardCoins();
    addVehiclePrices();
    // Needs the rewards built first. The first one is coinsMulitplier * 4, so a quarter gives the
    // multiplier back: 500 makes 2000, then 500. With no levels initialCoins keeps its value.
    if (!_lvlRewardCoins.empty()) initialCoins = static_cast<int>(static_cast<float>(_lvlRewardCoins.front()) * 0.25f);
}

void MyStorePlugin::addLevelRewardCoins() {
    _lvlRewardCoins.clear();
    for (int i = 1; i <= totalLevels; ++i)
        _lvlRewardCoins.push_back(wrap(int64_t(coinsMulitplier) * (2 + 2 * int64_t(i))));
}

void MyStorePlugin::addVehiclePrices() {
    // Whole division: 20 levels over 6 vehicles give step 3 and prices 6000, 12000, 18000 and on.
    // Fewer levels than vehicles give step 0 and price 0.
    int step = totalVehicles == 0 ? 0 : totalLevels / totalVehicles;
    engine::log("Upgrade Levels Index Step is " + std::to_string(step));
    for (int i = 0; i < totalVehicles; ++i) {
        int64_t units = int64_t(step) * (i + 1);
        int price = units > 0 ? wrap(2000 * units) : 0;
        _vehiclePricesList.push_back(price); // appended: the list is not cleared first
        engine::log("Price of Item at Index " + std::to_string(i) + " is " + std::to_string(price));
    }
}

// Purchase and query share this key, so changing its form loses the unlocks already stored.
std::string MyStorePlugin::itemUnlockedKey(int index) { return kItemUnlocked + std::to_string(index); }

void MyStorePlugin::bind(engine::Binder<MyStorePlugin>& b) {
    auto text = [](const char* s) { return std::function<std::string()>([s] { return std::string(s); }); };
    b.field("coinsMulitplier", &MyStorePlugin::coinsMulitplier)
        .field("initialCoins", &MyStorePlugin::initialCoins)
        .field("totalLevels", &MyStorePlugin::totalLevels)
        .field("totalVehicles", &MyStorePlugin::totalVehicles)
        .field("_vehiclePricesList", &MyStorePlugin::_vehiclePricesList)
        .field("_lvlRewardCoins", &MyStorePlugin::_lvlRewardCoins)
        .method("getTotalCoins", &MyStorePlugin::getTotalCoins)
        .method("setTotalCoins", &MyStorePlugin::setTotalCoins)
        .method("addCoins", &MyStorePlugin::addCoins)
        .method("getPriceofVehicleInCoins", &MyStorePlugin::getPriceofVehicleInCoins)
        .method("purchaseItemAtIndex", &MyStorePlugin::purchaseItemAtIndex)
        .method("isItemUnlocked", &MyStorePlugin::isItemUnlocked)
        .method("getLevelRewardCoins", &MyStorePlugin::getLevelRewardCoins)
        .method("generateEconomy", &MyStorePlugin::generateEconomy)
        .method("addLevelRewardCoins", &MyStorePlugin::addLevelRewardCoins)
        .method("addVehiclePrices", &MyStorePlugin::addVehiclePrices)
        .staticProperty<engine::Ref<MyStorePlugin>>("instance", [] { return instance; })
        .staticField("SelectedMod", &SelectedMod)
        .staticProperty<std::string>("TruckMod", text(TruckMod))
        .staticProperty<std::string>("TrainMod", text(TrainMod))
        .staticProperty<std::string>("TruckTrainMod", text(TruckTrainMod))
        .staticProperty<std::string>("kTotalCoins", text(kTotalCoins))
        .staticProperty<std::string>("kItemUnlocked", text(kItemUnlocked))
        .staticProperty<std::string>("UnlockedTruckLevels", text(UnlockedTruckLevels))
        .staticProperty<std::string>("UnlockedTrainLevels", text(UnlockedTrainLevels))
        .staticProperty<std::string>("UnlockedTrainTruckLevels", text(UnlockedTrainTruckLevels))
        .staticProperty<std::string>("SelectedTruck", text(SelectedTruck))
        .staticProperty<std::string>("UnlockedTrucks", text(UnlockedTrucks));
}
RR_REGISTER(MyStorePlugin)
