#include "engine/ui/UIKinds.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

const UIKinds& uiKindsOf(const Component& c) {
    if (c.uiKinds_) return *c.uiKinds_;
    // Keyed by the type's identity (one per type in the program), which hashes as a pointer.
    static std::unordered_map<const std::type_info*, UIKinds> cache;
    auto [it, fresh] = cache.try_emplace(&typeid(c));
    if (fresh) {
        const Component* p = &c;
        UIKinds& k = it->second;
        k.canvas = dynamic_cast<const Canvas*>(p);
        k.canvasGroup = dynamic_cast<const CanvasGroup*>(p);
        k.rectTransform = dynamic_cast<const RectTransform*>(p);
        k.graphic = dynamic_cast<const Graphic*>(p);
        k.scrollRect = dynamic_cast<const ScrollRect*>(p);
        k.selectable = dynamic_cast<const Selectable*>(p);
        k.pointerHandler = dynamic_cast<const IPointerDownHandler*>(p) || dynamic_cast<const IPointerUpHandler*>(p) ||
                           dynamic_cast<const IPointerClickHandler*>(p) ||
                           dynamic_cast<const IPointerEnterHandler*>(p) ||
                           dynamic_cast<const IPointerExitHandler*>(p) || dynamic_cast<const IBeginDragHandler*>(p) ||
                           dynamic_cast<const IDragHandler*>(p) || dynamic_cast<const IDropHandler*>(p) ||
                           dynamic_cast<const IScrollHandler*>(p);
    }
    c.uiKinds_ = &it->second; // map nodes stay where they are
    return it->second;
}

} // namespace engine
