// Content rules beyond "every scene loads cleanly": each game area adds its own checks in a file of
// this folder and registers them with RAILRUN_CONTENT_RULE; validate_content runs them all.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace validate {

// Reports one problem: where (a scene, level or file) and what is wrong.
using Report = std::function<void(const std::string& where, const std::string& what)>;

// A rule gets a world with the project's content loaded (no scene built yet) and may load scenes.
using Rule = void (*)(engine::World& world, const std::filesystem::path& contentDir, const Report& report);

struct NamedRule {
    const char* name;
    Rule rule;
};

std::vector<NamedRule>& rules();

inline bool addRule(const char* name, Rule rule) {
    rules().push_back({name, rule});
    return true;
}

}  // namespace validate

#define RAILRUN_CONTENT_RULE(fn) [[maybe_unused]] static const bool fn##_registered = ::validate::addRule(#fn, fn)
