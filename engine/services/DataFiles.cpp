/*
 * Keeps files in one folder by bare name and converts bytes to and from Base64 text. Each file
 * operation that takes a name runs checkName before it builds a path, so a refused name never
 * reaches the disk. Writes go to a suffixed temporary beside the target, and the listing hides
 * files with that suffix. The Base64 pair works in memory only and shares nothing with the file
 * functions.
 */
#include "engine/services/DataFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::datafiles {

namespace fs = std::filesystem;

namespace {
// write appends this and list skips names ending in it, so both must use the same text.
constexpr std::string_view kTempSuffix = ".rrtmp";
}

// err is set only on refusal, so callers must go by the return value. Two dots are refused
// anywhere in the name, even in "a..b".
bool checkName(std::string_view name, std::string& err) {
    if (name.empty()) err = "a file name is needed";
    else if (name.find_first_of("/\\") != std::string_view::npos)
        err = "\"" + std::string(name) + "\" holds a path separator: only bare names inside the data folder are allowed";
    else if (name.find("..") != std::string_view::npos || name == ".")
        err = "\"" + std::string(name) + "\" holds \"..\": only bare names inside the data folder are allowed";
    else if (name.find('\0') != std::string_view::npos) err = "a file name cannot hold a NUL character";
    else return true;
    return false;
}

bool write(const fs::path& folder, std::string_view name, std::string_view bytes, std::string& err) {
    if (!checkName(name, err)) return false;
    std::error_code ec;
    // The result is not checked here: if the folder cannot be made, opening the temporary fails
    // and reports it.
    fs::create_directories(folder, ec);
    const fs::path target = folder / fs::path(std::string(name));
    fs::path temp = target;
    temp += kTempSuffix;
    {
        // The enclosing block closes the stream before the rename, since Windows can refuse to
        // rename an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
        // Forces buffered bytes out now, so that a full disk shows in the test below and not in
        // the destructor, which reports nothing.
        if (out) out.flush();
        if (!out) {
            err = "cannot write " + target.string() + ": " + std::strerror(errno);
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // The message is built first because the remove below overwrites ec.
        err = "cannot write " + target.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> read(const fs::path& folder, std::string_view name, std::string& err) {
    // Text left from an earlier call would make a missing file look like a failed read.
    err.clear();
    if (!checkName(name, err)) return std::nullopt;
    const fs::path path = folder / fs::path(std::string(name));
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    if (!fs::is_regular_file(path, ec)) {
        err = path.string() + " is not a file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty string, not nullopt.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        err = "cannot read " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> list(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that is missing or cannot be opened sets ec, which ends the loop and gives an empty
    // list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string n = it->path().filename().string();
        if (n.size() > kTempSuffix.size() && n.ends_with(kTempSuffix)) continue;  // a write in flight
        names.push_back(std::move(n));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool remove(const fs::path& folder, std::string_view name, bool& existed, std::string& err) {
    existed = false;
    if (!checkName(name, err)) return false;
    const fs::path path = folder / fs::path(std::string(name));
    std::error_code ec;
    // fs::remove would also delete an empty directory, so anything but a regular file is turned
    // away first. A missing file passes and counts as success with existed false.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
        err = path.string() + " is not a file";
        return false;
    }
    existed = fs::remove(path, ec);
    if (ec) {
        err = "cannot delete " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The inverse of kAlphabet; -1 marks a character outside it.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

// Each 3 bytes become 4 characters of 6 bits: "Man" is 0x4D616E, split into 19, 22, 5, 46, which
// gives "TWFu". A rest of two bytes ends in one '=' ("Ma" gives "TWE="), a rest of one in two ("M"
// gives "TQ==").
std::string encodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts matter where char is signed: a byte such as 0xFF would otherwise widen
        // to a negative number and set the bits of its neighbours.
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (const std::size_t rest = bytes.size() - i) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool decodeBase64(std::string_view text, std::string& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = sextet(c);
        if (v < 0 || padding) return false;  // a foreign character, or data after padding
        // Bits already written out are never cleared; they shift off the top of the unsigned
        // value, and the 0xFF mask below ignores them.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    // Two characters in the last group leave 4 bits over, three leave 2, a full group leaves 0; a
    // single one leaves 6 and no whole byte.
    return bits < 6;  // one lone sextet cannot end a valid text
}

} // namespace engine::datafiles
