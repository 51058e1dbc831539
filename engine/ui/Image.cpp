#include "engine/ui/Image.h"

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::bind(Binder<Image>& b) {
    b.field("sprite", &Image::sprite)
        .field("type", &Image::type)
        // Scene files name a component's class under "type", so they set the image type here.
        .property<Image::Type>("imageType", [](const Image& i) { return i.type; },
                               [](Image& i, const Image::Type& t) { i.type = t; })
        .field("fillMethod", &Image::fillMethod)
        .property<float>("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .method("setNativeSize", &Image::setNativeSize);
}
RR_REGISTER(Image)

void Image::setNativeSize() {
    if (!sprite) return; // nothing to take the size from, as engines usually do
    auto* rt = rectTransform();
    if (!rt) {
        logError("Image.setNativeSize: " + gameObject().path() + " has no RectTransform");
        return;
    }
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({sprite->width(), sprite->height()});
}

} // namespace engine
