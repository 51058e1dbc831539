/*
 * Registers the light's type, intensity, colour and range as reflected fields, without further
 * behaviour.
 */
#include "engine/render/Light.h"

namespace engine {

void Light::bind(Binder<Light>& b) {
    b.field("lightType", &Light::lightType)
        .field("intensity", &Light::intensity)
        .field("color", &Light::color)
        .field("range", &Light::range);
}
RR_REGISTER(Light)

} // namespace engine
