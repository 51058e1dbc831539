#pragma once
// Identifiers of animator parameters, as the rail components keep them next to the names they
// set: a stable 32-bit hash of the parameter's name.
#include <cstdint>
#include <string_view>

namespace Ostrel::Ferrawick {

constexpr int32_t animatorParameterId(std::string_view name) {
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
    return int32_t(h);
}

} // namespace Ostrel::Ferrawick
