// The created-track reader and listings: an input is a track type and a data folder. Its first
// byte picks the type (0-6: the five types, Null and one value outside the enum; 7: all seven,
// and the folder-wide listings too); the rest splits at NUL into name, content, name, content, ...;
// the first eight usable names become files with that content. That type's listings then run, and
// every reader for that type with the first two of the listed names and the input's names
// (refused names included). One type per input keeps an input to a few folder scans: the fuzzer
// reaches every type through the first byte.
#include "FuzzSupport.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/CommonStaticData.h"
#include "editor/CreatedRoadsAPI.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

using API = CreatedRoadsAPI;
using Type = API::TrackTypeAPI;

bool usableFileName(const std::string& n) {
    return !n.empty() && n.size() <= 200 && n != "." && n != ".." && n.find('/') == std::string::npos;
}

constexpr int kTypes = 7; // the five types, Null, and one value outside the enum

void readEverything(const std::string& name, int firstType, int lastType) {
    // Each file is looked up once where two readers would read the same one: the parsed track
    // parts are read through the raw lines' reader with the same arguments, and without a bare
    // name the flag-filling forms read the extra-component files by the name itself.
    for (int t = firstType; t <= lastType; ++t) {
        const Type type = Type(t);
        (void)API::getCompleteListOfTrackParts(name, type);
        (void)API::getCarStartingPointIdx(name, type);
        (void)API::getCarStartingPointIdxUsingPrefixAndName(name, type);
    }
    if (API::bareNameOf(name)) {
        (void)API::getExtraComponentValueOnRaceTrack(name);
        (void)API::getExtraComponentValueOnHQDRoad(name);
        (void)API::getExtraComponentValueOnKartTrack(name);
    }
    bool a = false, b = false, c = false, d = false;
    API::setExtraComponentOnTrackRace(a, b, c, d, name);
    API::setExtraComponentOnHQDRoad(a, b, c, name);
    API::setExtraComponentOnKartTrack(a, b, c, name);
    (void)API::bareNameOf(name);
    (void)API::getTrackTypeBasedOnPrefixName(name, true);
    (void)API::getTrackTypeBasedOnPrefixName(name, false);
    (void)CommonStaticData::getTextureFromFile(name);
    (void)CommonStaticData::getStringList(name);
    (void)CommonStaticData::getValueBetweenChar('(', ')', name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quiet();
    // The storage reads nothing of the world but its data folder: one world serves every input.
    static engine::World* world = [] {
        auto* w = new engine::World;
        w->dataFolder = fuzz::freshScratch();
        return w;
    }();
    fuzz::freshScratch();

    if (size == 0) return 0;
    const int pick = data[0] & 7;
    const int firstType = pick == kTypes ? 0 : pick;
    const int lastType = pick == kTypes ? kTypes - 1 : pick;

    std::vector<std::string_view> parts;
    parts.reserve(32);
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t end; (end = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(end + 1))
        parts.push_back(rest.substr(0, end));
    parts.push_back(rest);
    // Every listing reads the whole folder: a few files per input keep the inputs fast, and the
    // listings' filters see no more in a hundred files than in eight.
    constexpr std::size_t kFiles = 8;
    std::vector<std::string_view> names;
    names.reserve(64);
    std::size_t files = 0;
    for (size_t i = 0; i < parts.size(); i += 2) {
        names.push_back(parts[i]);
        const std::string name(parts[i]);
        if (!usableFileName(name) || files == kFiles) continue;
        ++files;
        fuzz::writeFile(world->dataFolder, name, i + 1 < parts.size() ? parts[i + 1] : "");
    }

    // The readers read the names the listings give, as the game does.
    std::vector<std::vector<std::string>> listed; // the listings' names, kept for `names`
    listed.reserve(2 * kTypes + 2);
    for (int t = firstType; t <= lastType; ++t) {
        listed.push_back(API::getSingleCreatedRoads(Type(t)));
        listed.push_back(API::getSingleCreatedRoadsOnlyName(Type(t)));
    }
    if (pick == kTypes) {
        listed.push_back(API::getAllCreatedRoads());
        listed.push_back(API::getAllCreatedRoadsOnlyName());
    }
    for (const auto& list : listed) names.insert(names.end(), list.begin(), list.end());
    // Every reader touches files: a few names per input keep the inputs fast. They are the first
    // distinct names in byte order.
    constexpr std::size_t kNames = 2;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (std::size_t n = 0; n < names.size() && n < kNames; ++n)
        readEverything(std::string(names[n]), firstType, lastType);
    engine::logbuf::drain();
    return 0;
}
