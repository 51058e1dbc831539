// The store keys: exact names (they are a contract with stored data) and the defaults readers
// get from an empty store.
#include "core/PrefKeys.h"

#include <gtest/gtest.h>

#include "core/MyGameConstants.h"

// Both columns are written out by hand, so a key renamed in the header alone fails here. Values
// already saved under the old name would otherwise stop being found without any error.
TEST(PrefKeys, NamesAreExact) {
    const std::pair<const char*, const char*> keys[] = {
        {prefs::unlockedTrain.name, "unlockedTrain"},
        {prefs::UnlockedTruck.name, "UnlockedTruck"},
        {prefs::Selected_level.name, "Selected_level"},
        {prefs::Selected_Train.name, "Selected_Train"},
        {prefs::SelectedTruck.name, "SelectedTruck"},
        {prefs::unlockedTruckLevels.name, "unlockedTruckLevels"},
        {prefs::unlockedTrainLevels.name, "unlockedTrainLevels"},
        {prefs::unlockedTrainTrucksLevels.name, "unlockedTrainTrucksLevels"},
        {prefs::totalMillage_Train.name, "totalMillage_Train"},
        {prefs::trainMillage.name, "trainMillage"},
        {prefs::Coming_From_GP.name, "Coming_From_GP"},
        {prefs::unlockIt.name, "unlockIt"},
        {prefs::ChartBoastPart.name, "ChartBoastPart"},
        {prefs::MM_Ad_Call.name, "MM_Ad_Call"},
        {prefs::IS_FIRST_TIME.name, "IS_FIRST_TIME"},
        {prefs::rateDialoug_show.name, "rateDialoug_show"},
        {prefs::RATE_US.name, "RATE_US"},
        {prefs::COMING_FROM_GAMEPLAY.name, "COMING_FROM_GAMEPLAY"},
        {prefs::speedLimit.name, "speedLimit"},
        {prefs::ExcavatorLevel.name, "ExcavatorLevel"},
        {prefs::savedVolume.name, "savedVolume"},
        {prefs::savedMusicVolume.name, "savedMusicVolume"},
        {prefs::DAILY_BONUS_DONT_SHOW_AGAIN.name, "DAILY_BONUS_DONT_SHOW_AGAIN"},
        {prefs::DAILY_BONUS_NUMBER_.name, "DAILY_BONUS_NUMBER_"},
        {prefs::DAILY_BONUS_LAST_TIME_.name, "DAILY_BONUS_LAST_TIME_"},
        {MyStorePlugin::kTotalCoins, "kTotalCoins"},
        {MyStorePlugin::kItemUnlocked, "kItemUnlocked"},
        {MyGameConstants::IsfirsttimeReward, "IsfirsttimeReward"},
    };
    // EXPECT_STREQ compares the characters. EXPECT_EQ on two const char pointers would compare
    // addresses, which says nothing about the text.
    for (const auto& [name, expected] : keys) EXPECT_STREQ(name, expected);
}

// Nothing is written to this store, so each value comes from the key's own default, or from the
// caller's argument where one is passed.
TEST(PrefKeys, FreshInstallReadsTheDefaults) {
    engine::Store s;
    // One level open in the truck and train careers; vehicle 0 owned and selected.
    EXPECT_EQ(prefs::unlockedTruckLevels.get(s), 1);
    EXPECT_EQ(prefs::unlockedTrainLevels.get(s), 1);
    EXPECT_EQ(prefs::unlockedTrainTrucksLevels.get(s), 1);
    // The same key gave 1 two lines up. A default passed by the caller wins over the key's own,
    // and neither is stored, so the order of the two reads does not matter.
    EXPECT_EQ(prefs::unlockedTrainLevels.get(s, 0), 0); // the rewarded-video test's own default
    EXPECT_EQ(prefs::Selected_level.get(s), 1);
    EXPECT_EQ(prefs::Selected_Train.get(s), 0);
    EXPECT_EQ(prefs::unlockedTrain.get(s), 0);
    EXPECT_FLOAT_EQ(prefs::speedLimit.get(s), 30.0f);
    EXPECT_EQ(prefs::DAILY_BONUS_DONT_SHOW_AGAIN.get(s), 1);
    EXPECT_FALSE(prefs::DAILY_BONUS_LAST_TIME_.has(s));
    EXPECT_FALSE(prefs::Coming_From_GP.isYes(s));
    // Has to stay last, because it covers all the reads above: a getter that saved its default
    // would leave a key behind.
    EXPECT_TRUE(s.keys().empty()); // reading writes nothing
}

TEST(PrefKeys, TextKeysCountOnlyAnExactYes) {
    engine::Store s;
    // Near misses, each overwriting the one before: wrong case, a trailing space, empty text, and
    // a numeric form of true.
    for (const char* v : {"yes", "Yes ", "", "1"}) {
        prefs::Coming_From_GP.set(s, v);
        EXPECT_FALSE(prefs::Coming_From_GP.isYes(s)) << v;
    }
    prefs::Coming_From_GP.set(s, "Yes");
    EXPECT_TRUE(prefs::Coming_From_GP.isYes(s));
    // Removing takes the entry out instead of storing empty text, which is why has() turns false.
    prefs::Coming_From_GP.remove(s);
    EXPECT_FALSE(prefs::Coming_From_GP.has(s));
    // Keys of another kind read as the default, as the store promises.
    s.setString(prefs::Selected_level.name, "3");
    // The stored text "3" is not parsed into a number; the reader gets the default 1.
    EXPECT_EQ(prefs::Selected_level.get(s), 1);
}
