// The created-track reader and listings: an input is a data folder. Its bytes split at NUL into
// name, content, name, content, ...; each usable name becomes a file with that content. Every
// listing then runs, and every reader for every track type with the first four of the listed
// names and the input's names (refused names included).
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

void readEverything(const std::string& name) {
    // The five types, Null, and one value outside the enum.
    for (int t = 0; t <= 6; ++t) {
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

    std::vector<std::string> parts;
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    parts.push_back(std::move(cur));
    std::set<std::string> names;
    for (size_t i = 0; i < parts.size(); i += 2) {
        names.insert(parts[i]);
        if (!usableFileName(parts[i])) continue;
        std::ofstream(world->dataFolder / parts[i], std::ios::binary) << (i + 1 < parts.size() ? parts[i + 1] : "");
    }

    for (int t = 0; t <= 6; ++t) {
        (void)API::getSingleCreatedRoads(Type(t));
        (void)API::getSingleCreatedRoadsOnlyName(Type(t));
    }
    for (const auto& full : API::getAllCreatedRoads()) names.insert(full);
    for (const auto& bare : API::getAllCreatedRoadsOnlyName()) names.insert(bare);
    // Every reader touches files: a few names per input keep the inputs fast.
    constexpr std::size_t kNames = 4;
    std::size_t n = 0;
    for (const auto& name : names)
        if (n++ < kNames) readEverything(name);
    engine::logbuf::drain();
    return 0;
}
