#pragma once
// Every key the game keeps in the persistent store, with its kind and the default readers pass
// when it is absent. Keys are case-sensitive and used exactly as written here; where a key is
// named by a class constant (MyStorePlugin, Pellock::Constants) the entry uses that constant.
// Readers that need another default for one particular test pass it explicitly
// (`prefs::Selected_level.get(store, 0)`).
//
// Two keys are reached only through MyStorePlugin: "kTotalCoins" (default: the store
// component's initialCoins) and "kItemUnlocked" followed by the item index (default 0).
#include <cstdint>
#include <string>

#include "core/Constants.h"
#include "core/MyStorePlugin.h"
#include "engine/Store.h"

namespace prefs {

/// A text key holding "Yes" reads as yes; an absent key reads as not yes.
inline constexpr const char* kYes = "Yes";

struct IntKey {
    const char* name;
    int32_t def;
    int32_t get(const engine::Store& s) const { return s.getInt(name, def); }
    int32_t get(const engine::Store& s, int32_t otherDefault) const { return s.getInt(name, otherDefault); }
    void set(engine::Store& s, int32_t v) const { s.setInt(name, v); }
    bool has(const engine::Store& s) const { return s.has(name); }
    void remove(engine::Store& s) const { s.deleteKey(name); }
};

struct FloatKey {
    const char* name;
    float def;
    float get(const engine::Store& s) const { return s.getFloat(name, def); }
    float get(const engine::Store& s, float otherDefault) const { return s.getFloat(name, otherDefault); }
    void set(engine::Store& s, float v) const { s.setFloat(name, v); }
    bool has(const engine::Store& s) const { return s.has(name); }
    void remove(engine::Store& s) const { s.deleteKey(name); }
};

struct TextKey {
    const char* name;
    const char* def;
    std::string get(const engine::Store& s) const { return s.getString(name, def); }
    bool isYes(const engine::Store& s) const { return get(s) == kYes; }
    void set(engine::Store& s, const std::string& v) const { s.setString(name, v); }
    bool has(const engine::Store& s) const { return s.has(name); }
    void remove(engine::Store& s) const { s.deleteKey(name); }
};

// ---- coins and vehicle ownership
inline constexpr IntKey unlockedTrain{"unlockedTrain", 0};               ///< highest unlocked locomotive, 0..7
inline constexpr IntKey UnlockedTruck{MyStorePlugin::UnlockedTrucks, 0}; ///< highest unlocked truck, 0..5

// ---- selection handed from the menu to the gameplay scene
/// Level number from 1; the train-progress test and a diagnostic line read it with default 0.
inline constexpr IntKey Selected_level{"Selected_level", 1};
inline constexpr IntKey Selected_Train{"Selected_Train", 0};            ///< locomotive index, 0..7
inline constexpr IntKey SelectedTruck{MyStorePlugin::SelectedTruck, 0}; ///< truck index, 0..5

// ---- career progress (highest playable level number; the rewarded-video test reads default 0)
inline constexpr IntKey unlockedTruckLevels{MyStorePlugin::UnlockedTruckLevels, 1};
inline constexpr IntKey unlockedTrainLevels{MyStorePlugin::UnlockedTrainLevels, 1};
inline constexpr IntKey unlockedTrainTrucksLevels{MyStorePlugin::UnlockedTrainTruckLevels, 1};
inline constexpr IntKey totalMillage_Train{"totalMillage_Train", 0};
inline constexpr TextKey trainMillage{"trainMillage", ""}; ///< "Yes" once the mileage reward was paid

// ---- hand-over flags and prompts
inline constexpr TextKey Coming_From_GP{"Coming_From_GP", ""}; ///< "Yes": entering the menu from a level
inline constexpr IntKey unlockIt{"unlockIt", 0};               ///< 1: step the carousel once; 2 after
inline constexpr IntKey ChartBoastPart{"ChartBoastPart", 0};   ///< 1: next menu advert rule shows one
inline constexpr IntKey MM_Ad_Call{"MM_Ad_Call", 0};
inline constexpr IntKey IS_FIRST_TIME{"IS_FIRST_TIME", 0}; ///< 1 once the welcome bonus was claimed
inline constexpr IntKey rateDialoug_show{"rateDialoug_show", 0};
inline constexpr IntKey RATE_US{"RATE_US", 0};                           ///< written only
inline constexpr IntKey COMING_FROM_GAMEPLAY{"COMING_FROM_GAMEPLAY", 0}; ///< written only

// ---- values of the running level
inline constexpr FloatKey speedLimit{"speedLimit", 30.0f};
inline constexpr TextKey ExcavatorLevel{"ExcavatorLevel", ""}; ///< written only

// ---- settings (the menu applies them again at start: menus/PlayerSettings)
inline constexpr FloatKey savedVolume{"savedVolume", 0.0f};
inline constexpr FloatKey savedMusicVolume{"savedMusicVolume", 0.0f};
/// The settings dialog's quality choice, 1 low, 2 medium, 3 high; absent until first chosen.
inline constexpr IntKey qualitySetting{"qualitySetting", 0};
/// 1 while the game runs full screen (the settings toggle or F11).
inline constexpr IntKey fullScreen{"fullScreen", 0};

// ---- daily bonus
inline constexpr IntKey DAILY_BONUS_DONT_SHOW_AGAIN{Pellock::Constants::DAILY_BONUS_DONT_SHOW_AGAIN, 1};
inline constexpr IntKey DAILY_BONUS_NUMBER_{Pellock::Constants::DAILY_BONUS_NUMBER, 0};
/// Tested with has(); signed 64-bit ticks in decimal text.
inline constexpr TextKey DAILY_BONUS_LAST_TIME_{Pellock::Constants::DAILY_BONUS_LAST_TIME, ""};

} // namespace prefs
