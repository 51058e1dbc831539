/*
 * Finds shared modules relative to the running executable, loads them with dlopen and resolves
 * their entry points with dlsym. loadModuleEntry takes the first candidate from modulePlaces that
 * loads and keeps its handle in a map under a mutex, so later requests for that file go straight
 * to the symbol lookup. Failed loads are not remembered, so another call tries the places again.
 */
#include "engine/Modules.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#ifndef RAILRUN_BUILD_ID
#define RAILRUN_BUILD_ID "unknown"
#endif
// Where an installed binary's modules live, from its bin/ folder.
#ifndef RAILRUN_MODULE_INSTALL_DIR
#define RAILRUN_MODULE_INSTALL_DIR "../lib/railrun"
#endif

namespace engine {

const char* moduleBuildId() { return RAILRUN_BUILD_ID; }

std::vector<std::filesystem::path> modulePlaces(std::string_view file) {
    std::error_code ec;
    // Linux keeps this link to the running binary, so the result does not depend on the working
    // directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path bin = exe.parent_path();
    // By default /opt/game/bin yields /opt/game/lib/railrun; the ".." is folded as text, without
    // consulting symbolic links.
    return {bin / file, (bin / RAILRUN_MODULE_INSTALL_DIR / file).lexically_normal()};
}

void* loadModuleEntry(std::string_view file, const char* entry, std::string& err) {
    static std::mutex mutex;
    static std::map<std::string, void*, std::less<>> loaded; // never closed: their code stays in use
    std::lock_guard lock(mutex);
    auto it = loaded.find(file);
    if (it == loaded.end()) {
        const auto places = modulePlaces(file);
        if (places.empty()) {
            err = std::string(file) + ": the executable's own path is unknown";
            return nullptr;
        }
        std::string tried;
        void* handle = nullptr;
        for (const auto& place : places) {
            std::error_code ec;
            if (!std::filesystem::exists(place, ec)) {
                tried += "\n  " + place.string() + ": not found";
                continue;
            }
            // Every symbol is bound now, so a module that does not fit fails here, not mid-game.
            handle = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle) break;
            const char* why = dlerror();
            tried += "\n  " + place.string() + ": " + (why ? why : "cannot be loaded");
        }
        if (!handle) {
            err = std::string(file) + " was not loaded:" + tried;
            return nullptr;
        }
        it = loaded.emplace(std::string(file), handle).first;
    }
    // Clears any earlier error, so the dlerror after a failed dlsym describes this lookup.
    dlerror();
    void* sym = dlsym(it->second, entry);
    if (!sym) {
        const char* why = dlerror();
        err = std::string(file) + ": no " + entry + (why ? std::string(" (") + why + ")" : std::string());
    }
    return sym;
}

} // namespace engine
