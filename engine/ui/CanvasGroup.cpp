#include "engine/ui/CanvasGroup.h"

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
    if (!(go.componentUIRoles() & uiroles::CanvasGroup)) return s;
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

// From the root down, so a group that ignores its parents resets what lies above it. Asked every
// frame by each selectable, so it walks up without allocating.
CanvasGroup::State CanvasGroup::effective(const GameObject& go) {
    return apply(go, go.parent() ? effective(*go.parent()) : State{});
}

} // namespace engine
