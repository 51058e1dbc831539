/*
 * Keeps a running total by measuring from the previous physics step: start() sets the first
 * reference position and fixedUpdate() moves it on after each addition.
 */
#include "career/CalculateMileage.h"

#include "career/Format.h"
#include "career/Gameplay_Script_Handler.h"
#include "engine/ui/Text.h"

void CalculateMileage::bind(engine::Binder<CalculateMileage>& b) {
    b.field("mileageCalculated", &CalculateMileage::mileageCalculated)
        .field("lastPosition", &CalculateMileage::lastPosition);
}
RR_REGISTER(CalculateMileage)

void CalculateMileage::start() { lastPosition = gameObject().position(); }

void CalculateMileage::fixedUpdate() {
    const engine::Vec3 p = gameObject().position();
    // Distance is never negative, so reversing adds too; moving 2 units in a step adds 0.1.
    mileageCalculated += engine::distance(lastPosition, p) * 0.05f;
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (g && g->mileageText) g->mileageText->text = career::wholeNumber(mileageCalculated);
    lastPosition = p;
}
