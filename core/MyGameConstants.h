#pragma once
// A shared text constant of the game. No value is stored under IsfirsttimeReward: the welcome
// bonus keeps its flag under "IS_FIRST_TIME" (core/PrefKeys.h).
#include "engine/Reflect.h"

class MyGameConstants {
    RR_STATIC_CLASS(MyGameConstants)
public:
    static constexpr const char* IsfirsttimeReward = "IsfirsttimeReward";
};
