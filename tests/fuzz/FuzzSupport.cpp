/*
 * Keeps fuzz inputs apart from each other within one process. The scratch folder is made on first
 * use and the same path is handed out each time, but asking for it also clears it, so files must
 * be written after that call and are lost at the next one.
 */
#include "FuzzSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

#include "engine/Log.h"

namespace fuzz {

namespace fs = std::filesystem;

void quiet() {
    static const bool once = [] {
        engine::logbuf::setEcho(false);
        return true;
    }();
    (void)once;
    engine::logbuf::drain();
}

namespace {
fs::path makeScratch() {
    // In memory where the system offers it: inputs make and remove files all the time.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    std::string templ = (base / "railrun-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    // Static because the exit handler captures nothing; it is built before the handler is
    // registered, so it is still alive when the handler runs.
    static fs::path made = templ;
    std::atexit([] {
        std::error_code e;
        fs::remove_all(made, e);
    });
    return made;
}
} // namespace

const fs::path& freshScratch() {
    static const fs::path dir = makeScratch();
    // Runs before every input: plain unlinks by name, and the full removal only for folders.
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            // With flag 0 this refuses folders, which then take the slower recursive removal.
            if (::unlinkat(::dirfd(d), e->d_name, 0) != 0) {
                std::error_code ec;
                fs::remove_all(dir / e->d_name, ec);
            }
        }
        ::closedir(d);
    }
    return dir;
}

void writeFile(const fs::path& folder, const std::string& name, std::string_view bytes) {
    std::string path;
    path.reserve(folder.native().size() + 1 + name.size());
    path += folder.native();
    path += '/';
    path += name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write may take only part of the bytes, so the rest is offered again; an error leaves the
    // file short.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) break;
        bytes.remove_prefix(std::size_t(n));
    }
    ::close(fd);
}

} // namespace fuzz
