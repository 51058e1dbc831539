/*
 * Stores created tracks as plain text files in the data folder and finds, reads, writes and
 * deletes them by file name. A file name is a prefix, which tells the track type and the kind of
 * file, followed by the bare track name. A read builds that name, fetches the lines through
 * CommonStaticData and turns them into parts, flags or toggle states; a write goes the other way.
 * Callers holding a full name have the bare one cut out between its underscores first. Nothing is
 * cached between calls, so a change on disk shows at the next read. The closing section offers the
 * functions to reflection by name.
 */
#include "editor/CreatedRoadsAPI.h"

#include <functional>
#include <string_view>
#include <utility>

#include "editor/CommonStaticData.h"
#include "engine/Log.h"
#include "engine/ui/Toggle.h"

using Type = CreatedRoadsAPI::TrackTypeAPI;

namespace {

// The range test stands for "has side files". The two side-prefix helpers below use the table row
// straight after it without a null check, so each value from 0 to 3 must keep a row in kTypes.
bool isSideFileType(Type t) { return int32_t(t) >= 0 && int32_t(t) <= 3; }

/// Each track type's name and file-name prefixes, in the enum's order (`Null` has none). The
/// city road's extra-component file is only ever deleted; the rail-and-road type has no side files.
struct TypePrefixes {
    Type type;
    const char* name;
    const char* data;     ///< data file
    const char* extra;    ///< extra-component file
    const char* carStart; ///< car starting-point file
};
// A row added here is picked up by typeName, dataFilePrefix, the listings over all types and
// getTrackTypeBasedOnPrefixName. Side files also need isSideFileType to accept the type. A type
// without side files has empty strings, not null, in the last two columns.
constexpr TypePrefixes kTypes[] = {
    {Type::RedAndYellowRaceTrack, "RedAndYellowRaceTrack", CreatedRoadsAPI::namePrefixRaceTrack,
     CreatedRoadsAPI::namePrefixExtraComponentOnRedAndYellowRaceTrack,
     CreatedRoadsAPI::namePrefixCarStartingPointRaceTrak},
    {Type::SimpleCityRoad, "SimpleCityRoad", CreatedRoadsAPI::namePrefixSimpleCityRoad,
     CreatedRoadsAPI::namePrefixExtraComponentOnSimpleCityRoad,
     CreatedRoadsAPI::namePrefixCarStartingPointSimpleCityRoad},
    {Type::HQDRoad, "HQDRoad", CreatedRoadsAPI::namePrefixHQDRoad, CreatedRoadsAPI::namePrefixExtraComponentOnHQDRoad,
     CreatedRoadsAPI::namePrefixCarStartingPointHQDRoad},
    {Type::KartTrack, "KartTrack", CreatedRoadsAPI::namePrefixKartTrack,
     CreatedRoadsAPI::namePrefixExtraComponentOnKartTrack, CreatedRoadsAPI::namePrefixCarStartingPointKartTrack},
    {Type::RailAndRoad, "RailAndRoad", CreatedRoadsAPI::namePrefixRailAndRoad, "", ""},
};

/// The table row of a type; nullptr for `Null` and values outside the enum.
const TypePrefixes* prefixesOf(Type t) {
    for (const TypePrefixes& row : kTypes)
        if (row.type == t) return &row;
    // Callers that can be given any type must test for this null; only those that have checked
    // isSideFileType first may skip the test.
    return nullptr;
}

// An empty result means the type has no such file. It must not be joined to a track name, because
// the result would be the bare track name used as a file name; callers therefore check the type
// first.
const char* extraComponentPrefix(Type t) { return isSideFileType(t) ? prefixesOf(t)->extra : ""; }
const char* carStartingPointPrefix(Type t) { return isSideFileType(t) ? prefixesOf(t)->carStart : ""; }

// Matches anywhere in the text, not just at the start. An empty `part` is found at position 0 of
// any text, so an empty prefix lets every name through.
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

/// Calls `visit` with the name of each file in the data folder. The listings test names, not
/// whole paths, so a data folder whose own path happens to contain a prefix or ".png" changes
/// nothing.
void forEachListedName(const std::function<void(std::string_view)>& visit) {
    CommonStaticData::forEachDirFileName(visit);
}

/// What bareNameOf gives, as a part of `fullName`.
std::optional<std::string_view> bareOf(std::string_view fullName) {
    // The bare name runs from the first underscore to the second, or to the end when there is only
    // one: "ab_Loop" and "ab_Loop_2" both give "Loop". "ab_" gives an empty name, which is not the
    // same as none. The result points into `fullName`, so it must be copied before that text goes
    // away, as the listings do.
    std::size_t a = fullName.find('_');
    if (a == std::string_view::npos) return std::nullopt;
    std::size_t b = fullName.find('_', a + 1);
    return fullName.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1);
}

bool hasAnyDataPrefix(std::string_view name) {
    // One matching row is enough, and RailAndRoad's row counts here although that type has no side
    // files.
    for (const TypePrefixes& row : kTypes)
        if (contains(name, row.data)) return true;
    return false;
}

std::string trim(const std::string& s) {
    const char* ws = " \t\n\r\f\v";
    std::size_t a = s.find_first_not_of(ws);
    // Text of nothing but whitespace ends here with an empty string. Without this test substr
    // would be given npos as its start and throw. Once a first character is found, the search from
    // the back must find one too.
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

/// Lines of a side file, or nothing when it does not exist.
std::vector<std::string> linesIfExists(const std::string& fileName) {
    // Having no side file is an ordinary state of a track, and reading a missing file writes a log
    // line, so the test keeps the log quiet.
    if (!CommonStaticData::_fileExists(fileName)) return {};
    return CommonStaticData::getStringList(fileName);
}

/// Keys of an extra-component file, in written order, each with the flag it switches.
template <class Rec> using KeyTable = std::vector<std::pair<const char*, bool Rec::*>>;

// The quoted words are what stands in the saved files, so changing one makes files already written
// lose that flag on reading. The same words are repeated in setExtraComponentOnTrackRace and have
// to be changed together with these.
const KeyTable<CreatedRoadsAPI::ExtraComponentOnRaceTrack>& raceKeys() {
    using R = CreatedRoadsAPI::ExtraComponentOnRaceTrack;
    static const KeyTable<R> t = {{"fences", &R::WantFences},
                                  {"lamp", &R::WantLamp},
                                  {"lightOnLamp", &R::WantLightOnLamp},
                                  {"tires", &R::WantTires}};
    return t;
}
const KeyTable<CreatedRoadsAPI::ExtraComponentOnHQDRoad>& hqdKeys() {
    using R = CreatedRoadsAPI::ExtraComponentOnHQDRoad;
    // Built once, on the first call, and shared afterwards; handing out a reference is valid
    // because the table lives until the program ends. setExtraComponentOnHQDRoad repeats these
    // words for its toggles.
    static const KeyTable<R> t = {{"HQDLamps", &R::WantLampsOnHQDTrack},
                                  {"HQDProps", &R::WantPropsOnHQDTrack},
                                  {"HQDTrafficLights", &R::WantTrafficLightsOnHQDTrack}};
    return t;
}
const KeyTable<CreatedRoadsAPI::ExtraComponentOnKartTrack>& kartKeys() {
    using R = CreatedRoadsAPI::ExtraComponentOnKartTrack;
    // Here the file words are spelled like the members they switch, but nothing ties the two
    // together: renaming a member must leave the quoted word alone, or older files stop matching.
    static const KeyTable<R> t = {{"WantPropsOnKartTrack", &R::WantPropsOnKartTrack},
                                  {"WantRailOnKartTrack", &R::WantRailOnKartTrack},
                                  {"WantTreesOnKartTrack", &R::WantTreesOnKartTrack}};
    return t;
}

// Flags start at the record's initial values and are only switched on by a line equal to a whole
// key, with the same case and no extra spaces. For race tracks, a file with the lines "fences" and
// "tires" sets WantFences and WantTires. Unknown lines are ignored and a repeated line changes
// nothing.
template <class Rec> Rec readFlags(const KeyTable<Rec>& keys, const std::string& fileName) {
    Rec r{};
    for (const auto& line : linesIfExists(fileName))
        for (const auto& [key, flag] : keys)
            if (line == key) r.*flag = true;
    return r;
}

template <class Rec> void writeFlags(const KeyTable<Rec>& keys, const Rec& data, const std::string& fileName) {
    // The old file goes first because nothing is written further down when no flag is set; left in
    // place, it would bring the earlier flags back at the next read.
    if (CommonStaticData::_fileExists(fileName)) CommonStaticData::deleteFile(fileName);
    std::vector<std::string> lines;
    for (const auto& [key, flag] : keys)
        if (data.*flag) lines.push_back(key);
    // Flags that are off leave no trace in the file. With only the lamp and tires flags set, the
    // race file holds "lamp" and "tires", one per line. With none set there is no file, which
    // readFlags takes as no flag switched on.
    if (!lines.empty()) CommonStaticData::saveStringList(lines, fileName);
}

/// The bare name for the forms that take a full name; logs when there is none.
std::optional<std::string> bareOrLog(const std::string& fullName, const char* operation) {
    // `operation` only names the calling function in the log line. An empty result tells the
    // caller to stop, since no file name can be built.
    auto bare = CreatedRoadsAPI::bareNameOf(fullName);
    if (!bare)
        engine::logError({"CreatedRoadsAPI.", operation, ": \"", fullName,
                          "\" is not a full track name (expected a prefix, an underscore and the name)"});
    return bare;
}

} // namespace

// ---------------------------------------------------------------- helpers

std::string CreatedRoadsAPI::typeName(TrackTypeAPI type) {
    // Gives some text for any value, so that log lines can print it: the table's name for a listed
    // type, "Null" for Null, and the plain number otherwise, such as "42" for a value of 42.
    if (const TypePrefixes* row = prefixesOf(type)) return row->name;
    if (type == Type::Null) return "Null";
    return std::to_string(int32_t(type));
}

std::string CreatedRoadsAPI::dataFilePrefix(TrackTypeAPI type) {
    const TypePrefixes* row = prefixesOf(type);
    // The empty string covers Null and unknown values. Used as a filter in a listing it matches
    // every name, so a caller wanting no match has to check the type itself.
    return row ? row->data : "";
}

std::optional<std::string> CreatedRoadsAPI::bareNameOf(const std::string& fullName) {
    // Copies the part found, so the result stays valid after `fullName` is gone.
    auto bare = bareOf(fullName);
    if (!bare) return std::nullopt;
    return std::string(*bare);
}

// ---------------------------------------------------------------- listing

std::vector<std::string> CreatedRoadsAPI::getAllCreatedRoads() {
    std::vector<std::string> out;
    // Gives full names, prefix included, in the order the file system lists them. Names with
    // ".png" in them are left out because images are stored in the same folder, under a name
    // ending that way.
    forEachListedName([&](std::string_view name) {
        if (hasAnyDataPrefix(name) && !contains(name, ".png")) out.emplace_back(name);
    });
    return out;
}

std::vector<std::string> CreatedRoadsAPI::getAllCreatedRoadsOnlyName() {
    std::vector<std::string> out;
    // Drops the prefix, so the type can no longer be told from the result. Tracks of two types
    // that share a bare name put it in the list twice, as no duplicates are removed.
    forEachListedName([&](std::string_view name) {
        if (!hasAnyDataPrefix(name) || contains(name, ".png")) return;
        auto bare = bareOf(name);
        if (bare && !contains(*bare, ".png")) out.emplace_back(*bare);
    });
    return out;
}

std::vector<std::string> CreatedRoadsAPI::getSingleCreatedRoads(TrackTypeAPI trackType) {
    // The prefix is worked out once, before the walk over the folder. For Null it is empty, and
    // the list then holds each file in the folder without ".png" in its name, side files among
    // them.
    const std::string prefix = dataFilePrefix(trackType);
    std::vector<std::string> out;
    forEachListedName([&](std::string_view name) {
        if (contains(name, prefix) && !contains(name, ".png")) out.emplace_back(name);
    });
    return out;
}

std::vector<std::string> CreatedRoadsAPI::getSingleCreatedRoadsOnlyName(TrackTypeAPI trackType) {
    // RailAndRoad and Null match every file here; a name without an underscore has no bare name
    // and is left out.
    const std::string prefix = isSideFileType(trackType) ? dataFilePrefix(trackType) : "";
    std::vector<std::string> out;
    // `name` and the bare part cut from it are views lent for the length of one visit, so
    // emplace_back makes a string of its own for the list.
    forEachListedName([&](std::string_view name) {
        if (!contains(name, prefix)) return;
        if (auto bare = bareOf(name)) out.emplace_back(*bare);
    });
    return out;
}

// ---------------------------------------------------------------- track parts

std::optional<std::vector<std::string>> CreatedRoadsAPI::getCompleteListOfTrackPartsDirty(const std::string& trackName,
                                                                                          TrackTypeAPI type) {
    // No value means the type is not served here or the file is missing. A file that exists but
    // has no lines gives an empty list instead, so callers can tell an empty track from an absent
    // one. `trackName` is the bare name.
    if (!isSideFileType(type)) return std::nullopt;
    std::string file = dataFilePrefix(type) + trackName;
    if (!CommonStaticData::_fileExists(file)) return std::nullopt;
    return CommonStaticData::getStringList(file);
}

std::optional<std::vector<CreatedRoadsAPI::TrackPartData>>
CreatedRoadsAPI::getCompleteListOfTrackParts(const std::string& trackName, TrackTypeAPI type) {
    // Parts come out in the order of their lines. Lines that do not fit are logged and passed
    // over, so the result can be shorter than the file and a part's place in it need not be its
    // line number.
    auto lines = getCompleteListOfTrackPartsDirty(trackName, type);
    if (!lines) return std::nullopt;
    std::string file = dataFilePrefix(type) + trackName;
    std::vector<TrackPartData> parts;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        std::size_t open = line.find('('), close = line.find(')'), hash = line.find('#');
        // getValueBetweenChar treats a missing bracket as position 0 and logs when the closing one
        // comes first. Testing here means it is called below only with both brackets present and
        // in order. The log counts lines from 1, as a text editor does.
        if (open == std::string::npos || close == std::string::npos || close < open || hash == std::string::npos) {
            engine::logError({"CreatedRoadsAPI.getCompleteListOfTrackParts: skipped line ", std::to_string(i + 1),
                              " of \"", file, "\": \"", line, "\" (expected base(<index>)#<part name>)"});
            continue;
        }
        // A second '#' ends the part name; without one it runs to the end of the line. In
        // "road(12)#curve#x" the marks are at 8 and 14, so five characters from position 9 give
        // "curve", and the text between the brackets gives "12". Whatever follows the second mark
        // is not kept.
        std::size_t nextHash = line.find('#', hash + 1);
        TrackPartData p;
        p.trackType = type;
        p.trackName = trackName;
        p.partName = line.substr(hash + 1, nextHash == std::string::npos ? std::string::npos : nextHash - hash - 1);
        p.partPositionIdx = CommonStaticData::getValueBetweenChar('(', ')', line);
        parts.push_back(std::move(p));
    }
    return parts;
}

// ---------------------------------------------------------------- extra components

CreatedRoadsAPI::ExtraComponentOnRaceTrack
CreatedRoadsAPI::getExtraComponentValueOnRaceTrack(const std::string& trackName) {
    // Takes the bare name; a full one would put a second prefix into the file name and find
    // nothing. A track without this file gives a record with no flag switched on.
    return readFlags(raceKeys(), namePrefixExtraComponentOnRedAndYellowRaceTrack + trackName);
}

CreatedRoadsAPI::ExtraComponentOnHQDRoad
CreatedRoadsAPI::getExtraComponentValueOnHQDRoad(const std::string& trackName) {
    return readFlags(hqdKeys(), namePrefixExtraComponentOnHQDRoad + trackName);
}

CreatedRoadsAPI::ExtraComponentOnKartTrack
CreatedRoadsAPI::getExtraComponentValueOnKartTrack(const std::string& trackName) {
    return readFlags(kartKeys(), namePrefixExtraComponentOnKartTrack + trackName);
}

void CreatedRoadsAPI::saveExtraComponentOnRaceTrack(const ExtraComponentOnRaceTrack& data,
                                                    const std::string& trackName) {
    // Replaces the whole set of flags, so the caller must pass the complete record, not just the
    // flags that changed.
    writeFlags(raceKeys(), data, namePrefixExtraComponentOnRedAndYellowRaceTrack + trackName);
}

void CreatedRoadsAPI::saveExtraComponentOnRaceTrack(const ExtraComponentOnRaceTrack& data, const std::string& trackName,
                                                    bool usePrefixAndName) {
    // With `usePrefixAndName` set, `trackName` is a full name and is cut first: "ab_Loop" is saved
    // under "Loop". The prefix is dropped unread, so it does not have to belong to a race track. A
    // name without an underscore is logged and nothing is written.
    if (!usePrefixAndName) return saveExtraComponentOnRaceTrack(data, trackName);
    if (auto bare = bareOrLog(trackName, "saveExtraComponentOnRaceTrack")) saveExtraComponentOnRaceTrack(data, *bare);
}

void CreatedRoadsAPI::saveExtraComponentOnHQDRoad(const ExtraComponentOnHQDRoad& data, const std::string& trackName) {
    writeFlags(hqdKeys(), data, namePrefixExtraComponentOnHQDRoad + trackName);
}

void CreatedRoadsAPI::saveExtraComponentOnHQDRoad(const ExtraComponentOnHQDRoad& data, const std::string& trackName,
                                                  bool usePrefixAndName) {
    if (!usePrefixAndName) return saveExtraComponentOnHQDRoad(data, trackName);
    // Calls the two-argument form with the bare name, so both forms end up writing the same file.
    if (auto bare = bareOrLog(trackName, "saveExtraComponentOnHQDRoad")) saveExtraComponentOnHQDRoad(data, *bare);
}

void CreatedRoadsAPI::saveExtraComponentOnKartTrack(const ExtraComponentOnKartTrack& data,
                                                    const std::string& trackName) {
    // The form taking a full name ends up here as well, so the name logged is the bare one in both
    // cases.
    engine::log("saveExtraComponentOnKartTrack ---->>> : " + trackName);
    writeFlags(kartKeys(), data, namePrefixExtraComponentOnKartTrack + trackName);
}

void CreatedRoadsAPI::saveExtraComponentOnKartTrack(const ExtraComponentOnKartTrack& data, const std::string& trackName,
                                                    bool usePrefixAndName) {
    if (!usePrefixAndName) return saveExtraComponentOnKartTrack(data, trackName);
    if (auto bare = bareOrLog(trackName, "saveExtraComponentOnKartTrack")) saveExtraComponentOnKartTrack(data, *bare);
}

namespace {
/// Switches on the toggle of each key in the file; every toggle off when there is no file.
void flagsOntoToggles(const std::vector<std::pair<const char*, engine::Toggle*>>& keys, const std::string& fileName,
                      const char* operation) {
    // Missing toggles are reported before the file is looked at, one log line each, and are then
    // passed over so that the remaining toggles still get their state.
    for (const auto& [key, toggle] : keys)
        if (!toggle) engine::logError(std::string("CreatedRoadsAPI.") + operation + ": no toggle given for " + key);
    if (!CommonStaticData::_fileExists(fileName)) {
        // A toggle may still show the state of a track displayed earlier, so having no file must
        // switch each one off rather than just return.
        for (const auto& [key, toggle] : keys)
            if (toggle) toggle->setIsOn(false);
        return;
    }
    for (const auto& line : CommonStaticData::getStringList(fileName))
        for (const auto& [key, toggle] : keys)
            if (line == key && toggle) toggle->setIsOn(true);
}
} // namespace

void CreatedRoadsAPI::setExtraComponentOnTrackRace(engine::Toggle* t_lightOnLamps, engine::Toggle* t_lamps,
                                                   engine::Toggle* t_fences, engine::Toggle* t_tires,
                                                   const std::string& trackName) {
    // Each toggle is paired with its file word here, so the order of the pairs need not follow
    // that of the parameters. The parameters all have the same type, so a caller that swaps two of
    // them still compiles and drives the wrong toggle. `trackName` is the bare name, unlike in the
    // form that fills booleans.
    flagsOntoToggles({{"fences", t_fences}, {"lamp", t_lamps}, {"lightOnLamp", t_lightOnLamps}, {"tires", t_tires}},
                     namePrefixExtraComponentOnRedAndYellowRaceTrack + trackName, "setExtraComponentOnTrackRace");
}

void CreatedRoadsAPI::setExtraComponentOnHQDRoad(engine::Toggle* t_lamps, engine::Toggle* t_props,
                                                 engine::Toggle* t_trafficLights, const std::string& trackName) {
    flagsOntoToggles({{"HQDLamps", t_lamps}, {"HQDProps", t_props}, {"HQDTrafficLights", t_trafficLights}},
                     namePrefixExtraComponentOnHQDRoad + trackName, "setExtraComponentOnHQDRoad");
}

void CreatedRoadsAPI::setExtraComponentOnKartTrack(engine::Toggle* t_trees, engine::Toggle* t_props,
                                                   engine::Toggle* t_rail, const std::string& trackName) {
    // The pairs are in a different order from the parameters: trees come first in the call and
    // last here. The words must stay equal to those in kartKeys, which is what the save functions
    // write.
    flagsOntoToggles(
        {{"WantPropsOnKartTrack", t_props}, {"WantRailOnKartTrack", t_rail}, {"WantTreesOnKartTrack", t_trees}},
        namePrefixExtraComponentOnKartTrack + trackName, "setExtraComponentOnKartTrack");
}

void CreatedRoadsAPI::setExtraComponentOnTrackRace(bool& t_lightOnLamps, bool& t_lamps, bool& t_fences, bool& t_tires,
                                                   const std::string& trackName) {
    // Accepts a full name or a bare one: "ab_Loop" is cut to "Loop", while "Loop" has no
    // underscore and is used as it is. A bare name passed here must therefore have no underscore
    // of its own. All four booleans are assigned on each call, also when there is no file, so
    // earlier values do not linger.
    auto r = getExtraComponentValueOnRaceTrack(bareNameOf(trackName).value_or(trackName));
    t_lightOnLamps = r.WantLightOnLamp;
    t_lamps = r.WantLamp;
    t_fences = r.WantFences;
    t_tires = r.WantTires;
}

void CreatedRoadsAPI::setExtraComponentOnHQDRoad(bool& t_lamps, bool& t_props, bool& t_trafficLights,
                                                 const std::string& trackName) {
    // Goes through the same record reader as getExtraComponentValueOnHQDRoad, so the booleans and
    // the record cannot disagree about one file.
    auto r = getExtraComponentValueOnHQDRoad(bareNameOf(trackName).value_or(trackName));
    t_lamps = r.WantLampsOnHQDTrack;
    t_props = r.WantPropsOnHQDTrack;
    t_trafficLights = r.WantTrafficLightsOnHQDTrack;
}

void CreatedRoadsAPI::setExtraComponentOnKartTrack(bool& t_trees, bool& t_props, bool& t_rail,
                                                   const std::string& trackName) {
    // Same name handling as the race track form: cut at the underscore if there is one, otherwise
    // taken whole.
    auto r = getExtraComponentValueOnKartTrack(bareNameOf(trackName).value_or(trackName));
    t_trees = r.WantTreesOnKartTrack;
    t_props = r.WantPropsOnKartTrack;
    t_rail = r.WantRailOnKartTrack;
}

// ---------------------------------------------------------------- car starting point

std::string CreatedRoadsAPI::getCarStartingPointIdx(const std::string& trackName, TrackTypeAPI type) {
    // "0" is the answer both for a type without side files and for a track whose starting point
    // was never saved, so callers cannot tell these from a saved 0.
    if (!isSideFileType(type)) return "0";
    std::string file = carStartingPointPrefix(type) + trackName;
    if (!CommonStaticData::_fileExists(file)) return "0";
    // The value was written with a line feed after it, so "12" comes back as "12" plus a line end,
    // and trimming restores the number's text. It stays text here; nothing checks that it is a
    // number.
    return trim(CommonStaticData::readOneLineFromFile(file));
}

std::string CreatedRoadsAPI::getCarStartingPointIdxUsingPrefixAndName(const std::string& trackName, TrackTypeAPI type) {
    // Only the bare part of the name is used. `type` alone picks the file and is not compared with
    // the prefix in the name, so the caller has to pass the type that belongs to it.
    auto bare = bareOrLog(trackName, "getCarStartingPointIdxUsingPrefixAndName");
    if (!bare) return "0";
    std::string result = getCarStartingPointIdx(*bare, type);
    engine::log({"----------------------------------->> : ", trackName, " : ", *bare, " : ", typeName(type),
                 " namePrefixCarStartingPointRaceTrak : redYellowCarPointIdx_ tmpRet : ", result});
    return result;
}

void CreatedRoadsAPI::setCarStartingPoint(const std::string& trackPerfixAndName, int32_t val, TrackTypeAPI type) {
    engine::log("*************setCarStartingPoint : " + trackPerfixAndName + " type : " + typeName(type));
    // Types without side files stop here with nothing written, though the call has already been
    // logged. Going on would save the value under the bare track name, as their prefix is empty.
    if (!isSideFileType(type)) return;
    auto bare = bareOrLog(trackPerfixAndName, "setCarStartingPoint");
    if (!bare) return;
    // For "ab_Loop" and 12 this writes "12" to the type's starting-point file for "Loop", where
    // getCarStartingPointIdx finds it with the bare name and the same type. An earlier value is
    // replaced, and `val` is not range checked. The file name goes first; both arguments are
    // strings, so swapping them would still compile.
    CommonStaticData::saveStringToFile(carStartingPointPrefix(type) + *bare, std::to_string(val));
}

// ---------------------------------------------------------------- deleting, types

void CreatedRoadsAPI::deleteCompleteTracksFiles(TrackTypeAPI type, const std::string& trackName) {
    // Expects the bare name, while setCarStartingPoint takes the full one. Types outside the two
    // branches below get this log line and delete nothing.
    engine::log("deleteCompleteTracksFiles --> : " + typeName(type) + " : " + trackName);
    if (isSideFileType(type)) {
        // Needs no test for existence, since deleting a missing file does nothing.
        CommonStaticData::deleteFile(dataFilePrefix(type) + trackName);
        // Side files go with the data file; otherwise a new track of the same type and name would
        // pick up the old flags and starting point. Both prefixes are filled in here because the
        // type was checked above.
        for (const char* prefix : {extraComponentPrefix(type), carStartingPointPrefix(type)}) {
            std::string file = prefix + trackName;
            if (CommonStaticData::_fileExists(file)) CommonStaticData::deleteFile(file);
        }
    } else if (type == TrackTypeAPI::RailAndRoad) {
        CommonStaticData::deleteFile(namePrefixRailAndRoad + trackName);
    }
}

CreatedRoadsAPI::TrackTypeAPI CreatedRoadsAPI::getTrackTypeBasedOnPrefixName(const std::string& prefix,
                                                                             bool isWithUnderscoreSign) {
    // The whole prefix has to match, unlike the listings, which search inside names. Without the
    // underscore sign the last character of each table prefix is dropped before comparing: a row
    // with "ab_" answers to "ab_" when the flag is true and to "ab" when it is false. Each data
    // prefix must therefore be non-empty and end in its underscore. Anything else gives Null.
    for (const TypePrefixes& row : kTypes) {
        std::string p = row.data;
        if (!isWithUnderscoreSign) p.pop_back();
        if (prefix == p) return row.type;
    }
    return Type::Null;
}

// ---------------------------------------------------------------- reflection

void CreatedRoadsAPI::TrackPartData::bind(engine::RecordBinder<TrackPartData>& b) {
    // The quoted names are separate from the member names, so renaming a member in C++ does not
    // rename the field for code that looks it up by text.
    b.field("trackType", &TrackPartData::trackType)
        .field("trackName", &TrackPartData::trackName)
        .field("partName", &TrackPartData::partName)
        .field("partPositionIdx", &TrackPartData::partPositionIdx);
}
RR_REGISTER_RECORD(CreatedRoadsAPI::TrackPartData)

void CreatedRoadsAPI::ExtraComponentOnRaceTrack::bind(engine::RecordBinder<ExtraComponentOnRaceTrack>& b) {
    // These names belong to reflection and are not the words in the saved file: WantFences here is
    // "fences" there, as raceKeys lists. Either can change without touching the other.
    b.field("WantLightOnLamp", &ExtraComponentOnRaceTrack::WantLightOnLamp)
        .field("WantLamp", &ExtraComponentOnRaceTrack::WantLamp)
        .field("WantFences", &ExtraComponentOnRaceTrack::WantFences)
        .field("WantTires", &ExtraComponentOnRaceTrack::WantTires);
}
RR_REGISTER_RECORD(CreatedRoadsAPI::ExtraComponentOnRaceTrack)

void CreatedRoadsAPI::ExtraComponentOnHQDRoad::bind(engine::RecordBinder<ExtraComponentOnHQDRoad>& b) {
    b.field("WantLampsOnHQDTrack", &ExtraComponentOnHQDRoad::WantLampsOnHQDTrack)
        .field("WantPropsOnHQDTrack", &ExtraComponentOnHQDRoad::WantPropsOnHQDTrack)
        .field("WantTrafficLightsOnHQDTrack", &ExtraComponentOnHQDRoad::WantTrafficLightsOnHQDTrack);
}
RR_REGISTER_RECORD(CreatedRoadsAPI::ExtraComponentOnHQDRoad)

void CreatedRoadsAPI::ExtraComponentOnKartTrack::bind(engine::RecordBinder<ExtraComponentOnKartTrack>& b) {
    // The names read the same as the file words in kartKeys, yet the lists are independent; a new
    // flag has to be added to both, and to the toggle function if it is to be shown.
    b.field("WantRailOnKartTrack", &ExtraComponentOnKartTrack::WantRailOnKartTrack)
        .field("WantPropsOnKartTrack", &ExtraComponentOnKartTrack::WantPropsOnKartTrack)
        .field("WantTreesOnKartTrack", &ExtraComponentOnKartTrack::WantTreesOnKartTrack);
}
RR_REGISTER_RECORD(CreatedRoadsAPI::ExtraComponentOnKartTrack)

void CreatedRoadsAPI::bind(engine::Binder<CreatedRoadsAPI>& b) {
    using R = CreatedRoadsAPI;
    // Wraps a constant in a function that builds a fresh string on each call. The pointer is
    // captured by value, so the function does not depend on the local `constants` array, which is
    // gone once bind returns; the text pointed to lasts as long as the program.
    auto text = [](const char* s) { return std::function<std::string()>([s] { return std::string(s); }); };
    const std::pair<const char*, const char*> constants[] = {
        {"namePrefixRaceTrack", namePrefixRaceTrack},
        {"namePrefixSimpleCityRoad", namePrefixSimpleCityRoad},
        {"namePrefixHQDRoad", namePrefixHQDRoad},
        {"namePrefixKartTrack", namePrefixKartTrack},
        {"namePrefixRailAndRoad", namePrefixRailAndRoad},
        {"namePrefixRaceTrackNoUnderscore", namePrefixRaceTrackNoUnderscore},
        {"namePrefixSimpleCityRoadNoUnderscore", namePrefixSimpleCityRoadNoUnderscore},
        {"namePrefixHQDRoadNoUnderscore", namePrefixHQDRoadNoUnderscore},
        {"namePrefixKartTrackNoUnderscore", namePrefixKartTrackNoUnderscore},
        {"namePrefixRailAndRoadNoUnderscore", namePrefixRailAndRoadNoUnderscore},
        {"namePrefixExtraComponentOnRedAndYellowRaceTrack", namePrefixExtraComponentOnRedAndYellowRaceTrack},
        {"namePrefixExtraComponentOnSimpleCityRoad", namePrefixExtraComponentOnSimpleCityRoad},
        {"namePrefixExtraComponentOnHQDRoad", namePrefixExtraComponentOnHQDRoad},
        {"namePrefixExtraComponentOnKartTrack", namePrefixExtraComponentOnKartTrack},
        {"namePrefixCarStartingPointRaceTrak", namePrefixCarStartingPointRaceTrak},
        {"namePrefixCarStartingPointSimpleCityRoad", namePrefixCarStartingPointSimpleCityRoad},
        {"namePrefixCarStartingPointHQDRoad", namePrefixCarStartingPointHQDRoad},
        {"namePrefixCarStartingPointKartTrack", namePrefixCarStartingPointKartTrack},
    };
    // Passes each constant as a getter alone, so no setter is supplied along with it.
    for (const auto& [name, value] : constants) b.staticProperty<std::string>(name, text(value));

    // Where a name has several overloads, taking its address is ambiguous, and the static_cast
    // picks one by its parameter list. Such a name is registered once per offered form, for
    // example with and without the trailing bool. When a signature changes, its cast must change
    // with it or the code no longer compiles.
    b.staticMethod("getAllCreatedRoads", &R::getAllCreatedRoads)
        .staticMethod("getAllCreatedRoadsOnlyName", &R::getAllCreatedRoadsOnlyName)
        .staticMethod("getSingleCreatedRoads", &R::getSingleCreatedRoads)
        .staticMethod("getSingleCreatedRoadsOnlyName", &R::getSingleCreatedRoadsOnlyName)
        .staticMethod("getCompleteListOfTrackPartsDirty", &R::getCompleteListOfTrackPartsDirty)
        .staticMethod("getCompleteListOfTrackParts", &R::getCompleteListOfTrackParts)
        .staticMethod("getExtraComponentValueOnRaceTrack", &R::getExtraComponentValueOnRaceTrack)
        .staticMethod("getExtraComponentValueOnHQDRoad", &R::getExtraComponentValueOnHQDRoad)
        .staticMethod("getExtraComponentValueOnKartTrack", &R::getExtraComponentValueOnKartTrack)
        .staticMethod("saveExtraComponentOnRaceTrack",
                      static_cast<void (*)(const ExtraComponentOnRaceTrack&, const std::string&)>(
                          &R::saveExtraComponentOnRaceTrack))
        .staticMethod("saveExtraComponentOnRaceTrack",
                      static_cast<void (*)(const ExtraComponentOnRaceTrack&, const std::string&, bool)>(
                          &R::saveExtraComponentOnRaceTrack))
        .staticMethod(
            "saveExtraComponentOnHQDRoad",
            static_cast<void (*)(const ExtraComponentOnHQDRoad&, const std::string&)>(&R::saveExtraComponentOnHQDRoad))
        .staticMethod("saveExtraComponentOnHQDRoad",
                      static_cast<void (*)(const ExtraComponentOnHQDRoad&, const std::string&, bool)>(
                          &R::saveExtraComponentOnHQDRoad))
        .staticMethod("saveExtraComponentOnKartTrack",
                      static_cast<void (*)(const ExtraComponentOnKartTrack&, const std::string&)>(
                          &R::saveExtraComponentOnKartTrack))
        .staticMethod("saveExtraComponentOnKartTrack",
                      static_cast<void (*)(const ExtraComponentOnKartTrack&, const std::string&, bool)>(
                          &R::saveExtraComponentOnKartTrack))
        // The forms filling booleans by reference have nothing to hand back to a caller by name.
        .staticMethod("setExtraComponentOnTrackRace",
                      static_cast<void (*)(engine::Toggle*, engine::Toggle*, engine::Toggle*, engine::Toggle*,
                                           const std::string&)>(&R::setExtraComponentOnTrackRace))
        .staticMethod("setExtraComponentOnHQDRoad",
                      static_cast<void (*)(engine::Toggle*, engine::Toggle*, engine::Toggle*, const std::string&)>(
                          &R::setExtraComponentOnHQDRoad))
        .staticMethod("setExtraComponentOnKartTrack",
                      static_cast<void (*)(engine::Toggle*, engine::Toggle*, engine::Toggle*, const std::string&)>(
                          &R::setExtraComponentOnKartTrack))
        .staticMethod("getCarStartingPointIdx", &R::getCarStartingPointIdx)
        .staticMethod("getCarStartingPointIdxUsingPrefixAndName", &R::getCarStartingPointIdxUsingPrefixAndName)
        .staticMethod("setCarStartingPoint", &R::setCarStartingPoint)
        .staticMethod("deleteCompleteTracksFiles", &R::deleteCompleteTracksFiles)
        .staticMethod("getTrackTypeBasedOnPrefixName", &R::getTrackTypeBasedOnPrefixName)
        .staticMethod(
            "createTrackImagesFromFile",
            static_cast<void (*)(const std::string&, const std::vector<engine::GameObject*>&, const std::string&, bool,
                                 char, bool, TrackTypeAPI)>(&R::createTrackImagesFromFile))
        .staticMethod(
            "createTrackImagesFromFile",
            static_cast<void (*)(const std::string&, const std::vector<engine::SpriteRef>&, const std::string&, bool,
                                 char, bool, TrackTypeAPI)>(&R::createTrackImagesFromFile));
}
RR_REGISTER(CreatedRoadsAPI)
