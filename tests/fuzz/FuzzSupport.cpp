#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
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
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    return dir;
}

} // namespace fuzz
