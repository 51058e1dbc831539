/*
 * Formats the object's rotation with five decimals per component and logs it once.
 */
#include "environment/getRotation.h"

#include <cstdio>

#include "engine/Log.h"

void getRotation::bind(engine::Binder<getRotation>&) {}
RR_REGISTER(getRotation)

std::string getRotation::line(engine::Quat q) {
    std::string out;
    // Appended as a string, since the degree sign takes two bytes in UTF-8.
    for (int i = 0; i < 47; ++i) out += "\u00B0";
    char buf[96];
    std::snprintf(buf, sizeof buf, " : (%.5f, %.5f, %.5f, %.5f)", double(q.x), double(q.y), double(q.z), double(q.w));
    return out + buf;
}

void getRotation::start() { engine::log(line(gameObject().rotation())); }
