// Data-folder files: refused names, write, read, list, delete, base64.
#include "ServicesKit.h"

using namespace engine;
using namespace servicestest;

namespace {

// Every bad name is tried twice, once by the check alone and once through write, so the refusal
// has to hold where a file would be made.
TEST(DataFiles, NamesThatCouldLeaveTheFolderAreRefused) {
    TempFolder dir;
    const fs::path folder = dir.path / "data";
    std::string err;
    // Two dots anywhere in a name are enough for refusal, so x..y fails although it names no
    // parent folder.
    for (const char* bad : {"../escape.txt", "..", ".", "", "sub/file", "a\\b", "/etc/passwd", "x..y"}) {
        EXPECT_FALSE(datafiles::checkName(bad, err)) << bad;
        EXPECT_FALSE(datafiles::write(folder, bad, "x", err)) << bad;
        EXPECT_FALSE(err.empty());
    }
    // Seen from dir/data, the first bad name would have resolved to this path.
    EXPECT_FALSE(fs::exists(dir.path / "escape.txt"));
    for (const char* good : {"notes.txt", ".hidden", "RailAndRoad_My Track", "thumb(3).png"})
        EXPECT_TRUE(datafiles::checkName(good, err)) << good << ": " << err;
}

TEST(DataFiles, WriteReadListDelete) {
    TempFolder dir;
    std::string err;
    // The explicit length keeps the NUL and the byte after it; the bare literal would stop after
    // eight bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\0\xff", 10);
    ASSERT_TRUE(datafiles::write(dir.path, "b.png", binary, err)) << err;
    ASSERT_TRUE(datafiles::write(dir.path, "a.txt", "first", err)) << err;
    ASSERT_TRUE(datafiles::write(dir.path, "a.txt", "second", err)) << err; // replaced whole
    fs::create_directory(dir.path / "folder");
    // b.png was written first yet comes second: the list is sorted, and the subfolder is left out.
    EXPECT_EQ(datafiles::list(dir.path), (std::vector<std::string>{"a.txt", "b.png"}));
    EXPECT_EQ(datafiles::read(dir.path, "a.txt", err), "second");
    EXPECT_EQ(datafiles::read(dir.path, "b.png", err), binary);
    EXPECT_EQ(datafiles::read(dir.path, "missing", err), std::nullopt);
    // A missing file gives nullopt with err still empty, so absence is not reported as an error.
    EXPECT_TRUE(err.empty());
    bool existed = false;
    EXPECT_TRUE(datafiles::remove(dir.path, "a.txt", existed, err));
    EXPECT_TRUE(existed);
    // Removing an absent file still succeeds; the call itself must set existed back to false.
    EXPECT_TRUE(datafiles::remove(dir.path, "a.txt", existed, err));
    EXPECT_FALSE(existed);
    EXPECT_FALSE(datafiles::remove(dir.path, "folder", existed, err)); // not a file
}

TEST(DataFiles, Base64RoundTripsAndRejectsForeignText) {
    // Lengths 0 to 3 cover the padding cases: f ends in ==, fo in =, foo in none.
    for (std::string bytes :
         {std::string(), std::string("f"), std::string("fo"), std::string("foo"), std::string("\0\xff\x10\x80", 4)}) {
        std::string back;
        ASSERT_TRUE(datafiles::decodeBase64(datafiles::encodeBase64(bytes), back));
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(datafiles::encodeBase64("hello"), "aGVsbG8=");
    std::string out;
    EXPECT_TRUE(datafiles::decodeBase64("aGVs\nbG8", out)); // padding optional, line breaks ignored
    EXPECT_EQ(out, "hello");
    EXPECT_FALSE(datafiles::decodeBase64("aGVs*G8=", out));
    EXPECT_FALSE(datafiles::decodeBase64("aGVsbG8=aA", out)); // data after padding
    // One character carries six bits, too few for a byte.
    EXPECT_FALSE(datafiles::decodeBase64("a", out));
}

} // namespace
