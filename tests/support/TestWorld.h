#pragma once
// The fixture scene tests use: a world with the project's content (templates, resources, scene
// index), an in-memory store and a temporary data folder, driven by exact headless frames and
// read and written by reflection, the way the automation scripts do.
//
//   TestWorld w("rail/crossing.json");   // tests/fixtures/rail/crossing.json
//   w.run(5.5);                          // round(5.5 * 60) frames
//   EXPECT_EQ(w.get<int>("/Crossing", "OvRailBarriersController.barrierState"), 1);
//   w.set("/A", "Type.field", json);  w.call("/A", "Type.method", {1, "/B"});
//
// A file that does not load fails the test with the loader's error.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Reflect.h"
#include "engine/SceneLoader.h"
#include "engine/ValueJson.h"
#include "engine/World.h"

class TestWorld {
public:
    /// The project's content, no scene.
    TestWorld();
    /// The project's content, then the fixture `tests/fixtures/<fixture>` loaded as a scene.
    explicit TestWorld(const std::string& fixture);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // ---- loading: each replaces what is loaded, as a scene load does
    /// A fixture file relative to tests/fixtures/. The file's scene is registered under its
    /// "scene" name (or its file name), so a reload by name rebuilds the same file.
    bool load(const std::string& fixture);
    bool loadFile(const std::filesystem::path& file);
    /// A scene given as JSON text (written to a temporary file and loaded like one).
    bool loadJson(const std::string& json);
    /// A registered scene, at once.
    bool loadScene(const std::string& name);
    /// For tests of bad files: loads `json` expecting a failure; returns the loader's error,
    /// or "" (and fails the test) when it loaded.
    std::string loadError(const std::string& json);
    /// The error of the last load that failed.
    const std::string& lastError() const { return lastError_; }

    // ---- time
    /// round(seconds × 60) headless frames.
    void run(double seconds);
    void frames(int n);

    // ---- access
    engine::World& world() { return *world_; }
    /// "/A/B" from a root (inactive objects too); nullptr when there is none.
    engine::GameObject* find(const std::string& path) const;
    template <class C>
    C* component(const std::string& path) const {
        engine::GameObject* go = find(path);
        return go ? go->getComponent<C>() : nullptr;
    }

    /// `Type.field` of a component (`Type.field.sub` reads a record's field), or an object's
    /// own `active`, `activeInHierarchy`, `name`, `tag`, `position`, `localPosition`,
    /// `rotation`, `eulerAngles`, `localEulerAngles`, `localScale`, `childCount`, `parent`.
    /// Reads as the script `get` does; fails the test when there is no such thing.
    nlohmann::json getJson(const std::string& path, const std::string& field);
    template <class T>
    T get(const std::string& path, const std::string& field) {
        bool ok = false;
        engine::Value v = read(path, field, ok);
        T out{};
        if (!ok) return out;
        if constexpr (std::is_same_v<T, nlohmann::json>) {
            return engine::valueToJson(v);
        } else {
            std::string err;
            if (!engine::Convert<T>::from(v, out, err)) ADD_FAILURE() << path << " " << field << ": " << err;
            return out;
        }
    }
    /// Writes a field (argument forms of the script `set`: paths, {"ref"}, {"resource"}, records
    /// by field names) or moves/turns/scales/activates/renames the object.
    bool set(const std::string& path, const std::string& field, const nlohmann::json& value);
    /// Calls `Type.method` with arguments in the script's forms; the result as the script
    /// `call` prints it (null for none). Fails the test when no overload takes the arguments.
    nlohmann::json call(const std::string& path, const std::string& method,
                        const std::vector<nlohmann::json>& args = {});

    /// Script-form reference context (bare paths name objects).
    engine::JsonRefContext refs();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    static std::filesystem::path fixturePath(const std::string& fixture);

private:
    engine::Value read(const std::string& path, const std::string& field, bool& ok);
    bool loadFileImpl(const std::filesystem::path& file, bool expectFailure);

    std::filesystem::path root_, dataDir_;
    std::unique_ptr<engine::World> world_;
    std::string lastError_;
    int inlineCount_ = 0;
};
