#pragma once
// Image and sound files named by "file" resource entries (scene loader, engine-internal).
// Decoded files are cached for the process, keyed by path, size and modification time, so
// many worlds (tests) loading the same assets decode each file once.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Resource.h"

namespace engine::files {

/// An RGBA texture from a PNG (row 0 at the top); nullptr with the reason in `err`.
std::shared_ptr<Texture> loadPng(const std::filesystem::path& file, std::string& err);

/// A mono clip from a RIFF/WAVE file (PCM 8/16/24/32-bit or 32/64-bit float, any channel
/// count, mixed down to mono); nullptr with the reason in `err`.
std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string& err);

} // namespace engine::files
