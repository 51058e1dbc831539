#pragma once
// A world whose data folder is a fresh temporary directory, with helpers to put and read raw
// files there and to watch the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = ::testing::TempDir() + "railrun-tracks-XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root = templ;
        // The data folder sits one level down so tests can see that nothing escapes it.
        world.dataFolder = root / "data";
        std::filesystem::create_directories(world.dataFolder);
        engine::logbuf::setEcho(false);
        engine::logbuf::drain();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        engine::logbuf::setEcho(true);
    }

    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(world.dataFolder / name, std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(world.dataFolder / name); }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(world.dataFolder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Names in the data folder, sorted.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(world.dataFolder)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    /// Lines logged since the last call.
    std::vector<std::string> logged() { return engine::logbuf::drain(); }
    bool loggedContaining(const std::string& part) {
        auto lines = logged();
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(part) != std::string::npos; });
    }

    std::filesystem::path root;
    engine::World world;
};

inline std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}
