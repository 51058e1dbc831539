// Track storage: file names and formats byte for byte, listings, part reading, extra
// components, car starting points, deleting, and the calls scripts make by name.
#include "editor/CreatedRoadsAPI.h"

#include "StorageFixture.h"
#include "editor/CommonStaticData.h"

using API = CreatedRoadsAPI;
using T = CreatedRoadsAPI::TrackTypeAPI;

// The numbers are part of the contract, because calls by name pass the type as a plain integer. A
// new type inserted in the middle would shift the ones after it.
TEST_F(StorageTest, TypeValuesAndPrefixes) {
    struct Case {
        T type;
        int value;
        const char* data;
        const char* name;
    };
    const Case cases[] = {
        {T::RedAndYellowRaceTrack, 0, "trackData_", "RedAndYellowRaceTrack"},
        {T::SimpleCityRoad, 1, "cityRoadData_", "SimpleCityRoad"},
        {T::HQDRoad, 2, "HQDRoadData_", "HQDRoad"},
        {T::KartTrack, 3, "KartTrackData_", "KartTrack"},
        {T::RailAndRoad, 4, "RailAndRoad_", "RailAndRoad"},
        {T::Null, 5, "", "Null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(int(c.type), c.value);
        EXPECT_EQ(API::dataFilePrefix(c.type), c.data);
        EXPECT_EQ(API::typeName(c.type), c.name);
    }
    // The size is fixed as well, so the enum stays a 32-bit value wherever it is passed.
    static_assert(sizeof(T) == 4);
}

TEST_F(StorageTest, TypeFromPrefix) {
    struct Case {
        const char* prefix;
        bool withUnderscore;
        T expected;
    };
    // The match covers the whole prefix and is case exact, and the flag says which of the two
    // spellings is expected: "RailAndRoad_" counts only with true, "RailAndRoad" only with false.
    // Anything else gives Null, including "kartTrackData_" with its small k.
    const Case cases[] = {
        {"RailAndRoad_", true, T::RailAndRoad},
        {"RailAndRoad_", false, T::Null},
        {"RailAndRoad", false, T::RailAndRoad},
        {"RailAndRoad", true, T::Null},
        {"HQDRoadData_", true, T::HQDRoad},
        {"KartTrackData", false, T::KartTrack},
        {"trackData_", true, T::RedAndYellowRaceTrack},
        {"cityRoadData", false, T::SimpleCityRoad},
        {"kartTrackData_", true, T::Null},
        {"", false, T::Null},
    };
    for (const auto& c : cases)
        EXPECT_EQ(API::getTrackTypeBasedOnPrefixName(c.prefix, c.withUnderscore), c.expected)
            << c.prefix << " " << c.withUnderscore;
}

TEST_F(StorageTest, BareNameIsBetweenFirstAndSecondUnderscore) {
    EXPECT_EQ(API::bareNameOf("RailAndRoad_hills"), "hills");
    // Everything from the second underscore on is lost, so a track called "my_hills" is listed as
    // "my".
    EXPECT_EQ(API::bareNameOf("RailAndRoad_my_hills"), "my");
    EXPECT_EQ(API::bareNameOf("RailAndRoad_hills.png"), "hills.png");
    // An underscore with nothing after it gives an empty name, while no underscore at all gives
    // nullopt. Callers can tell the two apart.
    EXPECT_EQ(API::bareNameOf("RailAndRoad_"), "");
    EXPECT_EQ(API::bareNameOf("hills"), std::nullopt);
}

class ListingTest : public StorageTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because put needs the data folder it prepares.
        StorageTest::SetUp();
        for (const char* f :
             {"RailAndRoad_hills", "RailAndRoad_hills.png", "RailAndRoad_my_hills", "KartTrackData_kart",
              "KartTrackData_kart.png", "trackData_race", "cityRoadData_city", "HQDRoadData_hq",
              "trackExtraPropsKartTrack_kart", "kartTrackCarPointIdx_kart", "prefs.db", "notes"})
            put(f, "");
        // Starts with a track prefix but is a folder, so no listing may show it.
        std::filesystem::create_directory(world.dataFolder / "RailAndRoad_folder");
    }
};

TEST_F(ListingTest, AllTypes) {
    // Only the six track files remain. Thumbnails, extra-component files, starting points and
    // unrelated files are left out, even though some of them contain "KartTrack".
    EXPECT_EQ(sorted(API::getAllCreatedRoads()),
              sorted({"RailAndRoad_hills", "RailAndRoad_my_hills", "KartTrackData_kart", "trackData_race",
                      "cityRoadData_city", "HQDRoadData_hq"}));
    // A bare name with an underscore reads as its first part.
    EXPECT_EQ(sorted(API::getAllCreatedRoadsOnlyName()), sorted({"hills", "my", "kart", "race", "city", "hq"}));
}

TEST_F(ListingTest, OneType) {
    EXPECT_EQ(sorted(API::getSingleCreatedRoads(T::RailAndRoad)),
              sorted({"RailAndRoad_hills", "RailAndRoad_my_hills"}));
    // "KartTrackData_" does not contain "trackData_": the types do not overlap.
    EXPECT_EQ(API::getSingleCreatedRoads(T::RedAndYellowRaceTrack), std::vector<std::string>{"trackData_race"});
    // The prefix of Null is empty, and every name contains the empty text. So all 12 files match,
    // less the two thumbnails, which leaves ten.
    EXPECT_EQ(sorted(API::getSingleCreatedRoads(T::Null)),
              sorted({"RailAndRoad_hills", "RailAndRoad_my_hills", "KartTrackData_kart", "trackData_race",
                      "cityRoadData_city", "HQDRoadData_hq", "trackExtraPropsKartTrack_kart",
                      "kartTrackCarPointIdx_kart", "prefs.db", "notes"}));
    // The bare-name listing of one type keeps thumbnails.
    EXPECT_EQ(sorted(API::getSingleCreatedRoadsOnlyName(T::KartTrack)), sorted({"kart", "kart.png"}));
    // RailAndRoad and Null use no prefix there: every file with an underscore, none without.
    const auto every = sorted({"hills", "hills.png", "my", "kart", "kart.png", "race", "city", "hq", "kart", "kart"});
    // Duplicates stay in. "kart" comes three times, from the track, its extra components and its
    // starting point. Ten of the twelve files have an underscore; "prefs.db" and "notes" have
    // none.
    EXPECT_EQ(sorted(API::getSingleCreatedRoadsOnlyName(T::RailAndRoad)), every);
    EXPECT_EQ(sorted(API::getSingleCreatedRoadsOnlyName(T::Null)), every);
}

TEST_F(ListingTest, OrderIsTheFolderOrder) {
    std::vector<std::string> expected;
    // The expected list is built from the raw folder listing with the same two conditions, because
    // the order of the folder cannot be written down in advance. Nothing is sorted here, so a
    // listing that reorders its entries fails.
    for (const auto& path : CommonStaticData::getAllDirFiles()) {
        std::string name = path.substr(path.find_last_of('/') + 1);
        if (name.find("RailAndRoad_") != std::string::npos && name.find(".png") == std::string::npos)
            expected.push_back(name);
    }
    EXPECT_EQ(API::getSingleCreatedRoads(T::RailAndRoad), expected);
}

TEST(StorageFolderName, PrefixInTheFolderPathDoesNotMatchEveryFile) {
    // Listings test file names: a data folder whose path holds a prefix or ".png" lists the same.
    std::string templ = ::testing::TempDir() + "RailAndRoad_x.png-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. Afterwards
    // templ holds the real path.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    // Uses its own world instead of the fixture's, because the folder path itself has to contain
    // the prefix and ".png".
    engine::World world;
    world.dataFolder = templ;
    std::ofstream(world.dataFolder / "RailAndRoad_hills") << "";
    std::ofstream(world.dataFolder / "notes") << "";
    // If the full path were tested, "notes" would match through the prefix in the folder name, and
    // the ".png" there would drop both files as thumbnails.
    EXPECT_EQ(API::getSingleCreatedRoads(T::RailAndRoad), std::vector<std::string>{"RailAndRoad_hills"});
    EXPECT_EQ(API::getAllCreatedRoadsOnlyName(), std::vector<std::string>{"hills"});
    std::filesystem::remove_all(world.dataFolder);
}

TEST_F(StorageTest, TrackPartsAreReadFromTheLines) {
    // Three shapes in one file: a plain line, one with an extra field and a two-byte line ending,
    // and one with an empty part name.
    put("KartTrackData_hills", "base(17)#straight_0\nbase(3)#curve_90#extra\r\nbase(120)#\n");
    auto dirty = API::getCompleteListOfTrackPartsDirty("hills", T::KartTrack);
    ASSERT_TRUE(dirty);
    // The dirty form returns whole lines, with only the line endings removed.
    EXPECT_EQ(*dirty, (std::vector<std::string>{"base(17)#straight_0", "base(3)#curve_90#extra", "base(120)#"}));

    auto parts = API::getCompleteListOfTrackParts("hills", T::KartTrack);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    const char* names[] = {"straight_0", "curve_90", ""};
    const char* cells[] = {"17", "3", "120"};
    // The cell is the text between the parentheses and the name is the text between the first and
    // second "#". So "base(3)#curve_90#extra" gives cell "3" and name "curve_90". The cell stays
    // text and is not converted to a number.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*parts)[i].trackType, T::KartTrack);
        EXPECT_EQ((*parts)[i].trackName, "hills");
        EXPECT_EQ((*parts)[i].partName, names[i]);
        EXPECT_EQ((*parts)[i].partPositionIdx, cells[i]);
    }

    put("KartTrackData_empty", "");
    auto none = API::getCompleteListOfTrackParts("empty", T::KartTrack);
    ASSERT_TRUE(none); // an empty track is a track with no parts
    EXPECT_TRUE(none->empty());
    // No file gives nullopt, whereas the empty track above gives a list with no entries. Callers
    // must check for a value before using the list.
    EXPECT_EQ(API::getCompleteListOfTrackParts("missing", T::KartTrack), std::nullopt);
    EXPECT_EQ(API::getCompleteListOfTrackPartsDirty("missing", T::KartTrack), std::nullopt);
}

TEST_F(StorageTest, RailAndRoadAndNullHaveNoPartListing) {
    put("RailAndRoad_hills", "base(1)#straight_0\n");
    // The file exists, so nullopt here comes from the type and not from a failed read. T(9) stands
    // for a number outside the enum, which a call by name could pass.
    for (T t : {T::RailAndRoad, T::Null, T(9)}) {
        EXPECT_EQ(API::getCompleteListOfTrackPartsDirty("hills", t), std::nullopt);
        EXPECT_EQ(API::getCompleteListOfTrackParts("hills", t), std::nullopt);
    }
}

TEST_F(StorageTest, MalformedLinesAreSkippedAndReported) {
    put("HQDRoadData_bad", "base(1)#ok\nbase)2(#x\nbase(3)no_hash\nbase4)#x\nbase(5#x\n\nbase(6)#fine\n");
    auto parts = API::getCompleteListOfTrackParts("bad", T::HQDRoad);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].partPositionIdx, "1");
    // The missing "(" must be caught before the text is cut: getValueBetweenChar alone would
    // return "ase4" for "base4)#x" without logging.
    EXPECT_EQ((*parts)[1].partPositionIdx, "6");
    EXPECT_EQ((*parts)[1].partName, "fine");
    auto lines = logged();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("line 2 of \"HQDRoadData_bad\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("base)2(#x"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("line 3"), std::string::npos) << lines[1];
    EXPECT_NE(lines[4].find("line 6"), std::string::npos) << lines[4];
}

TEST_F(StorageTest, ExtraComponentFilesAreWrittenInKeyOrder) {
    // Flags are written as key names, one per line and only for those that are on. The order is
    // that of the sorted keys, so the same flags give the same bytes each time.
    API::saveExtraComponentOnRaceTrack({true, true, true, true}, "hills");
    EXPECT_EQ(bytesOf("trackExtraProps_hills"), "fences\nlamp\nlightOnLamp\ntires\n");
    API::saveExtraComponentOnHQDRoad({true, true, true}, "hills");
    EXPECT_EQ(bytesOf("trackExtraPropsHQDTrack_hills"), "HQDLamps\nHQDProps\nHQDTrafficLights\n");
    API::saveExtraComponentOnKartTrack({true, true, true}, "hills");
    EXPECT_EQ(bytesOf("trackExtraPropsKartTrack_hills"),
              "WantPropsOnKartTrack\nWantRailOnKartTrack\nWantTreesOnKartTrack\n");
    EXPECT_TRUE(loggedContaining("saveExtraComponentOnKartTrack ---->>> : hills"));

    // Fewer flags: the file is rewritten from scratch.
    API::ExtraComponentOnRaceTrack race;
    race.WantTires = true;
    race.WantLamp = true;
    API::saveExtraComponentOnRaceTrack(race, "hills");
    EXPECT_EQ(bytesOf("trackExtraProps_hills"), "lamp\ntires\n");
    auto r = API::getExtraComponentValueOnRaceTrack("hills");
    // Reading back gives the same two flags on, and the ones without a line off.
    EXPECT_TRUE(r.WantLamp && r.WantTires);
    EXPECT_FALSE(r.WantFences || r.WantLightOnLamp);

    // The form with a full name uses its bare name.
    API::ExtraComponentOnHQDRoad hqd;
    hqd.WantPropsOnHQDTrack = true;
    // With true the name is cut to its bare part, so the result lands in the same file as a save
    // under "hills". With false the name is used as given, and the prefix ends up inside the new
    // file name.
    API::saveExtraComponentOnHQDRoad(hqd, "HQDRoadData_hills", true);
    EXPECT_EQ(bytesOf("trackExtraPropsHQDTrack_hills"), "HQDProps\n");
    API::saveExtraComponentOnHQDRoad(hqd, "HQDRoadData_hills", false);
    EXPECT_EQ(bytesOf("trackExtraPropsHQDTrack_HQDRoadData_hills"), "HQDProps\n");
}

TEST_F(StorageTest, AllFlagsOffLeavesNoExtraComponentFile) {
    API::saveExtraComponentOnKartTrack({true, false, true}, "hills");
    ASSERT_TRUE(exists("trackExtraPropsKartTrack_hills"));
    // Saving with everything off deletes the file, so an old set of flags cannot outlive the
    // change.
    API::saveExtraComponentOnKartTrack({}, "hills");
    EXPECT_FALSE(exists("trackExtraPropsKartTrack_hills"));
    // A missing file reads as all flags off, which is what makes deleting it equal to saving an
    // empty set.
    auto k = API::getExtraComponentValueOnKartTrack("hills");
    EXPECT_FALSE(k.WantPropsOnKartTrack || k.WantRailOnKartTrack || k.WantTreesOnKartTrack);
    // A track that had no file must not get an empty one.
    API::saveExtraComponentOnKartTrack({}, "never");
    EXPECT_FALSE(exists("trackExtraPropsKartTrack_never"));
}

TEST_F(StorageTest, OnlyWholeCaseExactKeysSetFlags) {
    // Each of the first four lines misses its key by one detail: a capital letter, a trailing
    // space, an extra digit, a leading space. Keys are neither trimmed nor matched by their
    // beginning.
    put("trackExtraProps_hills", "Fences\nlamp \nfences2\n tires\nlightOnLamp\n");
    auto r = API::getExtraComponentValueOnRaceTrack("hills");
    EXPECT_TRUE(r.WantLightOnLamp);
    EXPECT_FALSE(r.WantFences || r.WantLamp || r.WantTires);
    // The carriage return belongs to the line ending, so that key still counts. A key of another
    // track type is ignored.
    put("trackExtraPropsKartTrack_hills", "wantRailOnKartTrack\nWantTreesOnKartTrack\r\nHQDProps\n");
    auto k = API::getExtraComponentValueOnKartTrack("hills");
    EXPECT_TRUE(k.WantTreesOnKartTrack);
    EXPECT_FALSE(k.WantRailOnKartTrack || k.WantPropsOnKartTrack);
}

TEST_F(StorageTest, FlagsIntoBooleansStartOffAndTakeTheBareName) {
    put("trackExtraProps_hills", "lamp\ntires\n");
    // Starting values are the opposite of what the file says, so the test sees flags being cleared
    // as well as set.
    bool light = true, lamp = false, fences = true, tires = false;
    // Four bool references in a row: the compiler cannot notice two of them swapped, so callers
    // must keep the order light, lamp, fences, tires.
    API::setExtraComponentOnTrackRace(light, lamp, fences, tires, "trackData_hills");
    EXPECT_FALSE(light);
    EXPECT_TRUE(lamp);
    EXPECT_FALSE(fences);
    EXPECT_TRUE(tires);

    put("trackExtraPropsHQDTrack_hills", "HQDTrafficLights\n");
    bool lamps = true, props = true, traffic = false;
    // The bare name works here just as the full name does above.
    API::setExtraComponentOnHQDRoad(lamps, props, traffic, "hills");
    EXPECT_FALSE(lamps || props);
    EXPECT_TRUE(traffic);

    bool trees = true, kprops = true, rail = true;
    // With no file the flags are still cleared, so a caller does not keep those of the track shown
    // before.
    API::setExtraComponentOnKartTrack(trees, kprops, rail, "KartTrackData_missing");
    EXPECT_FALSE(trees || kprops || rail);
}

TEST_F(StorageTest, CarStartingPoint) {
    // The setter takes the full name and cuts it to the bare part, while the getter below takes
    // the bare name. Negative numbers are stored as they are.
    API::setCarStartingPoint("KartTrackData_hills", -1, T::KartTrack);
    EXPECT_EQ(bytesOf("kartTrackCarPointIdx_hills"), "-1\n");
    EXPECT_TRUE(loggedContaining("*************setCarStartingPoint : KartTrackData_hills type : KartTrack"));
    EXPECT_EQ(API::getCarStartingPointIdx("hills", T::KartTrack), "-1");

    struct Case {
        T type;
        const char* file;
    };
    // Each type with starting points has a file prefix of its own, so tracks of different types
    // may share a name without sharing a starting point.
    const Case files[] = {{T::RedAndYellowRaceTrack, "redYellowCarPointIdx_hills"},
                          {T::SimpleCityRoad, "cityRoadCarPointIdx_hills"},
                          {T::HQDRoad, "HQDRoadCarPointIdx_hills"},
                          {T::KartTrack, "kartTrackCarPointIdx_hills"}};
    for (const auto& c : files) {
        // The getter trims the space and the line feed; the reader beneath it returns both.
        put(c.file, " 12\n");
        EXPECT_EQ(API::getCarStartingPointIdx("hills", c.type), "12") << c.file;
    }
    API::setCarStartingPoint("HQDRoadData_hills", 7, T::HQDRoad);
    EXPECT_EQ(bytesOf("HQDRoadCarPointIdx_hills"), "7\n");

    // No file, or a type without starting points: "0", and nothing written.
    EXPECT_EQ(API::getCarStartingPointIdx("other", T::KartTrack), "0");
    put("RailAndRoad_hills", "");
    EXPECT_EQ(API::getCarStartingPointIdx("hills", T::RailAndRoad), "0");
    // Snapshot of the folder, so that a file under any name, expected or not, would show after the
    // two calls.
    auto before = folderNames();
    API::setCarStartingPoint("RailAndRoad_hills", 3, T::RailAndRoad);
    API::setCarStartingPoint("x_hills", 3, T::Null);
    EXPECT_EQ(folderNames(), before);

    // Empties the log, so the message looked for next can only come from the call below.
    logged();
    // The file for this type still holds " 12" from the loop above, which is where the 12 comes
    // from.
    EXPECT_EQ(API::getCarStartingPointIdxUsingPrefixAndName("trackData_hills", T::RedAndYellowRaceTrack), "12");
    EXPECT_TRUE(loggedContaining("----------------------------------->> : trackData_hills : hills : "
                                 "RedAndYellowRaceTrack namePrefixCarStartingPointRaceTrak : redYellowCarPointIdx_ "
                                 "tmpRet : 12"));
}

TEST_F(StorageTest, DeletingATrackKeepsItsThumbnail) {
    for (const char* f :
         {"RailAndRoad_hills", "RailAndRoad_hills.png", "KartTrackData_hills", "KartTrackData_hills.png",
          "trackExtraPropsKartTrack_hills", "kartTrackCarPointIdx_hills", "cityRoadData_hills",
          "NoExtraComponentInThisTrack_hills", "cityRoadCarPointIdx_hills", "trackData_hills"})
        put(f, "x\n");
    // RailAndRoad has one file to delete here; its thumbnail has to stay.
    API::deleteCompleteTracksFiles(T::RailAndRoad, "hills");
    EXPECT_TRUE(loggedContaining("deleteCompleteTracksFiles --> : RailAndRoad : hills"));
    // Three files go with a kart track: the track, its extra components and its starting point.
    // The city road call below also removes three, one of them under the
    // "NoExtraComponentInThisTrack_" prefix.
    API::deleteCompleteTracksFiles(T::KartTrack, "hills");
    API::deleteCompleteTracksFiles(T::SimpleCityRoad, "hills");
    // The prefix of Null is empty, so this call must not be taken as a request for every type. The
    // surviving "trackData_hills" shows that it removes nothing.
    API::deleteCompleteTracksFiles(T::Null, "hills");
    API::deleteCompleteTracksFiles(T::HQDRoad, "missing"); // nothing there: nothing happens
    EXPECT_EQ(folderNames(), sorted({"KartTrackData_hills.png", "RailAndRoad_hills.png", "trackData_hills"}));
}

TEST_F(StorageTest, TrackNamesCannotLeaveTheDataFolder) {
    // The bare name of this track is "../../x", so the path steps survive the cutting and reach
    // the file name. The file layer has to refuse it, because the track layer passes it on.
    API::setCarStartingPoint("KartTrackData_../../x", 1, T::KartTrack);
    API::saveExtraComponentOnKartTrack({true, true, true}, "../x");
    // This path would lead back into the data folder itself, and it is still refused by its form.
    API::deleteCompleteTracksFiles(T::RailAndRoad, "../data/victim");
    EXPECT_EQ(API::getCompleteListOfTrackParts("../x", T::KartTrack), std::nullopt);
    EXPECT_TRUE(loggedContaining("refused the file name"));
    std::vector<std::string> rootEntries;
    for (auto& e : std::filesystem::directory_iterator(root)) rootEntries.push_back(e.path().filename());
    EXPECT_EQ(rootEntries, std::vector<std::string>{"data"});
}

// ---- calls by name, as scripts and widget bindings make them

namespace {
engine::Value callStatic(const char* type, const char* method, std::vector<engine::Value> args) {
    const engine::TypeInfo* t = engine::types::find(type);
    EXPECT_NE(t, nullptr) << type;
    engine::Value result;
    std::string err;
    // Expectations are used instead of assertions because an ASSERT cannot leave a function that
    // returns a value. The check of t in the condition keeps a missing type from being
    // dereferenced; the result is then a null value.
    EXPECT_TRUE(t && engine::callStatic(*t, method, args, result, err)) << method << ": " << err;
    return result;
}
} // namespace

TEST_F(StorageTest, OperationsAreCallableByName) {
    callStatic("CommonStaticData", "saveStringList",
               {engine::Value::Array{engine::Value("base(4)#straight_0")}, engine::Value("KartTrackData_hills")});
    EXPECT_EQ(bytesOf("KartTrackData_hills"), "base(4)#straight_0\n");

    // The enum crosses as a plain integer, which is why its numbers must not change.
    engine::Value parts = callStatic("CreatedRoadsAPI", "getCompleteListOfTrackParts", {"hills", int(T::KartTrack)});
    ASSERT_TRUE(parts.is<engine::Value::Array>());
    ASSERT_EQ(parts.as<engine::Value::Array>().size(), 1u);
    const engine::Value& p = parts.as<engine::Value::Array>()[0];
    // The record's fields carry the names of the struct's members, and the type comes back as a
    // number, 3 for KartTrack.
    EXPECT_EQ(p.field("partPositionIdx")->as<std::string>(), "4");
    EXPECT_EQ(p.field("trackType")->as<int64_t>(), 3);
    // nullopt reaches the script as a null value and not as an empty array, so the difference
    // between no listing and no parts is kept.
    EXPECT_TRUE(callStatic("CreatedRoadsAPI", "getCompleteListOfTrackParts", {"hills", int(T::RailAndRoad)}).isNull());

    // Only one of the three flags is given. The others keep their off state, so the file holds a
    // single key.
    engine::Value::Record flags{{"WantRailOnKartTrack", true}};
    callStatic("CreatedRoadsAPI", "saveExtraComponentOnKartTrack", {flags, "KartTrackData_hills", true});
    EXPECT_EQ(bytesOf("trackExtraPropsKartTrack_hills"), "WantRailOnKartTrack\n");

    EXPECT_EQ(callStatic("CreatedRoadsAPI", "getTrackTypeBasedOnPrefixName", {"RailAndRoad_", true}).as<int64_t>(), 4);
    // Single characters are passed as strings of length one and converted on the way in.
    EXPECT_EQ(callStatic("CommonStaticData", "getValueBetweenChar", {"(", ")", "base(7)#x"}).as<std::string>(), "7");

    const engine::TypeInfo* api = engine::types::find("CreatedRoadsAPI");
    ASSERT_TRUE(api);
    ASSERT_TRUE(api->staticField("namePrefixCarStartingPointRaceTrak"));
    // Static fields belong to no object, so the getter is called with a null pointer.
    EXPECT_EQ(api->staticField("namePrefixCarStartingPointRaceTrak")->get(nullptr).as<std::string>(),
              "redYellowCarPointIdx_");
    EXPECT_EQ(api->staticField("namePrefixHQDRoadNoUnderscore")->get(nullptr).as<std::string>(), "HQDRoadData");
}
