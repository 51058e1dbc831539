#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/Object.h"

namespace engine {

void CanvasGroup::bind(Binder<CanvasGroup>& b) {
    b.field("alpha", &CanvasGroup::alpha)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("interactable", &CanvasGroup::interactable)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
RR_REGISTER(CanvasGroup)

CanvasGroup::State CanvasGroup::apply(const GameObject& go, State s) {
    for (auto& c : go.components()) {
        if (!(c->uiRoles() & uiroles::CanvasGroup) || !c->enabled()) continue;
        auto* g = static_cast<const CanvasGroup*>(c.get());
        if (g->ignoreParentGroups) s = State{};
        s.alpha *= clamp01(g->alpha);
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        s.interactable = s.interactable && g->interactable;
    }
    return s;
}

CanvasGroup::State CanvasGroup::effective(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &go; g; g = g->parent()) chain.push_back(g);
    State s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = apply(**it, s);
    return s;
}

} // namespace engine
