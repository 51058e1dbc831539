/*
 * Reads and writes three daily bonus values in the current world's store. Each accessor fetches
 * the store afresh through store(), so it follows a change of world. Without a world, writes are
 * dropped silently and reads return the same default an unset key gives, so a caller cannot tell
 * the two apart.
 */
#include "core/Constants.h"

#include "engine/Store.h"
#include "engine/World.h"

namespace Pellock {

namespace {
engine::Store* store() {
    engine::World* w = engine::World::current();
    return w ? &w->store() : nullptr;
}
} // namespace

void Constants::SetDailyBonusDontShowAgain(int value) {
    if (auto* s = store()) s->setInt(DAILY_BONUS_DONT_SHOW_AGAIN, value);
}
int Constants::GetDailyBonusDontShowAgain() {
    auto* s = store();
    // The default 1 appears twice, for an unset key and for no store; the two must change
    // together.
    return s ? s->getInt(DAILY_BONUS_DONT_SHOW_AGAIN, 1) : 1;
}
void Constants::SetDailyBonusNumber(int value) {
    if (auto* s = store()) s->setInt(DAILY_BONUS_NUMBER, value);
}
int Constants::GetDailyBonusNumber() {
    auto* s = store();
    return s ? s->getInt(DAILY_BONUS_NUMBER, 0) : 0;
}
void Constants::SetDailyBonusLastTime(const std::string& value) {
    if (auto* s = store()) s->setString(DAILY_BONUS_LAST_TIME, value);
}
std::string Constants::GetDailyBonusLastTime() {
    auto* s = store();
    return s ? s->getString(DAILY_BONUS_LAST_TIME, "") : std::string();
}

void Constants::bind(engine::Binder<Constants>& b) {
    // Captures only the pointer, which stays valid because the keys are string literals; each read
    // builds a new std::string.
    auto text = [](const char* s) { return std::function<std::string()>([s] { return std::string(s); }); };
    b.staticProperty<std::string>("DAILY_BONUS_DONT_SHOW_AGAIN", text(DAILY_BONUS_DONT_SHOW_AGAIN))
        .staticProperty<std::string>("DAILY_BONUS_NUMBER", text(DAILY_BONUS_NUMBER))
        .staticProperty<std::string>("DAILY_BONUS_LAST_TIME", text(DAILY_BONUS_LAST_TIME))
        .staticMethod("SetDailyBonusDontShowAgain", &Constants::SetDailyBonusDontShowAgain)
        .staticMethod("GetDailyBonusDontShowAgain", &Constants::GetDailyBonusDontShowAgain)
        .staticMethod("SetDailyBonusNumber", &Constants::SetDailyBonusNumber)
        .staticMethod("GetDailyBonusNumber", &Constants::GetDailyBonusNumber)
        .staticMethod("SetDailyBonusLastTime", &Constants::SetDailyBonusLastTime)
        .staticMethod("GetDailyBonusLastTime", &Constants::GetDailyBonusLastTime);
}
RR_REGISTER(Constants)

} // namespace Pellock
