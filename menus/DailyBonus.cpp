/*
 * Offers the entries of a bonus calendar one after another and pays them out. StartTheProcess
 * decides from the store and the days counted whether an entry is due; DelayedDailyBonus then
 * shows the panel, and ArrangeCurrentBonus enables the entry at currentBonus. GiveBonus pays and
 * writes the values that the next StartTheProcess reads, while ResetDailyBonus clears the sequence
 * and runs the decision again.
 */
#include "menus/DailyBonus.h"

#include "core/MyStorePlugin.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/motion/Tweens.h"
#include "engine/services/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menus/Menus_Script_Handler.h"
#include "menus/TimeManagement.h"

namespace Pellock {

void DailyBonus::Bonus::bind(engine::RecordBinder<Bonus>& b) {
    b.field("bonusType", &Bonus::bonusType).field("integer", &Bonus::integer).field("bonusButton", &Bonus::bonusButton);
}
RR_REGISTER_RECORD(DailyBonus::Bonus)

void DailyBonus::start() { startRoutine(StartTheProcess()); }

void DailyBonus::startTheProcess() { startRoutine(StartTheProcess()); }

void DailyBonus::delayedDailyBonus() { startRoutine(DelayedDailyBonus()); }

engine::Routine DailyBonus::StartTheProcess() {
    co_await engine::wait(1);
    engine::Store& st = world().store();
    // GiveBonus writes 0 here, so after a claim the process ends at this test until the flag is 1
    // again.
    if (prefs::DAILY_BONUS_DONT_SHOW_AGAIN.get(st) != 1) co_return;
    engine::log("fncjdnvfm");
    // A last claim that is not a number counts as none (TimeManagement reported it).
    if (!TimeManagement::storedLastClaim(world(), false)) {
        // Without a usable last claim the calendar begins at its first entry, and the stored entry
        // number is not consulted.
        currentBonus = 0;
        startRoutine(DelayedDailyBonus());
        co_return;
    }
    TimeManagement* keeper = TimeManagement::instance.get();
    if (!keeper) {
        engine::logError("DailyBonus: no TimeManagement in the game; no daily bonus is offered");
        co_return;
    }
    const int64_t d = keeper->wholeDays();
    // One day goes on with the stored entry, two or more start the sequence over, and 0 or less
    // offers nothing.
    if (d == 1) {
        currentBonus = prefs::DAILY_BONUS_NUMBER_.get(st);
        startRoutine(DelayedDailyBonus());
    } else if (d >= 2) {
        // This starts StartTheProcess afresh with the claim time removed, so the panel comes after
        // another second's wait.
        ResetDailyBonus();
    }
}

// currentBonus has to be set before this starts, because ArrangeCurrentBonus reads it a frame
// later.
engine::Routine DailyBonus::DelayedDailyBonus() {
    co_await engine::nextFrame();
    if (engine::GameObject* g = dailyBonusUIObject.get()) g->setActive(true);
    ArrangeCurrentBonus();
}

void DailyBonus::ArrangeCurrentBonus() {
    auto* tweens = world().service<engine::Tweens>();
    for (std::size_t i = 0; i < dailyBonuses.size(); ++i) {
        engine::Button* button = dailyBonuses[i].bonusButton.get();
        if (!button) continue;
        // An index outside the list matches no entry, and every button found is then disabled.
        const bool offered = int(i) == currentBonus;
        button->interactable = offered;
        SetColor(int(i), offered ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.67f});
        engine::GameObject& go = button->gameObject();
        if (!tweens) continue;
        if (offered) {
            tweens->scaleYoyo(go, {0.65f, 0.65f, 0.65f}, 1.0);
        } else if (tweens->isTweening(go)) {
            // An entry no longer on offer stops pulsing and rests at its own size.
            tweens->kill(go);
            go.setLocalScale({1, 1, 1});
        }
    }
}

void DailyBonus::SetColor(int index, engine::Color newColor) {
    if (index < 0 || std::size_t(index) >= dailyBonuses.size()) return;
    engine::Button* button = dailyBonuses[std::size_t(index)].bonusButton.get();
    if (!button) return;
    // The target graphic is coloured separately because it need not lie among the button's
    // children.
    if (auto* target = dynamic_cast<engine::Image*>(button->targetGraphic.get())) target->color = newColor;
    for (engine::Image* img : button->gameObject().getComponentsInChildren<engine::Image>(true)) img->color = newColor;
}

void DailyBonus::GiveBonus(int bonusID) {
    if (bonusID < 0 || std::size_t(bonusID) >= dailyBonuses.size()) {
        engine::logError("DailyBonus.GiveBonus: no calendar entry " + std::to_string(bonusID));
        return;
    }
    Bonus& bonus = dailyBonuses[std::size_t(bonusID)];
    if (bonus.bonusType == BonusType::Coins) {
        if (MyStorePlugin* s = MyStorePlugin::instance.get()) s->setTotalCoins(s->getTotalCoins() + bonus.integer);
        // The main panel's balance follows the payment.
        if (Menus_Script_Handler* m = Menus_Script_Handler::msh.get()) m->showBalance();
    }
    if (engine::Button* button = bonus.bonusButton.get()) button->interactable = false;
    engine::Store& st = world().store();
    // Closes the offer: StartTheProcess goes on for the value 1 alone.
    prefs::DAILY_BONUS_DONT_SHOW_AGAIN.set(st, 0);
    auto* device = world().service<engine::Device>();
    const engine::LocalDateTime now = device ? device->now() : engine::LocalDateTime{};
    // Stored as the decimal text of a packed integer; StartTheProcess treats text that is not a
    // number as no claim.
    prefs::DAILY_BONUS_LAST_TIME_.set(st, std::to_string(engine::packLocalBinary(now)));
    // With 7 entries, claiming entry 2 stores 3 as the next. Claiming entry 6, the last, removes
    // the time just written instead, so the calendar begins again at entry 0.
    if (std::size_t(bonusID) + 1 < dailyBonuses.size())
        prefs::DAILY_BONUS_NUMBER_.set(st, bonusID + 1);
    else
        prefs::DAILY_BONUS_LAST_TIME_.remove(st);
    if (engine::GameObject* g = dailyBonusUIObject.get()) g->setActive(false);
}

void DailyBonus::ResetDailyBonus() {
    engine::Store& st = world().store();
    // Both values are cleared before the routine starts, since it decides from them.
    prefs::DAILY_BONUS_NUMBER_.set(st, 0);
    prefs::DAILY_BONUS_LAST_TIME_.remove(st);
    startRoutine(StartTheProcess());
}

// Shows the given entry without consulting the store, so neither the flag nor the day count can
// hold it back.
void DailyBonus::SetupBonus(int bonusNumber) {
    currentBonus = bonusNumber;
    startRoutine(DelayedDailyBonus());
}

void DailyBonus::bind(engine::Binder<DailyBonus>& b) {
    using D = DailyBonus;
    b.field("dailyBonusUIObject", &D::dailyBonusUIObject)
        .field("dailyBonuses", &D::dailyBonuses)
        .field("currentBonus", &D::currentBonus)
        .method("ArrangeCurrentBonus", &D::ArrangeCurrentBonus)
        .method("SetColor", &D::SetColor)
        .method("GiveBonus", &D::GiveBonus)
        .method("ResetDailyBonus", &D::ResetDailyBonus)
        .method("SetupBonus", &D::SetupBonus)
        .method("StartTheProcess", &D::startTheProcess)
        .method("DelayedDailyBonus", &D::delayedDailyBonus);
}
RR_REGISTER(DailyBonus)

} // namespace Pellock
