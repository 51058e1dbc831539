/*
 * Drives a World for tests from a temporary folder of its own and reaches its objects by path and
 * reflected names. Files, inline text and expected failures all load through loadFileImpl, which
 * registers the scene before loading it; loadScene starts from a name already registered. read,
 * set and call share one route: find the object, split the dotted name, get the component, then go
 * through Value. A failed lookup is reported as a test failure with a neutral return value, so the
 * test carries on after it.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <fstream>

#include <unistd.h>

#include "engine/Resources.h"

using nlohmann::json;
using namespace engine;
namespace fs = std::filesystem;

namespace {

// The process id keeps parallel test runs apart and the counter keeps worlds within one process
// apart: process 812 gets railrun-test-812-0, then railrun-test-812-1. Process ids get reused, so
// a leftover folder of that name is removed first.
fs::path freshTempRoot() {
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("railrun-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p / "data", ec);
    fs::create_directories(p / "scenes", ec);
    return p;
}

// Cuts at the first two dots: "T.rec.x" gives T, rec and x. Without a dot it returns false and
// writes nothing, which read and set take to mean a property of the object itself. sub is written
// only when there is a second dot, so callers pass it in empty.
bool splitField(const std::string& field, std::string& type, std::string& name, std::string& sub) {
    auto dot = field.find('.');
    if (dot == std::string::npos) return false;
    type = field.substr(0, dot);
    name = field.substr(dot + 1);
    if (auto d2 = name.find('.'); d2 != std::string::npos) {
        sub = name.substr(d2 + 1);
        name = name.substr(0, d2);
    }
    return true;
}

} // namespace

// root_ is declared before dataDir_ in the class, so it is ready when dataDir_ is built from it;
// swapping the declarations would break this.
TestWorld::TestWorld() : root_(freshTempRoot()), dataDir_(root_ / "data"), world_(std::make_unique<World>()) {
    world_->dataFolder = dataDir_;
    loadProjectContent(*world_, fs::path(RAILRUN_SOURCE_DIR) / "content");
}

TestWorld::TestWorld(const std::string& fixture) : TestWorld() { load(fixture); }

TestWorld::~TestWorld() {
    // Members are destroyed only after this body, so without the reset the world would outlive its
    // data folder.
    world_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path TestWorld::fixturePath(const std::string& fixture) {
    return fs::path(RAILRUN_TEST_DIR) / "fixtures" / fixture;
}

bool TestWorld::load(const std::string& fixture) { return loadFile(fixturePath(fixture)); }

bool TestWorld::loadFile(const fs::path& file) { return loadFileImpl(file, false); }

bool TestWorld::loadFileImpl(const fs::path& file, bool expectFailure) {
    std::string err;
    std::string name = file.stem().string();
    if (auto n = sceneNameOfFile(file, err); n && !n->empty()) name = *n;
    // Drops any text left by the name lookup, so that lastError_ holds just the loader's message.
    err.clear();
    world_->scenes().add(name, file);
    const SceneEntry* entry = world_->scenes().byName(name);
    if (!world_->loadSceneNow(*entry, err)) {
        lastError_ = err;
        // expectFailure silences only the test failure; lastError_ is set either way, and
        // loadError returns it.
        if (!expectFailure) ADD_FAILURE() << "scene did not load: " << err;
        return false;
    }
    lastError_.clear();
    return true;
}

bool TestWorld::loadJson(const std::string& text) {
    fs::path file = root_ / "scenes" / ("inline-" + std::to_string(++inlineCount_) + ".json");
    // The temporary stream is closed at the end of this statement, so the text is written out
    // before the file is loaded. The number in the name rises with each call and is shared with
    // loadError, so an earlier inline scene keeps its own file.
    std::ofstream(file) << text;
    return loadFile(file);
}

std::string TestWorld::loadError(const std::string& text) {
    fs::path file = root_ / "scenes" / ("inline-" + std::to_string(++inlineCount_) + ".json");
    std::ofstream(file) << text;
    if (loadFileImpl(file, true)) {
        ADD_FAILURE() << "expected the scene to fail to load, but it loaded";
        return {};
    }
    return lastError_;
}

bool TestWorld::loadScene(const std::string& name) {
    const SceneEntry* entry = world_->scenes().byName(name);
    if (!entry) {
        ADD_FAILURE() << "no scene named " << name;
        return false;
    }
    std::string err;
    if (!world_->loadSceneNow(*entry, err)) {
        lastError_ = err;
        ADD_FAILURE() << "scene " << name << " did not load: " << err;
        return false;
    }
    return true;
}

// Rounds instead of truncating: 0.51 seconds is 30.6 frames and runs 31. This also absorbs
// products that land just below a whole number.
void TestWorld::run(double seconds) { world_->runFrames(int(std::lround(seconds * 60.0))); }
void TestWorld::frames(int n) { world_->runFrames(n); }

GameObject* TestWorld::find(const std::string& path) const { return world_->findPath(path); }

JsonRefContext TestWorld::refs() {
    JsonRefContext ctx;
    // The lambdas hold the bare World pointer, so a context must not be used after this TestWorld
    // is gone.
    World* w = world_.get();
    ctx.resolveObject = [w](const std::string& p) { return w->findPath(p); };
    ctx.resolveResource = [w](const std::string& n, ResourceKind k) {
        // The kind asked for is tried first, then the name alone, so a resource of another kind
        // can still be found.
        auto r = w->resources().find(n, k);
        return r ? r : w->resources().find(n);
    };
    ctx.barePaths = true;
    return ctx;
}

Value TestWorld::read(const std::string& path, const std::string& field, bool& ok) {
    ok = false;
    GameObject* go = find(path);
    if (!go) {
        ADD_FAILURE() << "no object at " << path;
        return {};
    }
    std::string type, name, sub;
    if (!splitField(field, type, name, sub)) {
        ok = true;
        if (field == "active") return Value(go->activeSelf());
        if (field == "activeInHierarchy") return Value(go->activeInHierarchy());
        if (field == "name") return Value(go->name);
        if (field == "tag") return Value(go->tag);
        if (field == "position") return Value(go->position());
        if (field == "localPosition") return Value(go->localPosition());
        if (field == "eulerAngles") return Value(go->eulerAngles());
        if (field == "localEulerAngles") return Value(go->localEulerAngles());
        if (field == "localScale") return Value(go->localScale());
        if (field == "childCount") return Value(int64_t(go->childCount()));
        if (field == "parent") return Value(Value::ObjectRef(go->parent()));
        if (field == "rotation") {
            Quat q = go->rotation();
            // q and -q are the same rotation. Flipping to w >= 0 gives tests one form to compare:
            // (0, 0, 0, -1) reads as the identity with w 1.
            if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
            return Value(q);
        }
        ok = false;
        ADD_FAILURE() << path << ": no object property '" << field << "'";
        return {};
    }
    Component* c = go->getComponent(type);
    if (!c) {
        ADD_FAILURE() << "no " << type << " on " << path;
        return {};
    }
    const FieldInfo* f = c->typeInfo().field(name);
    if (!f) {
        ADD_FAILURE() << type << " has no field '" << name << "'";
        return {};
    }
    Value v = f->get(c);
    if (!sub.empty()) {
        const Value* s = v.field(sub);
        if (!s) {
            ADD_FAILURE() << type << "." << name << " has no field '" << sub << "'";
            return {};
        }
        Value inner = *s;  // s points into v: copy before assigning over it
        v = std::move(inner);
    }
    ok = true;
    return v;
}

json TestWorld::getJson(const std::string& path, const std::string& field) { return get<json>(path, field); }

bool TestWorld::set(const std::string& path, const std::string& field, const json& value) {
    GameObject* go = find(path);
    if (!go) {
        ADD_FAILURE() << "no object at " << path;
        return false;
    }
    JsonRefContext ctx = refs();
    std::string err;
    std::string type, name, sub;
    if (!splitField(field, type, name, sub)) {
        auto asType = [&](TypeKind k, Value& v) {
            if (valueFromJson(value, TypeDesc(k), ctx, v, err)) return true;
            ADD_FAILURE() << path << " " << field << ": " << err;
            return false;
        };
        Value v;
        // A value that fails to convert makes its own condition false, and no later name matches,
        // so control reaches the null check at the end. An unknown name, or a property that can
        // only be read such as childCount, gets there too, with v never filled.
        if (field == "position" && asType(TypeKind::Vec3, v)) go->setPosition(v.as<Vec3>());
        else if (field == "localPosition" && asType(TypeKind::Vec3, v)) go->setLocalPosition(v.as<Vec3>());
        else if (field == "eulerAngles" && asType(TypeKind::Vec3, v)) go->setEulerAngles(v.as<Vec3>());
        else if (field == "localEulerAngles" && asType(TypeKind::Vec3, v)) go->setLocalEulerAngles(v.as<Vec3>());
        else if (field == "localScale" && asType(TypeKind::Vec3, v)) go->setLocalScale(v.as<Vec3>());
        else if (field == "rotation" && asType(TypeKind::Quat, v)) go->setRotation(v.as<Quat>());
        else if (field == "active" && asType(TypeKind::Bool, v)) go->setActive(v.as<bool>());
        else if (field == "name" && asType(TypeKind::String, v)) go->name = v.as<std::string>();
        else if (field == "tag" && asType(TypeKind::String, v)) go->tag = v.as<std::string>();
        else if (v.isNull()) {
            // err has text only when asType has already reported the failure, so a problem is not
            // reported twice.
            if (err.empty()) ADD_FAILURE() << path << ": cannot set '" << field << "'";
            return false;
        }
        return true;
    }
    Component* c = go->getComponent(type);
    if (!c) {
        ADD_FAILURE() << "no " << type << " on " << path;
        return false;
    }
    const FieldInfo* f = c->typeInfo().field(name);
    if (!f || f->readOnly()) {
        ADD_FAILURE() << type << (f ? "." + name + " is read-only" : " has no field '" + name + "'");
        return false;
    }
    Value v;
    if (!sub.empty()) {
        // One field of a record: read the record, change the field, write it back.
        if (f->type.kind != TypeKind::Record || !f->type.record || !f->type.record->field(sub)) {
            ADD_FAILURE() << type << "." << name << " has no field '" << sub << "'";
            return false;
        }
        // Going through JSON keeps the record's other fields: with {a: 1, b: 2}, setting b to 5
        // writes back {a: 1, b: 5}.
        json whole = valueToJson(f->get(c));
        whole[sub] = value;
        if (!valueFromJson(whole, f->type, ctx, v, err)) {
            ADD_FAILURE() << path << " " << field << ": " << err;
            return false;
        }
    } else if (!valueFromJson(value, f->type, ctx, v, err)) {
        ADD_FAILURE() << path << " " << field << ": " << err;
        return false;
    }
    if (!f->set(c, v, err)) {
        ADD_FAILURE() << path << " " << field << ": " << err;
        return false;
    }
    return true;
}

json TestWorld::call(const std::string& path, const std::string& method, const std::vector<json>& args) {
    GameObject* go = find(path);
    if (!go) {
        ADD_FAILURE() << "no object at " << path;
        return nullptr;
    }
    std::string type, name, sub;
    if (!splitField(method, type, name, sub) || !sub.empty()) {
        ADD_FAILURE() << "call takes Type.method, got " << method;
        return nullptr;
    }
    Component* c = go->getComponent(type);
    if (!c) {
        ADD_FAILURE() << "no " << type << " on " << path;
        return nullptr;
    }
    JsonRefContext ctx = refs();
    std::string reasons;
    // Overloads of the same name: the first whose parameters take these JSON arguments.
    for (const MethodInfo* m : c->typeInfo().methodsNamed(name)) {
        // Overloads with another number of parameters are passed over without a reason, so an
        // empty reasons at the end means that none had the right count.
        if (m->params.size() != args.size()) continue;
        std::vector<Value> values(args.size());
        std::string err;
        bool fits = true;
        for (std::size_t i = 0; fits && i < args.size(); ++i)
            if (!valueFromJson(args[i], m->params[i], ctx, values[i], err)) {
                fits = false;
                reasons += " argument " + std::to_string(i + 1) + ": " + err + ";";
            }
        if (!fits) continue;
        Value result;
        // Static methods get no instance. A call that reports an error does not end the search:
        // its text is kept and the next overload is tried.
        if (m->call(m->isStatic ? nullptr : c, values, result, err)) return valueToJson(result);
        reasons += " " + err + ";";
    }
    ADD_FAILURE() << path << " " << method << " with " << json(args).dump() << ": not called"
                  << (reasons.empty() ? " (no overload takes " + std::to_string(args.size()) + " argument(s))"
                                      : reasons);
    return nullptr;
}
