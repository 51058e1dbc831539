/*
 * Defines the probes' bind functions and registers each type; UIProbe also exposes fields and
 * methods by name, which bindings and scene files use.
 */
#include "UIKit.h"

namespace uitest {

void UIProbe::bind(Binder<UIProbe>& b) {
    b.field("hits", &UIProbe::hits)
        .field("lastNumber", &UIProbe::lastNumber)
        .method("hit", &UIProbe::hit)
        .method("number", &UIProbe::number)
        .method("named", &UIProbe::named);
}
RR_REGISTER(UIProbe)

void UIDragProbe::bind(Binder<UIDragProbe>&) {}
RR_REGISTER(UIDragProbe)

void UIMouseProbe::bind(Binder<UIMouseProbe>&) {}
RR_REGISTER(UIMouseProbe)

} // namespace uitest
