#include <typeinfo>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Only for components whose type is not registered under its own name (registered types carry
// their roles from registration); worked out once per type, when such a component is attached.
uint8_t uiRolesByCast(const Component& c) {
    static std::unordered_map<const std::type_info*, uint8_t> cache;
    auto [it, fresh] = cache.try_emplace(&typeid(c));
    if (fresh) {
        const Component* p = &c;
        uint8_t r = 0;
        if (dynamic_cast<const Canvas*>(p)) r |= uiroles::Canvas;
        if (dynamic_cast<const CanvasGroup*>(p)) r |= uiroles::CanvasGroup;
        if (dynamic_cast<const RectTransform*>(p)) r |= uiroles::RectTransform;
        if (dynamic_cast<const Graphic*>(p)) r |= uiroles::Graphic;
        if (dynamic_cast<const ScrollRect*>(p)) r |= uiroles::ScrollRect;
        if (dynamic_cast<const Selectable*>(p)) r |= uiroles::Selectable;
        if (dynamic_cast<const IPointerDownHandler*>(p) || dynamic_cast<const IPointerUpHandler*>(p) ||
            dynamic_cast<const IPointerClickHandler*>(p) || dynamic_cast<const IPointerEnterHandler*>(p) ||
            dynamic_cast<const IPointerExitHandler*>(p) || dynamic_cast<const IBeginDragHandler*>(p) ||
            dynamic_cast<const IDragHandler*>(p) || dynamic_cast<const IDropHandler*>(p) ||
            dynamic_cast<const IScrollHandler*>(p))
            r |= uiroles::PointerHandler;
        it->second = r;
    }
    return it->second;
}

} // namespace engine
