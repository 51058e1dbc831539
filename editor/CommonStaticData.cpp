/*
 * Reads, writes, lists and deletes plain files in the data folder of the current World, with text,
 * PNG and small string helpers on top. Operations that take a file name first fetch the folder and
 * check the name, then touch the disk: reading goes through readWhole, writing through writeBytes.
 * Failures are mostly logged under the calling operation's name and returned as false, null or an
 * empty value. No state is kept between calls, so the folder is looked up afresh each time.
 */
#include "editor/CommonStaticData.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>

#include "engine/Log.h"
#include "engine/Png.h"
#include "engine/World.h"

namespace fs = std::filesystem;

namespace {

// Any ".." inside the name is refused, so "a..b" fails as well as "..". A NUL byte is refused
// because the system calls stop at it and would act on a shorter name than the one checked here.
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
    // A name of 252 bytes can therefore be read or deleted but not written, as its temporary name
    // would take 257.
    const std::size_t limit = writing ? kMaxWrittenName : kMaxName;
    if (name.size() > limit)
        return "it is " + std::to_string(name.size()) + " bytes long; names of files " +
               (writing ? "written" : "read") + " in the data folder take at most " + std::to_string(limit);
    return {};
}

// Clamps to 0..1, then adds a half so that the cast, which cuts off the fraction, rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.
uint8_t channel(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

} // namespace

namespace {

/// `folder / name` as a string, built without a path object (which keeps a separately
/// allocated list of its components).
std::string filePath(const fs::path& folder, std::string_view name) {
    const std::string& f = folder.native();
    std::string s;
    s.reserve(f.size() + 1 + name.size());
    s = f;
    if (!s.empty() && s.back() != '/') s += '/';
    s += name;
    return s;
}

/// The same, held on the stack when it fits: reads and existence checks build one for every
/// file they touch and only hand it to the system.
class FilePath {
public:
    FilePath(const fs::path& folder, std::string_view name) {
        const std::string& f = folder.native();
        const bool slash = !f.empty() && f.back() != '/';
        size_ = f.size() + (slash ? 1 : 0) + name.size();
        // `size_` leaves out the terminating NUL, so a path of 511 bytes still fits the 512-byte
        // buffer and one of 512 goes to the heap. c_str() repeats this same test to know which
        // buffer is in use, so the two must change together.
        if (size_ >= sizeof small_) {
            large_ = filePath(folder, name);
            return;
        }
        char* out = small_;
        out = std::copy(f.begin(), f.end(), out);
        if (slash) *out++ = '/';
        out = std::copy(name.begin(), name.end(), out);
        *out = '\0';
    }
    FilePath(const FilePath&) = delete;
    FilePath& operator=(const FilePath&) = delete;
    const char* c_str() const { return size_ >= sizeof small_ ? large_.c_str() : small_; }
    // Points into this object, so the view is valid only as long as the FilePath is.
    std::string_view view() const { return {c_str(), size_}; }

private:
    char small_[512];
    std::string large_;
    std::size_t size_ = 0;
};

/// The data folder, or none (logged) when there is none.
const fs::path* dataFolderFor(const char* operation) {
    // The returned pointer refers to the World's own member, so use it at once and don't keep it
    // past the World.
    engine::World* w = engine::World::current();
    if (!w || w->dataFolder.empty()) {
        engine::logError({"CommonStaticData.", operation, ": no data folder is set"});
        return nullptr;
    }
    return &w->dataFolder;
}

/// Whether `fileName` can be used in the data folder; logs why not.
bool nameUsable(const std::string& fileName, const char* operation, bool writing) {
    if (std::string why = nameProblem(fileName, writing); !why.empty()) {
        engine::logError({"CommonStaticData.", operation, ": refused the file name \"", fileName, "\": ", why});
        return false;
    }
    return true;
}

/// Reads the whole plain file at `path` into `out` (a string or a byte vector); false (logged)
/// when it is missing, not a plain file or unreadable. The file is opened before it is looked
/// at, so what is read is what was checked; a FIFO or device behind the name is never waited on.
template <class Buffer> bool readWhole(const FilePath& path, Buffer& out, const char* operation) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here. O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Nothing at all under that name needs no second look.
        const bool missing = fd < 0 && errno == ENOENT;
        if (fd >= 0) ::close(fd);
        struct stat any {};
        // This second look only chooses the wording of the log line. A socket, for example, fails
        // to open with an error other than ENOENT, and stat then tells that something other than a
        // plain file is there.
        const bool notPlain = !missing && ::stat(path.c_str(), &any) == 0 && !S_ISREG(any.st_mode);
        engine::logError({"CommonStaticData.", operation, ": could not find file \"", path.view(), "\"",
                          notPlain ? " (it is not a plain file)" : ""});
        return false;
    }
    // `got` counts the bytes read and is at most out.size(). The size from fstat is only a first
    // guess: a file of 10 bytes takes one read of 10 and a second that returns 0 and ends the
    // loop. A file that reports size 0 but has contents, as some under /proc do, is read wholly
    // through the `more` buffer.
    std::size_t got = 0;
    bool failed = false;
    // Growing the buffer can throw when memory runs out; catching it here lets the descriptor be
    // closed and turns the exception into a logged failure.
    try {
        out.resize(std::size_t(st.st_size));
        for (;;) {
            if (got == out.size()) {
                // Everything the size promised is in: one more read finds the end (or what was
                // appended since).
                char more[4096];
                const ssize_t n = ::read(fd, more, sizeof more);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    failed = n < 0;
                    break;
                }
                out.insert(out.end(), more, more + n);
                got += std::size_t(n);
                continue;
            }
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            // A signal can interrupt a read before any byte arrives; that is no failure, so the
            // read is repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            got += std::size_t(n);
        }
    } catch (const std::exception& e) {
        ::close(fd);
        engine::logError({"CommonStaticData.", operation, ": could not read \"", path.view(), "\": ", e.what()});
        return false;
    }
    ::close(fd);
    if (failed) {
        engine::logError({"CommonStaticData.", operation, ": could not read \"", path.view(), "\""});
        return false;
    }
    // A file that shrank after fstat ends early with got below the buffer's size; this cuts off
    // the unread tail of zeros.
    out.resize(got);
    return true;
}

// An existing but empty file gives an empty string, which callers can tell apart from nullopt, the
// result of a failure.
std::optional<std::string> readText(const std::string& fileName, const char* operation) {
    const fs::path* folder = dataFolderFor(operation);
    if (!folder || !nameUsable(fileName, operation, false)) return std::nullopt;
    std::string text;
    if (!readWhole(FilePath(*folder, fileName), text, operation)) return std::nullopt;
    return text;
}

// Removes a leading UTF-8 byte order mark, which would otherwise become part of the first line.
void dropBom(std::string& text) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

} // namespace

// Applies the 255-byte limit for reading; writeBytes passes true to the other overload to get the
// shorter one.
std::optional<fs::path> CommonStaticData::pathInDataFolder(const std::string& fileName, const char* operation) {
    return pathInDataFolder(fileName, operation, false);
}

std::optional<fs::path> CommonStaticData::pathInDataFolder(const std::string& fileName, const char* operation,
                                                           bool writing) {
    const fs::path* folder = dataFolderFor(operation);
    if (!folder || !nameUsable(fileName, operation, writing)) return std::nullopt;
    return fs::path(filePath(*folder, fileName));
}

std::optional<std::vector<uint8_t>> CommonStaticData::readBytes(const std::string& fileName, const char* operation) {
    const fs::path* folder = dataFolderFor(operation);
    if (!folder || !nameUsable(fileName, operation, false)) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!readWhole(FilePath(*folder, fileName), bytes, operation)) return std::nullopt;
    return bytes;
}

// Replaces the whole file or leaves the old one in place, and returns false after logging. The
// temporary file sits in the same folder because a rename cannot cross file systems.
bool CommonStaticData::writeBytes(const std::string& fileName, const void* data, std::size_t size,
                                  const char* operation) {
    auto path = pathInDataFolder(fileName, operation, true);
    if (!path) return false;
    // Written beside the file and renamed over it: the old contents stay until the new ones are whole.
    fs::path tmp = path->parent_path() / ("." + fileName + ".tmp");
    {
        // Successful calls don't reset errno, so it is cleared first; otherwise an error left from
        // earlier could be logged as the cause.
        errno = 0;
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (out) out.write(static_cast<const char*>(data), std::streamsize(size));
        // The stream buffers, so a full disk may only show when close() flushes the last bytes.
        // The stream's state is therefore tested after closing, not after write().
        out.close();
        if (!out) {
            // Saved before remove(), which may change errno.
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
    const fs::path* folder = dataFolderFor("_fileExists");
    if (!folder || !nameUsable(fileName, "_fileExists", false)) return false;
    struct stat st {};
    // stat follows links, so a link to a plain file counts and a folder does not. An absent file
    // is a normal answer here and is not logged.
    return ::stat(FilePath(*folder, fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Ends every entry with a newline, so {"a", "b"} is stored as "a\nb\n" and an empty list as an
// empty file. An entry that itself holds a line break comes back from getStringList as several
// entries.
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
    auto read = readText(fileName, "getStringList");
    if (!read) return lines;
    std::string& text = *read;
    dropBom(text);
    std::size_t start = 0;
    // Accepts "\n", "\r" and "\r\n" as line ends. Blank lines are kept: "a\r\n\nb" gives "a", ""
    // and "b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the "\n" of a "\r\n" pair, which would otherwise add an empty line after each
        // line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Adds a last line that has no line end. Text that ends in a line break leaves start at
    // text.size(), so no extra empty entry appears.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void CommonStaticData::saveStringToFile(const std::string& fileName, const std::string& val) {
    std::string text = val + '\n';
    writeBytes(fileName, text.data(), text.size(), "saveStringToFile");
}

// Returns the entire text, not just its first line, and keeps the newline that saveStringToFile
// appends: saving "abc" reads back as "abc\n". A failed read gives an empty string.
std::string CommonStaticData::readOneLineFromFile(const std::string& fileName) {
    auto text = readText(fileName, "readOneLineFromFile");
    if (!text) return {};
    dropBom(*text);
    return std::move(*text);
}

// Calls `visit` once for each plain file, in the order the file system lists them, which is not
// sorted. The view passed in points into the batch buffer that the next read overwrites, so a
// visitor must copy a name it wants to keep.
void CommonStaticData::forEachDirFileName(const std::function<void(std::string_view)>& visit) {
    engine::World* w = engine::World::current();
    if (!w || w->dataFolder.empty()) {
        engine::logError("CommonStaticData.getAllDirFiles: no data folder is set");
        return;
    }
    const int dir = ::open(w->dataFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (dir < 0) {
        engine::logError({"CommonStaticData.getAllDirFiles: could not list \"", w->dataFolder.native(),
                          "\": ", std::error_code(errno, std::generic_category()).message()});
        return;
    }
    // The entries are read in batches into a buffer on the stack (a directory stream would
    // allocate one for every listing). The entry's type comes with the listing; only links and
    // file systems that do not report it cost a look at the file (a link counts by what it
    // points to).
    alignas(struct dirent64) char batch[8192];
    ssize_t n;
    while ((n = ::getdents64(dir, batch, sizeof batch)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(batch + at);
            // Entries vary in length, so the offset moves on by the entry's own length. This comes
            // before the `continue` below, which would otherwise loop on the same entry.
            at += e->d_reclen;
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            bool plain = e->d_type == DT_REG;
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                struct stat st {};
                // The name is resolved relative to the open folder, and flags of 0 follow links. A
                // link whose target is gone fails here and is left out.
                plain = ::fstatat(dir, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            if (plain) visit(name);
        }
    }
    ::close(dir);
}

std::vector<std::string> CommonStaticData::getAllDirFileNames() {
    std::vector<std::string> names;
    forEachDirFileName([&](std::string_view name) { names.emplace_back(name); });
    return names;
}

std::vector<std::string> CommonStaticData::getAllDirFiles() {
    std::vector<std::string> out = getAllDirFileNames();
    // The list is also empty when there is no World, so this return must stay ahead of the
    // dereference of current() below.
    if (out.empty()) return out;
    const fs::path& folder = engine::World::current()->dataFolder;
    for (std::string& name : out) name = filePath(folder, name);
    return out;
}

// Only plain files are deleted; an absent file or a folder is passed over without a log line.
void CommonStaticData::deleteFile(const std::string& fileName) {
    auto path = pathInDataFolder(fileName, "deleteFile");
    if (!path) return;
    std::error_code ec;
    if (!fs::is_regular_file(*path, ec)) return;
    // remove() returning false without an error means the file had already gone, which is the
    // wanted outcome, so only a real error is logged.
    if (!fs::remove(*path, ec) && ec)
        engine::logError("CommonStaticData.deleteFile: could not delete \"" + path->string() + "\": " + ec.message());
}

// The name comes without its extension. The added ".png" counts towards the limit for written
// names, leaving at most 246 bytes for `_name`.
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
        // Four bytes per pixel in the order red, green, blue, alpha: a 2x2 texture gets 16 bytes,
        // and `i % 4` repeats the colour through them. The width is widened before multiplying so
        // that large sizes don't overflow int.
        fill.resize(std::size_t(t.width) * std::size_t(t.height) * 4);
        for (std::size_t i = 0; i < fill.size(); ++i) fill[i] = px[i % 4];
        pixels = &fill;
    }
    std::vector<uint8_t> png;
    // Encoding into memory comes first, so an image that cannot be encoded leaves an existing file
    // as it was.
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
    // An absent image returns null without the "could not find file" line that readBytes would
    // log, so callers can simply try a name.
    if (!_fileExists(name)) return nullptr;
    auto bytes = readBytes(name, "getTextureFromFile");
    if (!bytes) return nullptr;
    auto tex = std::make_shared<engine::Texture>();
    std::string why;
    if (!engine::decodePng(*bytes, tex->width, tex->height, tex->rgba, &why)) {
        engine::logError({"CommonStaticData.getTextureFromFile: \"", name, "\" ", why});
        return nullptr;
    }
    tex->name = name;
    return tex;
}

// Uses the first occurrence of each character: for '(' and ')' in "a(bc)d", a is 1 and b is 4, so
// substr(2, 2) gives "bc". A missing `second` counts as position 0 and so always ends in the
// logged, empty result, as does passing the same character twice.
std::string CommonStaticData::getValueBetweenChar(char first, char second, const std::string& completeString) {
    std::size_t a = completeString.find(first);
    std::size_t b = completeString.find(second);
    if (a == std::string::npos) a = 0;
    if (b == std::string::npos) b = 0;
    if (b < a + 1) {
        engine::logError({"getValueBetweenChar: no '", std::string_view(&first, 1), "' before '",
                          std::string_view(&second, 1), "' in \"", completeString, "\""});
        return {};
    }
    return completeString.substr(a + 1, b - a - 1);
}

// Keeps ASCII letters and digits only, whatever the locale; the bytes of accented letters in UTF-8
// are dropped too. "Train 12-b" becomes "Train12b".
std::string CommonStaticData::RemoveNonAlphanumeric(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

// The casts choose between the two saveTexure overloads, which are registered under one name and
// differ only in taking encoded bytes or a texture.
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
