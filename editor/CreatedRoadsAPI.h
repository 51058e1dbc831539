#pragma once
// The track-aware side of the created-track storage: the five track types, their file-name
// prefixes, and every operation that lists, reads, writes or deletes a track's files.
//
// A track has a bare name (what the player typed, without underscores) and a full name: the
// data-file prefix of its type followed by the bare name ("RailAndRoad_hills"). Side files
// carry their own prefix and the bare name; the thumbnail is the full name plus ".png".
// A data file holds one line per occupied grid cell: "base(" index ")" "#" part name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Reflect.h"
#include "engine/Resource.h"

namespace engine {
class Toggle;
}

class CreatedRoadsAPI {
    RR_STATIC_CLASS(CreatedRoadsAPI)
public:
    enum class TrackTypeAPI : int32_t {
        RedAndYellowRaceTrack = 0,
        SimpleCityRoad = 1,
        HQDRoad = 2,
        KartTrack = 3,
        RailAndRoad = 4,
        Null = 5,
    };

    // ---- data-file prefixes
    static constexpr const char* namePrefixRaceTrack = "trackData_";
    static constexpr const char* namePrefixSimpleCityRoad = "cityRoadData_";
    static constexpr const char* namePrefixHQDRoad = "HQDRoadData_";
    static constexpr const char* namePrefixKartTrack = "KartTrackData_";
    static constexpr const char* namePrefixRailAndRoad = "RailAndRoad_";
    static constexpr const char* namePrefixRaceTrackNoUnderscore = "trackData";
    static constexpr const char* namePrefixSimpleCityRoadNoUnderscore = "cityRoadData";
    static constexpr const char* namePrefixHQDRoadNoUnderscore = "HQDRoadData";
    static constexpr const char* namePrefixKartTrackNoUnderscore = "KartTrackData";
    static constexpr const char* namePrefixRailAndRoadNoUnderscore = "RailAndRoad";
    // ---- extra-component file prefixes (the city road's file is only ever deleted)
    static constexpr const char* namePrefixExtraComponentOnRedAndYellowRaceTrack = "trackExtraProps_";
    static constexpr const char* namePrefixExtraComponentOnSimpleCityRoad = "NoExtraComponentInThisTrack_";
    static constexpr const char* namePrefixExtraComponentOnHQDRoad = "trackExtraPropsHQDTrack_";
    static constexpr const char* namePrefixExtraComponentOnKartTrack = "trackExtraPropsKartTrack_";
    // ---- car starting-point file prefixes
    static constexpr const char* namePrefixCarStartingPointRaceTrak = "redYellowCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointSimpleCityRoad = "cityRoadCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointHQDRoad = "HQDRoadCarPointIdx_";
    static constexpr const char* namePrefixCarStartingPointKartTrack = "kartTrackCarPointIdx_";

    /// One line of a data file.
    struct TrackPartData {
        RR_RECORD(TrackPartData)
        TrackTypeAPI trackType = TrackTypeAPI::RedAndYellowRaceTrack;
        std::string trackName; ///< bare name
        std::string partName;
        std::string partPositionIdx; ///< the cell index as written in the line, not parsed
    };
    struct ExtraComponentOnRaceTrack {
        RR_RECORD(ExtraComponentOnRaceTrack)
        bool WantLightOnLamp = false;
        bool WantLamp = false;
        bool WantFences = false;
        bool WantTires = false;
    };
    struct ExtraComponentOnHQDRoad {
        RR_RECORD(ExtraComponentOnHQDRoad)
        bool WantLampsOnHQDTrack = false;
        bool WantPropsOnHQDTrack = false;
        bool WantTrafficLightsOnHQDTrack = false;
    };
    struct ExtraComponentOnKartTrack {
        RR_RECORD(ExtraComponentOnKartTrack)
        bool WantRailOnKartTrack = false;
        bool WantPropsOnKartTrack = false;
        bool WantTreesOnKartTrack = false;
    };

    // ---- listing (in the order the data folder lists its files)
    /// Full names of the data files of all five types.
    static std::vector<std::string> getAllCreatedRoads();
    /// Bare names of the data files of all five types.
    static std::vector<std::string> getAllCreatedRoadsOnlyName();
    /// Full names of one type's data files; `Null` lists every file that is not a thumbnail.
    static std::vector<std::string> getSingleCreatedRoads(TrackTypeAPI trackType);
    /// Bare names of one type's files (thumbnails included, as bare name + ".png");
    /// `RailAndRoad` and `Null` list every file whose name has an underscore.
    static std::vector<std::string> getSingleCreatedRoadsOnlyName(TrackTypeAPI trackType);

    // ---- track parts (types 0 to 3)
    static std::optional<std::vector<std::string>> getCompleteListOfTrackPartsDirty(const std::string& trackName,
                                                                                    TrackTypeAPI type);
    /// One record per line; a malformed line (no "(" before ")", or no "#") is skipped with a
    /// log line naming the file and the line.
    static std::optional<std::vector<TrackPartData>> getCompleteListOfTrackParts(const std::string& trackName,
                                                                                 TrackTypeAPI type);

    // ---- extra components (types 0, 2, 3)
    static ExtraComponentOnRaceTrack getExtraComponentValueOnRaceTrack(const std::string& trackName);
    static ExtraComponentOnHQDRoad getExtraComponentValueOnHQDRoad(const std::string& trackName);
    static ExtraComponentOnKartTrack getExtraComponentValueOnKartTrack(const std::string& trackName);
    static void saveExtraComponentOnRaceTrack(const ExtraComponentOnRaceTrack& data, const std::string& trackName);
    static void saveExtraComponentOnRaceTrack(const ExtraComponentOnRaceTrack& data, const std::string& trackName,
                                              bool usePrefixAndName);
    static void saveExtraComponentOnHQDRoad(const ExtraComponentOnHQDRoad& data, const std::string& trackName);
    static void saveExtraComponentOnHQDRoad(const ExtraComponentOnHQDRoad& data, const std::string& trackName,
                                            bool usePrefixAndName);
    static void saveExtraComponentOnKartTrack(const ExtraComponentOnKartTrack& data, const std::string& trackName);
    static void saveExtraComponentOnKartTrack(const ExtraComponentOnKartTrack& data, const std::string& trackName,
                                              bool usePrefixAndName);
    /// Flags onto toggles: when the file exists each key found switches its toggle on and the
    /// others keep their state; when it is missing every toggle is switched off.
    static void setExtraComponentOnTrackRace(engine::Toggle* t_lightOnLamps, engine::Toggle* t_lamps,
                                             engine::Toggle* t_fences, engine::Toggle* t_tires,
                                             const std::string& trackName);
    static void setExtraComponentOnHQDRoad(engine::Toggle* t_lamps, engine::Toggle* t_props,
                                           engine::Toggle* t_trafficLights, const std::string& trackName);
    static void setExtraComponentOnKartTrack(engine::Toggle* t_trees, engine::Toggle* t_props, engine::Toggle* t_rail,
                                             const std::string& trackName);
    /// Flags into booleans: all set off, then each key found switches its flag on. A name with
    /// an underscore is a full name: its bare name is used.
    static void setExtraComponentOnTrackRace(bool& t_lightOnLamps, bool& t_lamps, bool& t_fences, bool& t_tires,
                                             const std::string& trackName);
    static void setExtraComponentOnHQDRoad(bool& t_lamps, bool& t_props, bool& t_trafficLights,
                                           const std::string& trackName);
    static void setExtraComponentOnKartTrack(bool& t_trees, bool& t_props, bool& t_rail, const std::string& trackName);

    // ---- car starting point (types 0 to 3)
    static std::string getCarStartingPointIdx(const std::string& trackName, TrackTypeAPI type);
    static std::string getCarStartingPointIdxUsingPrefixAndName(const std::string& trackName, TrackTypeAPI type);
    static void setCarStartingPoint(const std::string& trackPerfixAndName, int32_t val, TrackTypeAPI type);

    /// Deletes a track's data file and side files; the thumbnail stays.
    static void deleteCompleteTracksFiles(TrackTypeAPI type, const std::string& trackName);
    static TrackTypeAPI getTrackTypeBasedOnPrefixName(const std::string& prefix, bool isWithUnderscoreSign);

    // ---- filling the editor grid from a data file (CreatedRoadsAPITrackImages.cpp)
    /// For each line of `fileName`: the slot `receiverSlotContainerNamePrefix` "(" index ")" gets
    /// the part of every image of `toDragImgList` whose sprite's texture is named like the line's
    /// part (grid mode), or a copy of the first such image (slot mode, `isReceiverImage`). A line
    /// without a slot, damaged, or naming no image is skipped with one log line.
    static void createTrackImagesFromFile(const std::string& fileName,
                                          const std::vector<engine::GameObject*>& toDragImgList,
                                          const std::string& receiverSlotContainerNamePrefix, bool isDropReceiver,
                                          char charIdxSeparator, bool isReceiverImage, TrackTypeAPI type);
    /// The same matched against sprites; sets pictures (and scale and collider) only, in grid mode.
    static void createTrackImagesFromFile(const std::string& fileName,
                                          const std::vector<engine::SpriteRef>& toDragImgList,
                                          const std::string& receiverSlotContainerNamePrefix, bool isDropReceiver,
                                          char charIdxSeparator, bool isReceiverImage, TrackTypeAPI type);

    // ---- helpers
    /// The enum's name ("KartTrack"); a value outside the enum as its number.
    static std::string typeName(TrackTypeAPI type);
    /// Data-file prefix of types 0 to 4; empty for `Null` and values outside the enum.
    static std::string dataFilePrefix(TrackTypeAPI type);
    /// The text between the first and the second underscore (to the end without a second one);
    /// none when the name has no underscore.
    static std::optional<std::string> bareNameOf(const std::string& fullName);
};
