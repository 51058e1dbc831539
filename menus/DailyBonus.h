#pragma once
// The daily-bonus calendar of the menu: one second after the menu starts it decides, from the
// kept TimeManagement's measurement and the stored keys, whether to offer an entry; the entry
// on offer is the only pressable one and pulses. A claim pays (coins entries only), records the
// moment and advances the calendar; two days away start it again from its first entry.
#include <vector>

#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace engine {
class Button;
}

namespace Pellock {

class DailyBonus : public engine::Component {
    RR_COMPONENT(DailyBonus, engine::Component)
public:
    enum class BonusType { Coins = 0, train = 1, truck = 2, mod = 3, everthing = 4 };

    struct Bonus {
        RR_RECORD(Bonus)
        BonusType bonusType = BonusType::Coins;
        int integer = 0;                         ///< the amount
        engine::Ref<engine::Button> bonusButton; ///< its object's images show the entry; its scale pulses
    };

    engine::Ref<engine::GameObject> dailyBonusUIObject; ///< the calendar window
    std::vector<Bonus> dailyBonuses;                    ///< in day order
    int currentBonus = 0;                               ///< the entry on offer

    void start() override;

    void ArrangeCurrentBonus();
    void SetColor(int index, engine::Color newColor);
    void GiveBonus(int bonusID);
    void ResetDailyBonus();
    void SetupBonus(int bonusNumber);

    // The two routines, started by name as the calendar's operations.
    void startTheProcess();
    void delayedDailyBonus();

private:
    engine::Routine StartTheProcess();
    engine::Routine DelayedDailyBonus();
};

} // namespace Pellock
