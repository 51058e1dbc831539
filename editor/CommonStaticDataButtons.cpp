// The button helpers of CommonStaticData, apart from its file helpers.
#include "editor/CommonStaticData.h"
#include "editor/OvUIButtonMessageForUUI.h"
#include "engine/ui/Button.h"

// Sets the interactable flag before refreshing the button's look, then switches the message
// component to match; either component may be absent without stopping the other, and the list form
// skips null objects.
void CommonStaticData::setButton(engine::GameObject* go, bool wantActive) {
    if (!go) return;
    if (auto* b = go->getComponent<engine::Button>()) {
        b->interactable = wantActive;
        b->refreshVisual();
    }
    if (auto* m = go->getComponent<Ostrel::Ferrawick::OvUIButtonMessageForUUI>()) m->setEnabled(wantActive);
}

void CommonStaticData::setButtonList(const std::vector<engine::GameObject*>& go, bool wantActive) {
    for (engine::GameObject* g : go) setButton(g, wantActive);
}
