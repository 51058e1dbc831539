#pragma once
// The base of every drawn widget (Image, RawImage, Text): a colour and whether it catches
// pointer rays. Selectables tint their target graphic and toggles fade their check mark; the
// colour drawn is all of these times the alpha of the canvas groups above.
#include "engine/Reflect.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
    RR_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    /// Set by a selectable's colour transition; white when none applies.
    Color tint = Color::white();
    /// Set by a toggle on its check mark (0 hides it).
    float fadeAlpha = 1;

    /// color × tint, with the fade and the canvas groups' alpha.
    Color drawColor() const;
    RectTransform* rectTransform() const;
    /// Where it draws, in screen pixels (empty when not under a canvas).
    Rect screenRect() const;
};

} // namespace engine
