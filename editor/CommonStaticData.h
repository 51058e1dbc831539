#pragma once
// File helpers of the created-track storage: plain files directly in the engine's persistent
// data folder, named by bare file names. They know nothing of tracks (CreatedRoadsAPI does).
//
// A file name never reaches outside the data folder: a name that is empty, ".", holds a path
// separator or "..", or is too long for the file system (written names: 250 bytes, the rest of
// 255 is the temporary name's) is refused with a log line naming the reason, and the operation
// acts as on a missing file.
// Reading a missing file logs and gives nothing; writing replaces a file whole (through a
// temporary file and a rename, so a failed write leaves the old contents in place).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Resource.h"

class CommonStaticData {
    RR_STATIC_CLASS(CommonStaticData)
public:
    static bool _fileExists(const std::string& fileName);
    /// Each line followed by a line feed.
    static void saveStringList(const std::vector<std::string>& dataList, const std::string& fileName);
    /// The lines without their ends (a line ends at LF, CR or CR LF); a final line end adds no
    /// empty line.
    static std::vector<std::string> getStringList(const std::string& fileName);
    /// `val` followed by a line feed.
    static void saveStringToFile(const std::string& fileName, const std::string& val);
    /// The whole text of the file.
    static std::string readOneLineFromFile(const std::string& fileName);
    /// Full paths of the files directly in the data folder, in the file system's order.
    static std::vector<std::string> getAllDirFiles();
    /// The same files by their names alone.
    static std::vector<std::string> getAllDirFileNames();
    /// Calls `visit` with the name of each of those files, in the same order, copying no name
    /// (for listings that keep only some of them).
    static void forEachDirFileName(const std::function<void(std::string_view)>& visit);
    /// Deleting a missing file does nothing.
    static void deleteFile(const std::string& fileName);
    /// Writes PNG bytes to `_name` + ".png".
    static void saveTexure(const std::string& _name, const std::vector<uint8_t>& data);
    /// Encodes the image as PNG (a texture without pixels is its fill colour) and writes it.
    static void saveTexure(const std::string& _name, const engine::TextureRef& data);
    /// The image decoded from `_fileName` + ".png"; none when the file is missing or its bytes
    /// are not a PNG image.
    static engine::TextureRef getTextureFromFile(const std::string& _fileName);
    /// The text between the first `first` and the first `second` (a missing character counts as
    /// position 0). When `second` comes before `first` there is no such text: logged, empty.
    static std::string getValueBetweenChar(char first, char second, const std::string& completeString);
    /// Keeps only ASCII letters and digits.
    static std::string RemoveNonAlphanumeric(const std::string& text);
    /// Makes the button on `go` interactable or not, and enables or disables its
    /// OvUIButtonMessageForUUI so that a disabled button forwards nothing. A missing `go` does
    /// nothing.
    static void setButton(engine::GameObject* go, bool wantActive);
    /// setButton on the object of each button.
    static void setButtonList(const std::vector<engine::GameObject*>& go, bool wantActive);

    /// The path of `fileName` in the data folder; none (with a log line naming `operation`) when
    /// there is no data folder or the name would leave it.
    static std::optional<std::filesystem::path> pathInDataFolder(const std::string& fileName, const char* operation);
    /// The same for a write, which also needs room for its temporary name beside the file.
    static std::optional<std::filesystem::path> pathInDataFolder(const std::string& fileName, const char* operation,
                                                                 bool writing);
    /// Raw bytes of a file; none (logged) when missing or unreadable.
    static std::optional<std::vector<uint8_t>> readBytes(const std::string& fileName, const char* operation);
    /// Replaces the file's contents; false (logged) when it cannot be written.
    static bool writeBytes(const std::string& fileName, const void* data, std::size_t size, const char* operation);
};
