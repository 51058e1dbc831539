// The created-track reader and listings: an input is a track type and a data folder. Its first
// byte picks the type (0-6: the five types, Null and one value outside the enum; 7: all seven,
// and the folder-wide listings too); the rest splits at NUL into name, content, name, content, ...;
// the first eight usable names become files with that content. That type's listings then run, and
// every reader for that type with the first two of the listed names and the input's names
// (refused names included). One type per input keeps an input to a few folder scans: the fuzzer
// reaches every type through the first byte.
#include "FuzzSupport.h"

#include <fstream>
#include <set>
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
    for (int t = firstType; t <= lastType; ++t) {
        const Type type = Type(t);
        (void)API::getCompleteListOfTrackPartsDirty(name, type);
        (void)API::getCompleteListOfTrackParts(name, type);
        (void)API::getCarStartingPointIdx(name, type);
        (void)API::getCarStartingPointIdxUsingPrefixAndName(name, type);
    }
    (void)API::getExtraComponentValueOnRaceTrack(name);
    (void)API::getExtraComponentValueOnHQDRoad(name);
    (void)API::getExtraComponentValueOnKartTrack(name);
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
    static engine::World* world = new engine::World;
    world->dataFolder = fuzz::freshScratch();

    if (size == 0) return 0;
    const int pick = data[0] & 7;
    const int firstType = pick == kTypes ? 0 : pick;
    const int lastType = pick == kTypes ? kTypes - 1 : pick;

    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    parts.push_back(std::move(cur));
    // Every listing reads the whole folder: a few files per input keep the inputs fast, and the
    // listings' filters see no more in a hundred files than in eight.
    constexpr std::size_t kFiles = 8;
    std::set<std::string> names;
    std::size_t files = 0;
    for (size_t i = 0; i < parts.size(); i += 2) {
        names.insert(parts[i]);
        if (!usableFileName(parts[i]) || files == kFiles) continue;
        ++files;
        std::ofstream(world->dataFolder / parts[i], std::ios::binary) << (i + 1 < parts.size() ? parts[i + 1] : "");
    }

    // The readers read the names the listings give, as the game does.
    for (int t = firstType; t <= lastType; ++t) {
        for (const auto& full : API::getSingleCreatedRoads(Type(t))) names.insert(full);
        for (const auto& bare : API::getSingleCreatedRoadsOnlyName(Type(t))) names.insert(bare);
    }
    if (pick == kTypes) {
        for (const auto& full : API::getAllCreatedRoads()) names.insert(full);
        for (const auto& bare : API::getAllCreatedRoadsOnlyName()) names.insert(bare);
    }
    // Every reader touches files: a few names per input keep the inputs fast.
    constexpr std::size_t kNames = 2;
    std::size_t n = 0;
    for (const auto& name : names)
        if (n++ < kNames) readEverything(name, firstType, lastType);
    engine::logbuf::drain();
    return 0;
}
