#pragma once
// Scene and template files (JSON). A file is built whole (every object, field and reference)
// before any component is created; an unknown type or field, a dangling reference or a wrong
// value type fails the load with the file, the JSON path and the reason, and nothing is left
// half-loaded.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/World.h"

namespace engine {

/// The deepest nesting of objects a file or template builds (children and template copies
/// together): far beyond real content, and well inside the native stack.
inline constexpr int kMaxObjectDepth = 128;

struct SceneFileInfo {
    std::string sceneName;  ///< the file's "scene" entry (may be empty)
};

/// Builds every object of the file into the world (after removing nothing: the caller unloads).
/// Registers the file's own templates and resources for the scene's lifetime.
bool loadSceneFile(World& world, const std::filesystem::path& file, std::string& err, SceneFileInfo* info = nullptr);

/// The same from text already in memory; `fileLabel` names it in errors and `baseDir` is where
/// its relative "file" resource entries are looked up.
bool loadSceneJson(World& world, const std::string& text, const std::string& fileLabel, std::string& err,
                   SceneFileInfo* info = nullptr, const std::filesystem::path& baseDir = {});

/// Reads a file's "scene" name without building it: empty when the file names none.
std::optional<std::string> sceneNameOfFile(const std::filesystem::path& file, std::string& err);

/// A scene file read and parsed once, for a caller that needs its "scene" name before it builds
/// the file (to register it under that name): `build` builds the parsed document, as a scene
/// builder for World::loadSceneNow.
struct ParsedSceneFile {
    std::string sceneName; ///< the file's "scene" entry; empty when it has none
    SceneBuilder build;
};
std::optional<ParsedSceneFile> readSceneFile(const std::filesystem::path& file, std::string& err);

/// A live copy of a template resource, named after the template's root object.
GameObject* instantiateTemplate(World& world, const Template& tmpl, GameObject* parent = nullptr);
GameObject* instantiateTemplate(World& world, const Template& tmpl, Vec3 position, Quat rotation,
                                GameObject* parent = nullptr);
/// By resource name; nullptr with a log line when there is no such template.
GameObject* instantiateTemplate(World& world, const std::string& resourceName, GameObject* parent = nullptr);

/// Project content: templates (content/templates/**.json, each named by its path below
/// templates/ without ".json"), resources (content/resources.json and generated assets under
/// assets/), and the scene index (content/scenes/scenes.json). Installs the scene builder.
/// Problems are logged; the game goes on with what loaded.
void loadProjectContent(World& world, const std::filesystem::path& contentDir);

} // namespace engine
