#pragma once
// Store key names of the daily bonus. Note the trailing underscores of two of them.
#include "engine/Reflect.h"

namespace Pellock {

class Constants {
    RR_STATIC_CLASS(Constants)
public:
    static constexpr const char* DAILY_BONUS_DONT_SHOW_AGAIN = "DAILY_BONUS_DONT_SHOW_AGAIN";
    static constexpr const char* DAILY_BONUS_NUMBER = "DAILY_BONUS_NUMBER_";
    static constexpr const char* DAILY_BONUS_LAST_TIME = "DAILY_BONUS_LAST_TIME_";
};

} // namespace Pellock
