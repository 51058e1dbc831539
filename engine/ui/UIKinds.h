#pragma once
// Which widget roles a component plays, worked out once per concrete type: the per-frame
// layout and hit tests look at every component of every widget, and a cached answer keeps
// them clear of repeated dynamic casts.
#include "engine/Object.h"

namespace engine {

struct UIKinds {
    bool canvas = false;
    bool canvasGroup = false;
    bool rectTransform = false;
    bool graphic = false;
    bool scrollRect = false;
    bool selectable = false;
    bool pointerHandler = false; ///< implements any pointer handler interface
};

const UIKinds& uiKindsOf(const Component& c);

} // namespace engine
