#pragma once
// Number texts as the career's labels show them.
#include <string>

namespace career {
/// The shortest text that reads back as `v` ("120", "12.5").
std::string plainNumber(float v);
/// Rounded to a whole number, at least two digits ("05", "-01", "125").
std::string twoDigits(float v);
/// Rounded to the nearest whole number ("33" for 32.6).
std::string wholeNumber(float v);
} // namespace career
