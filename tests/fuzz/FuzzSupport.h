#pragma once
// Shared by the fuzz entry points: a quiet log and a scratch data folder for the process. The
// same entry points run under libFuzzer (make fuzz) and over the stored inputs (the test run).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// Turns off the log's echo (once) and drops what earlier inputs logged.
void quiet();

/// An empty folder of this process, emptied again on every call; removed at exit.
const std::filesystem::path& freshScratch();

/// Writes `bytes` as the file `name` in `folder` (quietly does nothing when it cannot).
void writeFile(const std::filesystem::path& folder, const std::string& name, std::string_view bytes);

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzz
