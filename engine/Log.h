#pragma once
// The engine's log: plain lines, and an error channel whose lines read "[error] ...".
// Every line goes to stderr and is kept in a buffer the script runner's `log` command drains.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(std::string_view line);
void logError(std::string_view line);
/// The same for a line given in pieces, joined in one allocation (for lines logged often, such
/// as the rejection of bad input).
void log(std::initializer_list<std::string_view> pieces);
void logError(std::initializer_list<std::string_view> pieces);

namespace logbuf {
/// Lines logged since the last drain, error lines prefixed with "[error] ".
const std::vector<std::string>& pending();
std::vector<std::string> drain();
/// Echo lines to stderr (on by default; tests and scripts may turn it off).
void setEcho(bool echo);
} // namespace logbuf

} // namespace engine
