/*
 * Works out the seconds between the stored claim and the device's clock, and sets a preference
 * flag once a whole day has passed. On creation it is first settled which instance is kept, and
 * then the measurement runs in either case. The stored text is parsed strictly, and unusable text
 * counts as no claim.
 */
#include "menus/TimeManagement.h"

#include <charconv>

#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/services/Device.h"

namespace Pellock {

std::optional<int64_t> TimeManagement::storedLastClaim(engine::World& w, bool report) {
    engine::Store& st = w.store();
    if (!prefs::DAILY_BONUS_LAST_TIME_.has(st)) return std::nullopt;
    const std::string text = prefs::DAILY_BONUS_LAST_TIME_.get(st);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "123abc" parses as 123 but leaves end before the last
    // character, so it is rejected. A number too large for 64 bits is reported through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        if (report)
            engine::logError(std::string("daily bonus: the stored last claim \"") + text +
                             "\" is not a number; counted as no claim");
        return std::nullopt;
    }
    return v;
}

void TimeManagement::awake() {
    if (!instance) {
        // Only the instance that takes the empty slot resets this flag; a later copy leaves it
        // alone.
        prefs::COMING_FROM_GAMEPLAY.set(world().store(), 0);
        instance = this;
        world().dontDestroyOnLoad(&gameObject());
    } else if (instance.get() != this) {
        world().destroy(&gameObject());
    }
    GetTheTimeDifference();
}

void TimeManagement::GetTheTimeDifference() {
    auto* device = world().service<engine::Device>();
    currentDate = device ? device->now() : engine::LocalDateTime{};
    // Starting from the current time makes the difference 0 when there is no usable claim, so the
    // flag below is not set.
    engine::LocalDateTime last = currentDate;
    if (auto packed = storedLastClaim(world(), true))
        last = engine::unpackLocalBinary(*packed, currentDate.offsetMinutes);
    bonusTimeDifference = engine::secondsBetween(last, currentDate);
    // A difference of 90000 s gives 90000 / 86400 = 1 and sets the flag, 86399 s gives 0. The flag
    // is only set here, never cleared.
    if (wholeDays() > 0) prefs::DAILY_BONUS_DONT_SHOW_AGAIN.set(world().store(), 1);
}

void TimeManagement::bind(engine::Binder<TimeManagement>& b) {
    using T = TimeManagement;
    b.property<std::string>("currentDate", [](const T& t) { return engine::formatDateTime(t.currentDate, true); })
        .field("bonusTimeDifference", &T::bonusTimeDifference)
        .method("GetTheTimeDifference", &T::GetTheTimeDifference)
        .staticProperty<engine::Ref<TimeManagement>>("instance", [] { return instance; });
}
RR_REGISTER(TimeManagement)

} // namespace Pellock
