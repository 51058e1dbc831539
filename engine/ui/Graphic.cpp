/*
 * Works out a graphic's final colour and screen rect afresh on each call, caching neither.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::bind(Binder<Graphic>& b) {
    b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
RR_REGISTER(Graphic)

Color Graphic::drawColor() const {
    const float groupAlpha = CanvasGroup::effective(gameObject()).alpha;
    // The fade and the group alpha scale only the alpha: with 0.5 * 1 * 0.5 * 0.5 the graphic
    // draws at 0.125.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * fadeAlpha * groupAlpha};
}

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Rect Graphic::screenRect() const {
    auto r = RectTransform::screenRectOf(gameObject());
    return r ? *r : Rect{};
}

} // namespace engine
