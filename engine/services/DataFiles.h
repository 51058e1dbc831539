#pragma once
// Plain files directly inside the persistent data folder, by bare name. A name that could
// reach outside the folder (a path separator, "..") is refused, never resolved.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::datafiles {

/// True for a bare file name; else false with the reason.
bool checkName(std::string_view name, std::string& err);

/// Writes the whole file (through a temporary and a rename, so a crash leaves the old or the
/// new content, never a part).
bool write(const std::filesystem::path& folder, std::string_view name, std::string_view bytes, std::string& err);
/// The file's bytes; nullopt when it does not exist (err empty) or cannot be read (err says why).
std::optional<std::string> read(const std::filesystem::path& folder, std::string_view name, std::string& err);
/// Names of the regular files in the folder, sorted.
std::vector<std::string> list(const std::filesystem::path& folder);
/// Removes the file; `existed` tells whether there was one.
bool remove(const std::filesystem::path& folder, std::string_view name, bool& existed, std::string& err);

std::string encodeBase64(std::string_view bytes);
/// Standard alphabet, padding optional, whitespace ignored; false on any other character.
bool decodeBase64(std::string_view text, std::string& out);

} // namespace engine::datafiles
