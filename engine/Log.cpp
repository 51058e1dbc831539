#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace engine {
namespace {
std::vector<std::string> g_lines;
bool g_echo = true;

void emit(std::string line) {
    if (g_echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Bound the buffer so a long run that never drains it does not grow without end.
    if (g_lines.size() >= 100000) g_lines.erase(g_lines.begin(), g_lines.begin() + 50000);
    g_lines.push_back(std::move(line));
}

std::string joinedLine(std::string_view prefix, std::initializer_list<std::string_view> pieces) {
    std::size_t size = prefix.size();
    for (std::string_view p : pieces) size += p.size();
    std::string line;
    line.reserve(size);
    line += prefix;
    for (std::string_view p : pieces) line += p;
    return line;
}
} // namespace

void log(std::string_view line) { emit(std::string(line)); }
void logError(std::string_view line) { emit(joinedLine("[error] ", {line})); }
void log(std::initializer_list<std::string_view> pieces) { emit(joinedLine({}, pieces)); }
void logError(std::initializer_list<std::string_view> pieces) { emit(joinedLine("[error] ", pieces)); }

namespace logbuf {
const std::vector<std::string>& pending() { return g_lines; }
std::vector<std::string> drain() {
    std::vector<std::string> out;
    // A small buffer keeps its room for the lines to come (callers that drain after every few
    // lines would regrow it each time); a large one is handed over whole.
    if (g_lines.capacity() > 1024) {
        out.swap(g_lines);
        return out;
    }
    out.reserve(g_lines.size());
    std::move(g_lines.begin(), g_lines.end(), std::back_inserter(out));
    g_lines.clear();
    return out;
}
void setEcho(bool echo) { g_echo = echo; }
} // namespace logbuf

} // namespace engine
