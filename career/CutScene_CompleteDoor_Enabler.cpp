/*
 * Binds doorEnabler() as a method callable by name; the call activates the button held by the
 * shared Gameplay_Script_Handler, or does nothing if either is absent.
 */
#include "career/CutScene_CompleteDoor_Enabler.h"

#include "career/Gameplay_Script_Handler.h"

void CutScene_CompleteDoor_Enabler::bind(engine::Binder<CutScene_CompleteDoor_Enabler>& b) {
    b.method("doorEnabler", &CutScene_CompleteDoor_Enabler::doorEnabler);
}
RR_REGISTER(CutScene_CompleteDoor_Enabler)

void CutScene_CompleteDoor_Enabler::doorEnabler() {
    Gameplay_Script_Handler* g = Gameplay_Script_Handler::gsh.get();
    if (g && g->openDoor_button) g->openDoor_button->setActive(true);
}
