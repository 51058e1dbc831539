#pragma once
// The coin balance and the vehicle price list, the game-mode texts, and the names of the store
// keys this class owns. Every other component reads and changes the balance only through the
// kept instance (`MyStorePlugin::instance`), which survives scene loads.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Reflect.h"

class MyStorePlugin : public engine::Component {
    RR_COMPONENT(MyStorePlugin, engine::Component)
public:
    // ---- store key names (the full key list with kinds and defaults is core/PrefKeys.h)
    static constexpr const char* kTotalCoins = "kTotalCoins";
    /// Followed by the item index in decimal: "kItemUnlocked12".
    static constexpr const char* kItemUnlocked = "kItemUnlocked";
    static constexpr const char* UnlockedTruckLevels = "unlockedTruckLevels";
    static constexpr const char* UnlockedTrainLevels = "unlockedTrainLevels";
    static constexpr const char* UnlockedTrainTruckLevels = "unlockedTrainTrucksLevels";
    static constexpr const char* SelectedTruck = "SelectedTruck";
    static constexpr const char* UnlockedTrucks = "UnlockedTruck";

    // ---- game modes: `SelectedMod` holds one of the three texts once a mode was chosen; it
    // lives as long as the process and is compared by text equality.
    static constexpr const char* TruckMod = "TruckMod";
    static constexpr const char* TrainMod = "TrainMod";
    static constexpr const char* TruckTrainMod = "TruckTrainMod";
    static inline std::string SelectedMod = "SelectedMod";

    /// The kept instance: the first copy created; empty until then and once it is destroyed.
    static inline engine::Ref<MyStorePlugin> instance;

    // ---- configuration
    int coinsMulitplier = 1000;          ///< unit of the level reward table
    int initialCoins = 0;                ///< balance reported while the store holds no "kTotalCoins"
    int totalLevels = 10;                ///< levels the reward table covers
    int totalVehicles = 4;               ///< prices generateEconomy generates
    std::vector<int> _vehiclePricesList; ///< price in coins of each vehicle index
    std::vector<int> _lvlRewardCoins;    ///< reward table, one entry per level

    void awake() override;

    int getTotalCoins();
    /// Stores any value, negative ones included: callers decide what is affordable.
    void setTotalCoins(int coins);
    void addCoins(int coins);
    /// Entry `index` of the price list. An index outside the list is a configuration fault:
    /// it is logged and reads as the largest price, so nothing becomes affordable by mistake.
    int getPriceofVehicleInCoins(int index);
    /// 1 and the item unlocked (balance reduced by the price) when the price is below the
    /// balance; 0 and nothing changed otherwise.
    int purchaseItemAtIndex(int index);
    int isItemUnlocked(int index);
    int getLevelRewardCoins(int levelIndex);
    /// Derives the reward table, the price list and initialCoins from the configuration.
    void generateEconomy();
    void addLevelRewardCoins();
    void addVehiclePrices();

    /// "kItemUnlocked" followed by the index.
    static std::string itemUnlockedKey(int index);
};
