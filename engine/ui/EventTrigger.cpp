/*
 * Registers EventTrigger and exposes its ten binding lists as reflected properties, each reading
 * and writing the bindings of the matching event.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

namespace {
// The event is a template argument, so the two lambdas reach it without capturing anything. The
// getter returns a copy, and the setter replaces the whole list instead of adding to it.
template <UIEvent<PointerEventData&> EventTrigger::*E> void bindList(Binder<EventTrigger>& b, const char* name) {
    b.property<std::vector<EventBinding>>(
        name, [](const EventTrigger& t) { return (t.*E).bindings; },
        [](EventTrigger& t, const std::vector<EventBinding>& v) { (t.*E).bindings = v; });
}
} // namespace

void EventTrigger::bind(Binder<EventTrigger>& b) {
    bindList<&EventTrigger::pointerEnter>(b, "onPointerEnter");
    bindList<&EventTrigger::pointerExit>(b, "onPointerExit");
    bindList<&EventTrigger::pointerDown>(b, "onPointerDown");
    bindList<&EventTrigger::pointerUp>(b, "onPointerUp");
    bindList<&EventTrigger::pointerClick>(b, "onPointerClick");
    bindList<&EventTrigger::beginDrag>(b, "onBeginDrag");
    bindList<&EventTrigger::drag>(b, "onDrag");
    bindList<&EventTrigger::endDrag>(b, "onEndDrag");
    bindList<&EventTrigger::drop>(b, "onDrop");
    bindList<&EventTrigger::scroll>(b, "onScroll");
}
RR_REGISTER(EventTrigger)

} // namespace engine
