#pragma once
// Alpha, ray blocking and interactability for a whole subtree: each group multiplies its alpha
// into the groups above it and can only turn blocking and interactability off, unless it
// ignores its parent groups.
#include "engine/Reflect.h"

namespace engine {

class CanvasGroup : public Component {
    RR_COMPONENT(CanvasGroup, Component)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;

    /// The combined effect of every enabled group on `go` and above it.
    struct State {
        float alpha = 1;
        bool blocksRaycasts = true;
        bool interactable = true;
    };
    static State effective(const GameObject& go);
    /// `inherited` combined with the enabled groups on `go` itself.
    static State apply(const GameObject& go, State inherited);
};

} // namespace engine
