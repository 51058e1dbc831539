// File helpers of the created-track storage: exact bytes written, line splitting, name safety,
// thumbnails through PNG.
#include "editor/CommonStaticData.h"

#include <sys/stat.h>

#include "StorageFixture.h"
#include "engine/Png.h"

using CS = CommonStaticData;

// Each entry gets its own line feed, the empty one included: three entries give three line feeds,
// and the empty entry shows as two in a row.
TEST_F(StorageTest, WritersEndEveryLineWithOneLineFeed) {
    CS::saveStringList({"base(17)#straight", "", "base(3)#curve"}, "RailAndRoad_hills");
    EXPECT_EQ(bytesOf("RailAndRoad_hills"), "base(17)#straight\n\nbase(3)#curve\n");
    // An empty list still makes a file of zero bytes. That keeps an empty track apart from a
    // missing one, which the part reader reports differently.
    CS::saveStringList({}, "RailAndRoad_empty");
    EXPECT_TRUE(CS::_fileExists("RailAndRoad_empty"));
    EXPECT_EQ(bytesOf("RailAndRoad_empty"), "");
    CS::saveStringToFile("kartTrackCarPointIdx_hills", "12");
    EXPECT_EQ(bytesOf("kartTrackCarPointIdx_hills"), "12\n");
    // Overwriting replaces the file whole and leaves no temporary file behind.
    CS::saveStringList({"x"}, "RailAndRoad_hills");
    EXPECT_EQ(bytesOf("RailAndRoad_hills"), "x\n");
    // The whole folder is compared, so a leftover temporary file would show as a fourth name.
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"RailAndRoad_empty", "RailAndRoad_hills", "kartTrackCarPointIdx_hills"}));
}

// Files may come from other systems, so all three line endings must read the same way.
TEST_F(StorageTest, LinesEndAtLineFeedCarriageReturnOrBoth) {
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    // A line ending closes a line; it does not separate two. So "a\nb\n" and "a\nb" both give two
    // lines, "\n" gives one empty line, and an empty file gives none. In "a\n\r\n" the first line
    // feed closes "a" and the pair after it closes one empty line, so the result is two lines, not
    // three.
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\n\r\n", {"a", ""}},
        {"\n", {""}},
        {"", {}},
        {"\xEF\xBB\xBF"
         "base(1)#x\n",
         {"base(1)#x"}}, // a byte-order mark is not part of the text
    };
    for (const auto& c : cases) {
        put("f", c.bytes);
        // PrintToString escapes the control characters, so a failing case shows which line ending
        // it was.
        EXPECT_EQ(CS::getStringList("f"), c.lines) << "bytes: " << ::testing::PrintToString(std::string(c.bytes));
    }
    put("f", " 12\r\n");
    // Despite its name, this reader returns the content untouched, with the leading space and the
    // line ending. Trimming is left to callers, as getCarStartingPointIdx does when it turns "
    // 12\n" into "12".
    EXPECT_EQ(CS::readOneLineFromFile("f"), " 12\r\n");
}

TEST_F(StorageTest, MissingFilesReadAsNothing) {
    EXPECT_FALSE(CS::_fileExists("RailAndRoad_none"));
    EXPECT_TRUE(CS::getStringList("RailAndRoad_none").empty());
    // Looking at the log also empties it, so the same check after readOneLineFromFile proves that
    // this reader logs a line of its own.
    EXPECT_TRUE(loggedContaining("RailAndRoad_none"));
    EXPECT_EQ(CS::readOneLineFromFile("RailAndRoad_none"), "");
    EXPECT_TRUE(loggedContaining("RailAndRoad_none"));
    CS::deleteFile("RailAndRoad_none");
    // Deleting a file that is not there is silent, unlike reading one. Track deletion depends on
    // this, as it may name files a track does not have.
    EXPECT_TRUE(logged().empty());
    // A folder of that name is not a file.
    std::filesystem::create_directory(world.dataFolder / "RailAndRoad_dir");
    EXPECT_FALSE(CS::_fileExists("RailAndRoad_dir"));
}

TEST_F(StorageTest, ListingGivesFullPathsOfFilesOnly) {
    put("RailAndRoad_a", "");
    put("notes", "");
    std::filesystem::create_directory(world.dataFolder / "sub");
    std::string folder = world.dataFolder.string();
    // Sorted before comparing, because the file system gives directory entries in no set order.
    EXPECT_EQ(sorted(CS::getAllDirFiles()), (std::vector<std::string>{folder + "/RailAndRoad_a", folder + "/notes"}));
    // Deleting takes the bare name, not the full path that the listing returns.
    CS::deleteFile("RailAndRoad_a");
    EXPECT_FALSE(exists("RailAndRoad_a"));
}

TEST_F(StorageTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    put("inside", "kept\n");
    // Parent steps, subfolders with either slash, an absolute path and the empty name. The rule
    // goes by the text of the name, so "a..b" is refused too although it would stay inside the
    // folder.
    for (std::string name : {"../escape", "sub/escape", "..", ".", "a..b", "sub\\escape", "/tmp/escape", ""}) {
        SCOPED_TRACE(name);
        CS::saveStringList({"x"}, name);
        CS::saveStringToFile(name, "x");
        EXPECT_FALSE(CS::_fileExists(name));
        EXPECT_TRUE(CS::getStringList(name).empty());
        // Runs after the reads so that a refused name has been through save, exists, read and
        // delete. The log check then clears the lines for the next name.
        CS::deleteFile(name);
        EXPECT_TRUE(loggedContaining("refused the file name"));
    }
    // The bytes form appends ".png" to the name, and the refusal must still apply to it.
    CS::saveTexure("../escape", std::vector<uint8_t>{1, 2, 3});
    EXPECT_TRUE(loggedContaining("refused the file name"));
    CS::deleteFile("../data/inside"); // would name an existing file through the parent
    EXPECT_EQ(bytesOf("inside"), "kept\n");
    EXPECT_TRUE(loggedContaining("refused the file name"));
    std::vector<std::string> rootEntries;
    // root is the parent of the data folder, so a file written through "../" would appear beside
    // "data".
    for (auto& e : std::filesystem::directory_iterator(root)) rootEntries.push_back(e.path().filename());
    EXPECT_EQ(rootEntries, std::vector<std::string>{"data"});
    EXPECT_EQ(folderNames(), std::vector<std::string>{"inside"});
}

// The limit of 250 leaves room for the temporary file used while writing, which is named "." +
// name + ".tmp" and so is 5 bytes longer: 250 + 5 = 255, the longest name common file systems
// take. A name of 251 bytes would fit by itself, but its temporary file would not.
TEST_F(StorageTest, NamesTooLongForTheFolderAreRefusedUpFrontWithTheReason) {
    struct Case {
        std::size_t length;
        bool written;
        const char* why; ///< in the refusal, or nothing when the name works
    };
    const Case cases[] = {
        {250, true, nullptr},
        {251, false, "251 bytes long; names of files written in the data folder take at most 250"},
        {255, false, "255 bytes long; names of files written"},
        {300, false, "300 bytes long"},
    };
    for (const auto& c : cases) {
        // The prefix "RailAndRoad_" is 12 bytes long, so a length of 250 means 238 times "n".
        const std::string name = "RailAndRoad_" + std::string(c.length - 12, 'n');
        SCOPED_TRACE(c.length);
        CS::saveStringList({"base(1)#x"}, name);
        // Taken before the other calls, so the count of one belongs to the save alone.
        auto lines = logged();
        // The form with an error code is needed because asking about a 300-byte name is itself an
        // error on common file systems, and the other form would throw.
        std::error_code ec;
        EXPECT_EQ(std::filesystem::exists(world.dataFolder / name, ec), c.written);
        if (c.why) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("refused the file name"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(CS::getStringList(name), std::vector<std::string>{"base(1)#x"});
        }
    }
    // A name the file system refuses for another reason keeps that reason in the log line.
    std::filesystem::create_directory(world.dataFolder / ".RailAndRoad_blocked.tmp");
    put(".RailAndRoad_blocked.tmp/x", "");
    CS::saveStringList({"x"}, "RailAndRoad_blocked");
    EXPECT_TRUE(loggedContaining("could not write \"" + (world.dataFolder / "RailAndRoad_blocked").string() +
                                 "\": Is a directory"));
}

TEST_F(StorageTest, AFolderInPlaceOfAFileReadsAsNoFile) {
    std::filesystem::create_directory(world.dataFolder / "RailAndRoad_dir");
    EXPECT_TRUE(CS::getStringList("RailAndRoad_dir").empty());
    EXPECT_TRUE(loggedContaining("it is not a plain file"));
    EXPECT_EQ(CS::readOneLineFromFile("RailAndRoad_dir"), "");
    // Null for a different reason than the two reads above: textures are looked up with ".png"
    // added, and there is no "RailAndRoad_dir.png".
    EXPECT_EQ(CS::getTextureFromFile("RailAndRoad_dir"), nullptr);
}

TEST_F(StorageTest, ALinkCountsByWhatItPointsToAndAFifoIsNoFile) {
    put("RailAndRoad_a", "base(1)#x\n");
    // The target is relative, so it is resolved from the folder holding the link. The second link
    // points to nothing and must drop out of the listing.
    std::filesystem::create_symlink("RailAndRoad_a", world.dataFolder / "RailAndRoad_link");
    std::filesystem::create_symlink("RailAndRoad_gone", world.dataFolder / "RailAndRoad_dangling");
    // Opening a FIFO for reading blocks until a writer appears, so a reader that opened first and
    // checked the type afterwards would hang this test.
    ASSERT_EQ(mkfifo((world.dataFolder / "RailAndRoad_fifo").c_str(), 0600), 0);
    const std::string folder = world.dataFolder.string();
    EXPECT_EQ(sorted(CS::getAllDirFiles()),
              (std::vector<std::string>{folder + "/RailAndRoad_a", folder + "/RailAndRoad_link"}));
    EXPECT_EQ(CS::getStringList("RailAndRoad_link"), std::vector<std::string>{"base(1)#x"});
    // A FIFO is neither waited on nor read.
    EXPECT_FALSE(CS::_fileExists("RailAndRoad_fifo"));
    EXPECT_TRUE(CS::getStringList("RailAndRoad_fifo").empty());
    EXPECT_TRUE(loggedContaining("could not find file \"" + folder + "/RailAndRoad_fifo\" (it is not a plain file)"));
    EXPECT_TRUE(CS::getStringList("RailAndRoad_dangling").empty());
    auto lines = logged();
    // A dangling link is reported like a missing file, without the "not a plain file" reason the
    // FIFO gets. The count of one holds because the check before it emptied the log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "[error] CommonStaticData.getStringList: could not find file \"" + folder + "/RailAndRoad_dangling\"");
}

TEST_F(StorageTest, NoWorldMeansNoDataFolder) {
    engine::World* saved = engine::World::current();
    {
        // Creating a world makes it the current one, and the file helpers take their folder from
        // the current world. The inner scope ends its life, after which the fixture's world must
        // be current again.
        engine::World other; // current now, with no data folder
        EXPECT_FALSE(CS::_fileExists("inside"));
        CS::saveStringToFile("inside", "x");
        EXPECT_TRUE(CS::getAllDirFiles().empty());
        EXPECT_TRUE(loggedContaining("no data folder"));
    }
    EXPECT_EQ(engine::World::current(), saved);
    // Nothing may have fallen through to the fixture's folder while the other world was current.
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(StorageTest, TextBetweenTwoCharacters) {
    struct Case {
        char first, second;
        const char* text;
        const char* expected;
        bool logs;
    };
    // The result has second - first - 1 characters, and a character that is not found counts as
    // position 0. "base(17)#x" has them at 4 and 7, giving two characters. "base17)#x" has 0 and
    // 6, giving the five from position 1, "ase17". "base(17#x" has 4 and 0, a negative length, so
    // it logs and returns nothing. Empty text gives 0 - 0 - 1, also negative.
    const Case cases[] = {
        {'(', ')', "base(7)#straight_0", "7", false},
        {'(', ')', "base(17)#x", "17", false},
        {'(', ')', "base()#x", "", false},
        {'#', '(', "#(", "", false},
        {'(', ')', "base17)#x", "ase17", false}, // no "(": counts from position 0
        {'(', ')', "base)(17#x", "", true},      // ")" before "(": no such text
        {'(', ')', "base(17#x", "", true},       // no ")": position 0
        {'(', ')', "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CS::getValueBetweenChar(c.first, c.second, c.text), c.expected);
        // The log is emptied on each pass, so a line from one case cannot count for the next. An
        // empty result alone is no error: "base()#x" gives one silently.
        EXPECT_EQ(!logged().empty(), c.logs);
    }
}

TEST_F(StorageTest, RemoveNonAlphanumericKeepsAsciiLettersAndDigits) {
    EXPECT_EQ(CS::RemoveNonAlphanumeric("My Track_2!"), "MyTrack2");
    // "\xC3\xBC" is one accented letter in two bytes, and both go. Underscores go as well, so a
    // cleaned name comes back whole from bareNameOf, which stops at the second underscore.
    EXPECT_EQ(CS::RemoveNonAlphanumeric("Z\xC3\xBCrich-09 az AZ"), "Zrich09azAZ");
    EXPECT_EQ(CS::RemoveNonAlphanumeric("_ .!"), "");
}

TEST_F(StorageTest, ThumbnailsRoundTripThroughPng) {
    auto tex = std::make_shared<engine::Texture>();
    tex->width = 3;
    tex->height = 2;
    // Six pixels for 3 by 2, with unequal sides so that swapped dimensions show. Each channel
    // follows its own rule and alpha alternates between 255 and 128, so mixed-up channels or a
    // dropped alpha would change the bytes.
    for (int i = 0; i < 6; ++i)
        for (uint8_t c : {uint8_t(i * 40), uint8_t(255 - i), uint8_t(i), uint8_t(i % 2 ? 128 : 255)})
            tex->rgba.push_back(c);
    CS::saveTexure("RailAndRoad_hills", tex);
    ASSERT_TRUE(exists("RailAndRoad_hills.png"));
    std::string raw = bytesOf("RailAndRoad_hills.png");
    // Checks the stored format itself; the round trip below could also pass with a private format.
    EXPECT_TRUE(engine::isPng(std::vector<uint8_t>(raw.begin(), raw.end())));

    auto back = CS::getTextureFromFile("RailAndRoad_hills");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, tex->rgba);

    // The bytes form writes the bytes as given.
    std::vector<uint8_t> png(raw.begin(), raw.end());
    CS::saveTexure("RailAndRoad_copy", png);
    EXPECT_EQ(bytesOf("RailAndRoad_copy.png"), raw);
}

TEST_F(StorageTest, PlainFillTextureIsSavedAsItsColour) {
    auto tex = std::make_shared<engine::Texture>();
    tex->width = 2;
    tex->height = 2;
    // rgba stays empty, so the writer has to produce the pixels from the colour: 2 by 2 gives four
    // times 255, 0, 0, 255.
    tex->color = engine::Color(1, 0, 0, 1);
    CS::saveTexure("fill", tex);
    auto back = CS::getTextureFromFile("fill");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, (std::vector<uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
}

TEST_F(StorageTest, BytesThatAreNotAPngReadAsNoImage) {
    EXPECT_EQ(CS::getTextureFromFile("RailAndRoad_none"), nullptr);
    EXPECT_TRUE(logged().empty()); // a missing thumbnail is normal

    put("RailAndRoad_text.png", "base(1)#x\n");
    EXPECT_EQ(CS::getTextureFromFile("RailAndRoad_text"), nullptr);
    EXPECT_TRUE(loggedContaining("not a PNG"));

    std::string sig = "\x89PNG\r\n\x1a\n"; // a signature and nothing after it
    // The signature is right, so the file gets past the "not a PNG" check and fails in decoding.
    // The two messages let a maintainer tell a foreign file from a broken one.
    put("RailAndRoad_cut.png", sig + "garbage");
    EXPECT_EQ(CS::getTextureFromFile("RailAndRoad_cut"), nullptr);
    EXPECT_TRUE(loggedContaining("\"RailAndRoad_cut.png\" is a damaged PNG image"));

    // Two unusable textures: a null one, and one of 4 by 4 that would need 64 bytes but holds 3.
    // Each must log one line and leave no file, since a half-written thumbnail would read as
    // damaged later.
    CS::saveTexure("RailAndRoad_bad", engine::TextureRef{});
    auto wrongSize = std::make_shared<engine::Texture>();
    wrongSize->width = 4;
    wrongSize->height = 4;
    wrongSize->rgba = {1, 2, 3};
    CS::saveTexure("RailAndRoad_bad", wrongSize);
    EXPECT_FALSE(exists("RailAndRoad_bad.png"));
    EXPECT_EQ(logged().size(), 2u);
}
