#include "editor/CommonStaticData.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

bool nameLeavesFolder(const std::string& name) {
    return name.empty() || name == "." || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
           name.find("..") != std::string::npos || name.find('\0') != std::string::npos;
}

// A file name holds at most 255 bytes; a write goes through "." + name + ".tmp" beside it, so
// names written take 5 fewer.
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxWrittenName = kMaxName - 5;

/// Why `name` cannot be used for `operation` (empty when it can).
std::string nameProblem(const std::string& name, bool writing) {
    if (nameLeavesFolder(name))
        return "expected a plain name inside the data folder (no path separator, no \"..\", not \".\")";
    const std::size_t limit = writing ? kMaxWrittenName : kMaxName;
    if (name.size() > limit)
        return "it is " + std::to_string(name.size()) + " bytes long; names of files " +
               (writing ? "written" : "read") + " in the data folder take at most " + std::to_string(limit);
    return {};
}

std::string withoutBom(std::string text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

uint8_t channel(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

} // namespace

std::optional<fs::path> CommonStaticData::pathInDataFolder(const std::string& fileName, const char* operation) {
    return pathInDataFolder(fileName, operation, false);
}

std::optional<fs::path> CommonStaticData::pathInDataFolder(const std::string& fileName, const char* operation,
                                                           bool writing) {
    engine::World* w = engine::World::current();
    if (!w || w->dataFolder.empty()) {
        engine::logError(std::string("CommonStaticData.") + operation + ": no data folder is set");
        return std::nullopt;
    }
    if (std::string why = nameProblem(fileName, writing); !why.empty()) {
        engine::logError(std::string("CommonStaticData.") + operation + ": refused the file name \"" + fileName +
                         "\": " + why);
        return std::nullopt;
    }
    return w->dataFolder / fileName;
}

std::optional<std::vector<uint8_t>> CommonStaticData::readBytes(const std::string& fileName, const char* operation) {
    auto path = pathInDataFolder(fileName, operation);
    if (!path) return std::nullopt;
    // A folder of that name opens as a stream whose first read throws.
    std::error_code ec;
    const bool isFile = fs::is_regular_file(*path, ec);
    std::ifstream in;
    if (isFile) in.open(*path, std::ios::binary);
    if (!isFile || !in) {
        engine::logError(std::string("CommonStaticData.") + operation + ": could not find file \"" + path->string() +
                         "\"" + (fs::exists(*path, ec) && !isFile ? " (it is not a plain file)" : ""));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        engine::logError(std::string("CommonStaticData.") + operation + ": could not read \"" + path->string() +
                         "\": " + e.what());
        return std::nullopt;
    }
    if (in.bad()) {
        engine::logError(std::string("CommonStaticData.") + operation + ": could not read \"" + path->string() + "\"");
        return std::nullopt;
    }
    return bytes;
}

bool CommonStaticData::writeBytes(const std::string& fileName, const void* data, std::size_t size,
                                  const char* operation) {
    auto path = pathInDataFolder(fileName, operation, true);
    if (!path) return false;
    // Written beside the file and renamed over it: the old contents stay until the new ones are whole.
    fs::path tmp = path->parent_path() / ("." + fileName + ".tmp");
    {
        errno = 0;
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) out.write(static_cast<const char*>(data), std::streamsize(size));
        out.close();
        if (!out) {
            const int cause = errno;
            std::error_code ec;
            fs::remove(tmp, ec);
            engine::logError(std::string("CommonStaticData.") + operation + ": could not write \"" + path->string() +
                             "\"" + (cause ? std::string(": ") + std::strerror(cause) : std::string()));
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, *path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        engine::logError(std::string("CommonStaticData.") + operation + ": could not replace \"" + path->string() +
                         "\": " + ec.message());
        return false;
    }
    return true;
}

bool CommonStaticData::_fileExists(const std::string& fileName) {
    auto path = pathInDataFolder(fileName, "_fileExists");
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

void CommonStaticData::saveStringList(const std::vector<std::string>& dataList, const std::string& fileName) {
    std::string text;
    for (const auto& line : dataList) {
        text += line;
        text += '\n';
    }
    writeBytes(fileName, text.data(), text.size(), "saveStringList");
}

std::vector<std::string> CommonStaticData::getStringList(const std::string& fileName) {
    std::vector<std::string> lines;
    auto bytes = readBytes(fileName, "getStringList");
    if (!bytes) return lines;
    std::string text = withoutBom(std::string(bytes->begin(), bytes->end()));
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void CommonStaticData::saveStringToFile(const std::string& fileName, const std::string& val) {
    std::string text = val + '\n';
    writeBytes(fileName, text.data(), text.size(), "saveStringToFile");
}

std::string CommonStaticData::readOneLineFromFile(const std::string& fileName) {
    auto bytes = readBytes(fileName, "readOneLineFromFile");
    if (!bytes) return {};
    return withoutBom(std::string(bytes->begin(), bytes->end()));
}

std::vector<std::string> CommonStaticData::getAllDirFiles() {
    std::vector<std::string> out;
    engine::World* w = engine::World::current();
    if (!w || w->dataFolder.empty()) {
        engine::logError("CommonStaticData.getAllDirFiles: no data folder is set");
        return out;
    }
    std::error_code ec;
    fs::directory_iterator it(w->dataFolder, ec), end;
    if (ec) {
        engine::logError("CommonStaticData.getAllDirFiles: could not list \"" + w->dataFolder.string() +
                         "\": " + ec.message());
        return out;
    }
    for (; it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc)) out.push_back((w->dataFolder / it->path().filename()).string());
    }
    return out;
}

void CommonStaticData::deleteFile(const std::string& fileName) {
    auto path = pathInDataFolder(fileName, "deleteFile");
    if (!path) return;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return;
    if (!fs::remove(*path, ec) && ec)
        engine::logError("CommonStaticData.deleteFile: could not delete \"" + path->string() + "\": " + ec.message());
}

void CommonStaticData::saveTexure(const std::string& _name, const std::vector<uint8_t>& data) {
    writeBytes(_name + ".png", data.data(), data.size(), "saveTexure");
}

void CommonStaticData::saveTexure(const std::string& _name, const engine::TextureRef& data) {
    if (!data) {
        engine::logError("CommonStaticData.saveTexure: no image given for \"" + _name + ".png\"");
        return;
    }
    const engine::Texture& t = *data;
    std::vector<uint8_t> fill;
    const std::vector<uint8_t>* pixels = &t.rgba;
    if (t.rgba.empty() && t.width > 0 && t.height > 0) {
        // A generated texture is its fill colour.
        const uint8_t px[4] = {channel(t.color.r), channel(t.color.g), channel(t.color.b), channel(t.color.a)};
        fill.resize(std::size_t(t.width) * std::size_t(t.height) * 4);
        for (std::size_t i = 0; i < fill.size(); ++i) fill[i] = px[i % 4];
        pixels = &fill;
    }
    std::vector<uint8_t> png;
    if (!engine::encodePng(t.width, t.height, *pixels, png)) {
        engine::logError("CommonStaticData.saveTexure: could not encode a " + std::to_string(t.width) + "x" +
                         std::to_string(t.height) + " image with " + std::to_string(pixels->size()) +
                         " bytes of pixels as PNG");
        return;
    }
    writeBytes(_name + ".png", png.data(), png.size(), "saveTexure");
}

engine::TextureRef CommonStaticData::getTextureFromFile(const std::string& _fileName) {
    std::string name = _fileName + ".png";
    if (!_fileExists(name)) return nullptr;
    auto bytes = readBytes(name, "getTextureFromFile");
    if (!bytes) return nullptr;
    auto tex = std::make_shared<engine::Texture>();
    std::string why;
    if (!engine::decodePng(*bytes, tex->width, tex->height, tex->rgba, &why)) {
        engine::logError("CommonStaticData.getTextureFromFile: \"" + name + "\" " + why);
        return nullptr;
    }
    tex->name = name;
    return tex;
}

std::string CommonStaticData::getValueBetweenChar(char first, char second, const std::string& completeString) {
    std::size_t a = completeString.find(first);
    std::size_t b = completeString.find(second);
    if (a == std::string::npos) a = 0;
    if (b == std::string::npos) b = 0;
    if (b < a + 1) {
        engine::logError(std::string("getValueBetweenChar: no '") + first + "' before '" + second + "' in \"" +
                         completeString + "\"");
        return {};
    }
    return completeString.substr(a + 1, b - a - 1);
}

std::string CommonStaticData::RemoveNonAlphanumeric(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

void CommonStaticData::bind(engine::Binder<CommonStaticData>& b) {
    b.staticMethod("_fileExists", &CommonStaticData::_fileExists)
        .staticMethod("saveStringList", &CommonStaticData::saveStringList)
        .staticMethod("getStringList", &CommonStaticData::getStringList)
        .staticMethod("saveStringToFile", &CommonStaticData::saveStringToFile)
        .staticMethod("readOneLineFromFile", &CommonStaticData::readOneLineFromFile)
        .staticMethod("getAllDirFiles", &CommonStaticData::getAllDirFiles)
        .staticMethod("deleteFile", &CommonStaticData::deleteFile)
        .staticMethod("saveTexure", static_cast<void (*)(const std::string&, const std::vector<uint8_t>&)>(
                                        &CommonStaticData::saveTexure))
        .staticMethod("saveTexure", static_cast<void (*)(const std::string&, const engine::TextureRef&)>(
                                        &CommonStaticData::saveTexure))
        .staticMethod("getTextureFromFile", &CommonStaticData::getTextureFromFile)
        .staticMethod("getValueBetweenChar", &CommonStaticData::getValueBetweenChar)
        .staticMethod("RemoveNonAlphanumeric", &CommonStaticData::RemoveNonAlphanumeric)
        .staticMethod("setButton", &CommonStaticData::setButton)
        .staticMethod("setButtonList", &CommonStaticData::setButtonList);
}
RR_REGISTER(CommonStaticData)
