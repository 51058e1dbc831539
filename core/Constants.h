#pragma once
// Store key names of the daily bonus and their accessors. Note the trailing underscores of two
// of the keys.
#include <string>

#include "engine/Reflect.h"

namespace Pellock {

class Constants {
    RR_STATIC_CLASS(Constants)
public:
    static constexpr const char* DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
    static constexpr const char* DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
    static constexpr const char* DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";

    // On the store of the world in use; reads give their defaults without one.
    static void SetDailyBonusDontShowAgain(int value);
    static int GetDailyBonusDontShowAgain(); ///< default 1
    static void SetDailyBonusNumber(int value);
    static int GetDailyBonusNumber(); ///< default 0
    static void SetDailyBonusLastTime(const std::string& value);
    static std::string GetDailyBonusLastTime(); ///< default empty
};

} // namespace Pellock
