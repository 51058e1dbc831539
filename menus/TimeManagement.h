#pragma once
// Measures the time since the last daily-bonus claim when it is created. The first copy is kept
// across scene loads (`instance`) and its measurement is the one the daily bonus decides by; a
// later copy measures again (it may re-arm the bonus flag) and removes its own object.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Reflect.h"
#include "engine/services/DateTime.h"

namespace Pellock {

class TimeManagement : public engine::Component {
    RR_COMPONENT(TimeManagement, engine::Component)
public:
    static inline engine::Ref<TimeManagement> instance;

    engine::LocalDateTime currentDate; ///< the moment of the measurement, local time
    int64_t bonusTimeDifference = 0;   ///< seconds elapsed since the last claim

    void awake() override;
    void GetTheTimeDifference();
    /// Complete 24-hour periods of bonusTimeDifference, truncated toward zero.
    int64_t wholeDays() const { return bonusTimeDifference / 86400; }

    /// The stored last claim, when the key holds a decimal 64-bit integer; nothing when it is
    /// absent or (with one log line when `report`) not a number.
    static std::optional<int64_t> storedLastClaim(engine::World& w, bool report);
};

} // namespace Pellock
