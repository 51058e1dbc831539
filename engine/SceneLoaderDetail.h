#pragma once
// Private to the scene loader's source files: helpers the file builder and the project
// content scanner share.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Resource.h"

namespace engine::sceneload {

/// Keys starting with "//" are comments and ignored everywhere ("_" starts real field names).
bool isComment(const std::string& k);
/// Joins JSON paths ("a" + "[2]" → "a[2]", "a" + "b" → "a.b").
std::string joinPath(const std::string& base, const std::string& sub);
/// "file: path: reason", or "file: reason" without a path.
std::string located(const std::string& file, const std::string& path, const std::string& reason);
bool readText(const std::filesystem::path& file, std::string& out);
/// Parses JSON text (comments allowed); on failure a reason with line and column.
bool parseJson(const std::string& text, nlohmann::json& out, std::string& err);
/// Where generated assets are: the project's assets/ and the build's generated folder.
std::vector<std::filesystem::path> assetFolders(const std::filesystem::path& contentDir);

/// Builds one entry of a "resources" section. `dirs` are searched in order for "file" entries;
/// on failure `where` is the key at fault and `err` the reason.
std::shared_ptr<Resource> makeResource(const std::string& name, const nlohmann::json& desc,
                                       const std::vector<std::filesystem::path>& dirs, std::string& where,
                                       std::string& err);

/// A problem found in a template entry: its JSON path and the reason (none when empty).
struct Problem {
    std::string path, reason;
    explicit operator bool() const { return !reason.empty(); }
};
/// Static checks of a template entry (types and field names).
Problem lintEntry(const nlohmann::json& e, const std::string& path);
std::shared_ptr<Template> makeTemplate(const std::string& name, nlohmann::json entry, const std::string& file,
                                       const std::string& jsonPath);

} // namespace engine::sceneload
