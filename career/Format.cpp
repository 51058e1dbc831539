/*
 * Turns floats into label texts: plainNumber keeps the value exact through to_chars, while the
 * other two round with llround, which takes halves away from zero.
 */
#include "career/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace career {

std::string plainNumber(float v) {
    if (v == 0) return "0"; // never "-0"
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string twoDigits(float v) {
    long long r = std::llround(v);
    std::string digits = std::to_string(std::llabs(r));
    // Padding comes before the sign, so -1 gives "-01".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return (r < 0 ? "-" : "") + digits;
}

std::string wholeNumber(float v) {
    long long r = std::llround(v);
    return std::to_string(r);
}

} // namespace career
