/*
 * Turns scene JSON and template entries into world objects in two passes. buildDocument checks the
 * top level, adds the document's resources and templates to a copy of the scene resource layer,
 * then runs a Builder between beginBuild and endBuild. The Builder first creates objects and
 * components and queues a FieldJob per field; setFields then converts the values, so a reference
 * may name an object created later in the same build. When the Builder fails, its `top` objects go
 * to abortBuild. Instantiating a template takes the same route, starting from a stored entry
 * instead of a document.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoaderDetail.h"
#include "engine/SceneLoaderFiles.h"
#include "engine/ValueJson.h"

// The file builder: a scene or template file becomes objects, fields and references, whole or
// not at all.
namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

/// What a template resource is built from: one object entry and where it was written.
struct TemplateData {
    // Stays unconverted JSON: each copy reads it afresh, and queued field jobs point into it, so
    // it must not change once the template exists.
    json entry;
    std::string file;     ///< the file it came from, for messages
    std::string jsonPath; ///< the entry's JSON path in that file; empty for a whole-file template
};

namespace {

/// The first object matching a relative path of names below `from`, in hierarchy order.
GameObject* matchBelow(const GameObject* from, const std::vector<std::string>& segs, std::size_t i) {
    // `segs` must hold at least one name, since segs[i] is read without a check; resolvePath sees
    // to that.
    for (GameObject* c : from->children()) {
        if (c->name != segs[i]) continue;
        if (i + 1 == segs.size()) return c;
        // A dead end moves on to the next child of the same name. For "a/b" with two children
        // called "a", of which the second alone has a "b", the first gives null and the second
        // gives the hit.
        if (GameObject* hit = matchBelow(c, segs, i + 1)) return hit;
    }
    return nullptr;
}

// Paths that start with "~" are relative to `scope`, the root object of the top-level entry or
// template copy the reference was written in. Other paths go to the world's own lookup. A null
// result means nothing matched.
GameObject* resolvePath(World& world, GameObject* scope, const std::string& path) {
    if (path == "~") return scope;
    if (path.rfind("~/", 0) == 0) {
        if (!scope) return nullptr;
        std::vector<std::string> segs;
        std::size_t start = 2;
        // With `<=`, a path ending in a slash still yields a last, empty segment: "~/a/b" splits
        // into "a" and "b", but "~/a/" into "a" and "", which looks for a child with an empty
        // name. "~/" alone gives one empty segment, so the list is not empty.
        while (start <= path.size()) {
            auto slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            segs.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        return matchBelow(scope, segs, 0);
    }
    return world.findPath(path);
}

/// Resolves a resource name; another kind under the name is returned too, so the caller can
/// say the kind is wrong rather than that nothing is there.
std::shared_ptr<Resource> resolveResource(World& world, const std::string& name, ResourceKind kind) {
    if (auto r = world.resources().find(name, kind)) return r;
    return world.resources().find(name);
}

// The resolvers capture the world by reference and `scope` as a raw pointer, so the context must
// not outlive either. setFields makes one for each job because the scope differs from job to job.
JsonRefContext refContext(World& world, GameObject* scope) {
    JsonRefContext ctx;
    ctx.resolveObject = [&world, scope](const std::string& p) { return resolvePath(world, scope, p); };
    ctx.resolveResource = [&world](const std::string& n, ResourceKind k) { return resolveResource(world, n, k); };
    return ctx;
}

// A context without resolvers, for values such as vectors, colors and quaternions that hold no
// object or resource references. One shared constant serves every such conversion.
const JsonRefContext& plainContext() {
    static const JsonRefContext ctx;
    return ctx;
}

// `out` is written only on success, so a caller's default survives a failed read.
bool readVec3(const json& j, Vec3& out, std::string& err) {
    Value v;
    if (!valueFromJson(j, TypeDesc(TypeKind::Vec3), plainContext(), v, err)) return false;
    out = v.as<Vec3>();
    return true;
}

} // namespace

namespace sceneload {

// ---------------------------------------------------------------- small helpers

/// Keys starting with "//" are comments and ignored everywhere ("_" starts real field names).
bool isComment(const std::string& k) { return k.rfind("//", 0) == 0; }

// Joins two JSON paths, where `sub` may start with its own separator. "objects[0].position" and
// "[2]" give "objects[0].position[2]"; an empty base and ".x" give "x", as a path does not start
// with a dot.
std::string joinPath(const std::string& base, const std::string& sub) {
    if (sub.empty()) return base;
    if (base.empty()) return sub[0] == '.' ? sub.substr(1) : sub;
    if (sub[0] == '[' || sub[0] == '.') return base + sub;
    return base + "." + sub;
}

// An empty `path` stands for the document as a whole and is left out, so the message has no stray
// ": " in the middle.
std::string located(const std::string& file, const std::string& path, const std::string& reason) {
    return path.empty() ? file + ": " + reason : file + ": " + path + ": " + reason;
}

// Reads the file in binary mode so that the byte count matches file_size, with no line-end
// translation. The buffer is sized before the read and then cut to what arrived; bytes appended to
// the file after the size was taken are not read. `out` is untouched when false is returned.
bool readText(const fs::path& file, std::string& out) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec); // fails for a folder
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) return false;
    out.resize(std::size_t(size));
    in.read(out.data(), std::streamsize(size));
    out.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0))); // shrunk while read
    return true;
}

/// Parses JSON text (comments allowed); on failure the JSON path and the reason, with line and
/// column ("objects[0].position[0]: invalid JSON: number overflow ... at line 3, column 17").
bool parseJson(const std::string& text, json& out, std::string& err) {
    std::string reason, where;
    if (parseJsonText(text, out, reason, &where)) return true;
    err = (where.empty() ? "" : where + ": ") + "invalid JSON: " + reason;
    return false;
}

/// Where generated assets are: the project's assets/ and the build's generated folder.
std::vector<fs::path> assetFolders(const fs::path& contentDir) {
    // The project's assets folder is a sibling of the content folder: /game/content gives
    // /game/assets. It comes first, so it wins over the generated folder when both hold a file of
    // the same name.
    std::vector<fs::path> out{contentDir.parent_path() / "assets"};
#ifdef RAILRUN_ASSETS_DIR
    std::error_code ec;
    fs::path built(RAILRUN_ASSETS_DIR);
    // The error_code overload returns false instead of throwing when a folder is missing. The two
    // then count as different and the built folder is listed as well; a folder that does not exist
    // finds nothing in the search later.
    if (!fs::equivalent(built, out.front(), ec)) out.push_back(built);
#endif
    return out;
}

// ---------------------------------------------------------------- resources

const std::vector<std::string> kEntryKeys = {"name",       "tag",   "active",     "position", "rotation",
                                             "quaternion", "scale", "components", "children", "template"};

/// Builds one entry of a "resources" section. `dirs` are searched in order for "file" entries.
std::shared_ptr<Resource> makeResource(const std::string& name, const json& desc, const std::vector<fs::path>& dirs,
                                       std::string& where, std::string& err) {
    // Sets both outputs and returns null in one step. `where` is relative to this resource, and
    // buildDocument joins it to "resources" and the resource name; an empty key blames the entry
    // as a whole.
    auto failAt = [&](const std::string& key, const std::string& reason) -> std::shared_ptr<Resource> {
        where = key;
        err = reason;
        return nullptr;
    };
    if (!desc.is_object()) return failAt("", "expected an object describing the resource, got " + describeJson(desc));
    static const std::vector<std::string> keys = {"type", "width", "height", "color", "duration", "file"};
    for (auto& [k, v] : desc.items())
        if (!isComment(k) && std::find(keys.begin(), keys.end(), k) == keys.end())
            return failAt(jsonPathKey("", k), "unknown key '" + k +
                                                  "' of a resource (it takes type, width, height, "
                                                  "color, duration, file)");
    std::string file;
    // contains() has to come before each lookup: operator[] on a const json object is undefined
    // for a key that is absent.
    if (desc.contains("file")) {
        if (!desc["file"].is_string()) return failAt("file", "expected a file name, got " + describeJson(desc["file"]));
        file = desc["file"].get<std::string>();
    }
    std::string type;
    // An explicit type wins over the file extension. Without one, the lower-cased extension
    // decides, so "Hit.WAV" becomes an AudioClip and "hero.png" a Sprite; a Texture made from an
    // image therefore has to state its type.
    if (desc.contains("type")) {
        if (!desc["type"].is_string()) return failAt("type", "expected a type name, got " + describeJson(desc["type"]));
        type = desc["type"].get<std::string>();
    } else if (!file.empty()) {
        std::string ext = fs::path(file).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        type = ext == ".png" ? "Sprite" : ext == ".wav" ? "AudioClip" : "";
        if (type.empty()) return failAt("file", "cannot tell the resource type of '" + file + "': give \"type\"");
    } else {
        return failAt("", "a resource needs a \"type\" (Sprite, Texture, AudioClip, Font) or a \"file\"");
    }
    if (type != "Sprite" && type != "Texture" && type != "AudioClip" && type != "Font")
        return failAt("type", "unknown resource type '" + type + "' (Sprite, Texture, AudioClip, Font)");

    fs::path found;
    // A Font skips the search: its file name is stored below exactly as written, and a missing
    // font file is not reported here.
    if (!file.empty() && type != "Font") {
        for (auto& d : dirs) {
            std::error_code ec;
            // An absolute file ignores the folder, but it is still tested inside this loop, so
            // `dirs` needs at least one entry for it to be found. For a relative one the first
            // folder that holds a regular file wins.
            fs::path p = fs::path(file).is_absolute() ? fs::path(file) : d / file;
            if (fs::is_regular_file(p, ec)) {
                found = p;
                break;
            }
        }
        if (found.empty()) return failAt("file", "no such file '" + file + "'");
    }
    // Reads an optional number. A missing key gives `def` and true; a value of another type sets
    // `where` and `err` and gives false, after which the caller just returns null.
    auto number = [&](const char* key, double def, double& out) -> bool {
        out = def;
        if (!desc.contains(key)) return true;
        if (!desc[key].is_number()) {
            where = key;
            err = "expected a number, got " + describeJson(desc[key]);
            return false;
        }
        out = desc[key].get<double>();
        return true;
    };

    if (type == "AudioClip") {
        // With a file, the clip comes from its data and a "duration" in the entry is not looked
        // at.
        if (!found.empty()) {
            std::string e;
            auto clip = files::loadWav(found, e);
            if (!clip) return failAt("file", e);
            clip->name = name;
            return clip;
        }
        double duration;
        if (!number("duration", 0, duration)) return nullptr;
        // number() accepts a missing key by giving 0, so absence is tested apart from the value:
        // "duration": 0 makes an empty clip, while leaving the key out is an error.
        if (!desc.contains("duration")) return failAt("", "a generated AudioClip needs a \"duration\" in seconds");
        if (duration < 0) return failAt("duration", "a duration is zero or more seconds");
        return Resources::makeClip(name, duration);
    }
    if (type == "Font") {
        auto f = std::make_shared<Font>();
        f->name = name;
        f->file = file;
        return f;
    }
    // Sprite or Texture.
    std::shared_ptr<Texture> tex;
    // A loaded picture brings its own size, so "width", "height" and "color" are read only in the
    // generated case.
    if (!found.empty()) {
        std::string e;
        tex = files::loadPng(found, e);
        if (!tex) return failAt("file", e);
    } else {
        double w, h;
        if (!number("width", 1, w) || !number("height", 1, h)) return nullptr;
        // Checked before the conversion: a size beyond an int has no int to compare with.
        constexpr double kMaxSide = std::numeric_limits<int>::max();
        if (w > kMaxSide || h > kMaxSide)
            return failAt(w > kMaxSide ? "width" : "height",
                          "a size is a whole number of pixels, at most " + std::to_string(int(kMaxSide)));
        // The range tests come first and short-circuit, so the conversions to int see values
        // between 1 and the largest int. A fraction shows up in the round trip: 2.5 becomes 2,
        // which differs from 2.5.
        if (w < 1 || h < 1 || w != double(int(w)) || h != double(int(h)))
            return failAt(w < 1 || w != double(int(w)) ? "width" : "height",
                          "a size is a whole number of pixels, 1 or more");
        Color c = Color::white();
        if (desc.contains("color")) {
            Value v;
            std::string e;
            if (!valueFromJson(desc["color"], TypeDesc(TypeKind::Color), plainContext(), v, e))
                return failAt("color", e);
            c = v.as<Color>();
        }
        // Generated textures are made through a sprite as well. For "Texture" just the sprite's
        // texture is kept, and it is renamed below to the full resource name.
        auto sp = Resources::makeSprite(name, int(w), int(h), c);
        if (type == "Sprite") return sp;
        tex = sp->texture;
    }
    if (type == "Texture") {
        tex->name = name;
        return tex;
    }
    // Reached only for a sprite loaded from a file. Its texture gets the part after the last slash
    // while the sprite keeps the full name: "ui/button" gives a texture named "button".
    tex->name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    auto sp = std::make_shared<Sprite>();
    sp->name = name;
    sp->texture = tex;
    return sp;
}

/// Static checks of a template entry at project load (types and field names), so bad content
/// is reported when the game starts rather than first when it is copied.

Problem lintEntry(const json& e, const std::string& path) {
    // Returns the first problem found, or an empty Problem when there is none. It checks key,
    // component type and field names but not field values, so an entry that passes here can still
    // fail in the Builder.
    auto at = [&](const std::string& k) { return jsonPathKey(path, k); };
    if (!e.is_object()) return {path, "expected an object entry, got " + describeJson(e)};
    for (auto& [k, v] : e.items())
        if (!isComment(k) && std::find(kEntryKeys.begin(), kEntryKeys.end(), k) == kEntryKeys.end())
            return {at(k), "unknown key '" + k + "' of an object entry"};
    // A "components" value that is not an array is passed over here; Builder::components reports
    // it when the entry is built. "children" is treated the same way.
    if (e.contains("components") && e["components"].is_array()) {
        const json& list = e["components"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string cp = jsonPathIndex(at("components"), i);
            const json& ce = list[i];
            if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string())
                return {cp, "a component entry is an object with a \"type\""};
            const std::string type = ce["type"].get<std::string>();
            const TypeInfo* ti = types::find(type);
            if (!ti) return {jsonPathKey(cp, "type"), "unknown component type '" + type + "'"};
            // A comment key that is also a field name passes either way. Read-only fields pass
            // too, and are refused when the entry is built.
            for (auto& [k, v] : ce.items())
                if (k != "type" && k != "enabled" && !isComment(k) && !ti->field(k))
                    return {jsonPathKey(cp, k), "unknown field '" + k + "' of " + type};
        }
    }
    if (e.contains("children") && e["children"].is_array())
        for (std::size_t i = 0; i < e["children"].size(); ++i)
            if (Problem p = lintEntry(e["children"][i], jsonPathIndex(at("children"), i))) return p;
    return {};
}

// Takes the entry by value, so the template owns its JSON and does not depend on the parsed
// document staying alive. The data sits behind a shared pointer so that a Builder can hold it for
// the length of a build.
std::shared_ptr<Template> makeTemplate(const std::string& name, json entry, const std::string& file,
                                       const std::string& jsonPath) {
    auto data = std::make_shared<TemplateData>();
    data->entry = std::move(entry);
    data->file = file;
    data->jsonPath = jsonPath;
    auto t = std::make_shared<Template>();
    t->name = name;
    t->data = std::move(data);
    return t;
}

} // namespace sceneload

using namespace sceneload;

namespace {

// ---------------------------------------------------------------- the builder

/// One step of a JSON path. Steps are shared by every location below them, so the location of
/// an entry many levels down costs one step, not a copy of the whole path; the text is put
/// together only for a message.
struct PathStep {
    enum Kind { Text, Key, Index };
    // The parent step, or null at the start of the path. Steps are const because many locations
    // share them.
    std::shared_ptr<const PathStep> up;
    Kind kind = Text;
    std::string key; ///< a key, or for a Text step the whole path up to here
    std::size_t index = 0;
};
using PathRef = std::shared_ptr<const PathStep>;

// Starts a path from finished text, with no parent. Steps added below it extend that text when a
// message is written.
PathRef textPath(std::string text) {
    return std::make_shared<const PathStep>(PathStep{nullptr, PathStep::Text, std::move(text)});
}

// Follows the steps up to the root, then assembles them from the root down. A Text step replaces
// whatever was gathered so far: the text "objects[0]", then key "children", then index 2 reads
// "objects[0].children[2]".
std::string pathText(const PathStep* p) {
    std::vector<const PathStep*> steps;
    for (; p; p = p->up.get()) steps.push_back(p);
    std::string out;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const PathStep& s = **it;
        if (s.kind == PathStep::Text)
            out = s.key;
        else if (s.kind == PathStep::Key)
            out = jsonPathKey(out, s.key);
        else
            out = jsonPathIndex(out, s.index);
    }
    return out;
}

/// Where a piece of JSON was written, and (for template content) which copy request led there.
struct Loc {
    // Not owned. It points at buildDocument's file label or at the `file` of a template's data,
    // and that string must outlive the location; Builder::held_ takes care of the template case.
    const std::string* file;
    PathRef path;
    std::shared_ptr<const std::string> via; ///< "template 'T' copied at FILE: PATH", or null
    std::string text() const { return pathText(path.get()); }
};

// An entry in a chain of template copies with the place it was written, so that an error in an
// overriding value is reported where that value stands rather than at the template's content.
struct Layer {
    const json* e;
    Loc loc;
};

// One field value waiting for the second pass. `value` points into the document or into template
// data, so that JSON must stay unmoved until setFields has run. `scope` is the object that "~"
// means in this value.
struct FieldJob {
    Component* component;
    const FieldInfo* field;
    const json* value;
    Loc loc;
    GameObject* scope;
};

/// Builds objects from entries inside an open world build: pass one creates every object and
/// component, pass two (`setFields`) converts every field value and resolves its references.
class Builder {
public:
    explicit Builder(World& w) : world_(w) {}

    std::string err;
    std::vector<GameObject*> top; ///< objects created at the top of this build

    // Builds one object entry, either directly or as a copy of the template it names. Returns null
    // with `err` set on failure. `scope` is not handed on to a template copy, whose root becomes
    // the scope of its own content.
    GameObject* entry(const json& e, const Loc& loc, GameObject* parent, GameObject* scope) {
        if (!checkEntry(e, loc)) return nullptr;
        if (e.contains("template")) {
            const Template* t = lookupTemplate(e["template"], loc);
            if (!t) return nullptr;
            return copyChain({{&e, loc}}, t, /*request=*/true, parent);
        }
        return create(e, loc, parent, scope, {}, false, {});
    }

    // Copies a template at the request of code instead of a JSON entry, so there is no request
    // layer to override anything. `t.data` must not be null, as copyChain reads it unchecked;
    // instantiateImpl tests it beforehand.
    GameObject* copyTemplate(const Template& t, GameObject* parent) { return copyChain({}, &t, false, parent); }

    // Second pass, to be run once after all entries are created. It stops at the first value that
    // cannot be converted or set; earlier fields are already written by then, and the caller is
    // expected to abort the build.
    bool setFields() {
        for (auto& job : jobs_) {
            JsonRefContext ctx = refContext(world_, job.scope);
            Value v;
            std::string reason, where;
            // `where` is the path inside the value, such as "[2]" for the third number of a
            // vector, and is added to the field's own path for the message.
            if (!valueFromJson(*job.value, job.field->type, ctx, v, reason, &where))
                return fail(Loc{job.loc.file, textPath(joinPath(job.loc.text(), where)), job.loc.via}, reason);
            if (!job.field->set(job.component, v, reason)) return fail(job.loc, reason);
        }
        jobs_.clear();
        return true;
    }

private:
    // Keeps the first error and ignores later ones, so the message names the cause rather than
    // what followed from it. Returning false lets callers fail in a single statement.
    bool fail(const Loc& loc, const std::string& reason) {
        if (err.empty()) err = located(*loc.file, loc.text(), reason) + (loc.via ? " (" + *loc.via + ")" : "");
        return false;
    }
    // The nullptr_t result converts to both GameObject* and const Template*, so one helper serves
    // both kinds of function.
    std::nullptr_t failNull(const Loc& loc, const std::string& reason) {
        fail(loc, reason);
        return nullptr;
    }
    // Extends a location by one step. The parent steps are shared, and `file` and `via` carry
    // over, so everything below a copy request still names that request in its messages.
    static Loc at(const Loc& loc, const std::string& key) {
        return {loc.file, std::make_shared<const PathStep>(PathStep{loc.path, PathStep::Key, key}), loc.via};
    }
    static Loc at(const Loc& loc, std::size_t i) {
        return {loc.file, std::make_shared<const PathStep>(PathStep{loc.path, PathStep::Index, {}, i}), loc.via};
    }

    bool checkEntry(const json& e, const Loc& loc) {
        if (!e.is_object()) return fail(loc, "expected an object entry, got " + describeJson(e));
        for (auto& [k, v] : e.items())
            if (!isComment(k) && std::find(kEntryKeys.begin(), kEntryKeys.end(), k) == kEntryKeys.end())
                return fail(at(loc, k), "unknown key '" + k + "' of an object entry");
        // The content comes from the template alone; the entry may override just the name, tag,
        // active flag and transform.
        if (e.contains("template") && (e.contains("components") || e.contains("children")))
            return fail(at(loc, "template"), "a template entry takes no components or children of its own");
        if (e.contains("rotation") && e.contains("quaternion"))
            return fail(at(loc, "quaternion"), "give \"rotation\" or \"quaternion\", not both");
        return true;
    }

    const Template* lookupTemplate(const json& name, const Loc& loc) {
        if (!name.is_string())
            return failNull(at(loc, "template"), "expected a template name, got " + describeJson(name));
        // Finds templates of the scene layer too, which is why buildDocument installs the layer
        // before it builds. The returned pointer is not an owner: the template has to stay in the
        // resources while it is in use.
        auto r = world_.resources().find(name.get<std::string>(), ResourceKind::Template);
        if (!r) return failNull(at(loc, "template"), "no template named '" + name.get<std::string>() + "'");
        auto* t = static_cast<const Template*>(r.get());
        if (!t->data) return failNull(at(loc, "template"), "template '" + t->name + "' has no content");
        return t;
    }

    // Follows a chain of templates (a template whose root entry is itself a copy of another) to
    // the entry that holds the content. `layers` gathers the entries whose name, tag, active
    // flag and transform override the content's, outermost first. A template that is already
    // being copied further out (directly, through its chain or through a child) is refused with
    // the chain of names, as its copy would never end.
    GameObject* copyChain(std::vector<Layer> layers, const Template* t, bool request, GameObject* parent) {
        const std::string shortName = t->shortName();
        std::shared_ptr<const std::string> via;
        if (request) {
            const Loc& r = layers.front().loc;
            // Content that was itself reached through a copy request keeps the outer request's
            // text, so a message names the outermost request however deeply the copies nest.
            via = r.via ? r.via
                        : std::make_shared<const std::string>("template '" + t->name + "' copied at " + *r.file + ": " +
                                                              r.text());
        }
        // Templates already being copied further out stay below this mark. Every way out cuts the
        // list back to it, so siblings may copy the same template one after another without being
        // taken for a cycle.
        const std::size_t outer = copying_.size();
        // The entry naming the template being looked at: the copy request, then each chain link.
        std::optional<Loc> namedAt;
        if (request) namedAt = at(layers.front().loc, "template");
        for (;;) {
            if (auto seen = std::find(copying_.begin(), copying_.end(), t); seen != copying_.end()) {
                std::string chain;
                // Begins at the earlier occurrence, which leaves out templates that are not part
                // of the cycle. With X, A and B in progress and A requested again, the text is 'A'
                // -> 'B' -> 'A'.
                for (auto it = seen; it != copying_.end(); ++it) chain += "'" + (*it)->name + "' -> ";
                chain += "'" + t->name + "'";
                Loc where = namedAt ? *namedAt : Loc{&t->data->file, textPath(t->data->jsonPath), via};
                copying_.resize(outer);
                return failNull(where, "template '" + t->name + "' copies itself: " + chain);
            }
            copying_.push_back(t);
            // Field jobs keep raw pointers into this JSON and locations point at its file name, so
            // the data is held until the Builder is gone.
            held_.push_back(t->data);
            const TemplateData& d = *t->data;
            Loc loc{&d.file, textPath(d.jsonPath), via};
            if (!checkEntry(d.entry, loc)) break;
            layers.push_back({&d.entry, loc});
            if (!d.entry.contains("template")) {
                // The last layer is the content and the rest are overrides. If entry R copies A
                // and A's root copies B, the layers are R, A, B: B is built, with R and then A
                // overriding it.
                Layer content = layers.back();
                layers.pop_back();
                GameObject* go = create(*content.e, content.loc, parent, nullptr, layers, request, shortName);
                // Cut back only after create returns, since children built inside it have to see
                // these templates as still in progress for a cycle through a child to be noticed.
                copying_.resize(outer);
                return go;
            }
            namedAt = at(loc, "template");
            t = lookupTemplate(d.entry["template"], loc);
            if (!t) break;
        }
        copying_.resize(outer);
        return nullptr;
    }

    /// Creates the object of entry `e` and, recursively, its components and children.
    /// `overrides` (outermost first) supply name, tag, active and transform when they give them;
    /// a non-empty `copyName` marks a template copy (named after its root object + "(Clone)").
    GameObject* create(const json& e, const Loc& loc, GameObject* parent, GameObject* scope,
                       const std::vector<Layer>& overrides, bool request, const std::string& copyName) {
        // The outermost layer that gives one of `keys`, else the content entry itself.
        auto pick = [&](std::initializer_list<const char*> keys, std::size_t from = 0) -> std::optional<Layer> {
            // Layers are the outer loop and keys the inner one, so the outermost layer giving any
            // of the keys wins. A copy request with "quaternion" thus beats a template with
            // "rotation", and the two are not mixed.
            for (std::size_t i = from; i < overrides.size(); ++i)
                for (const char* k : keys)
                    if (overrides[i].e->contains(k)) return overrides[i];
            for (const char* k : keys)
                if (e.contains(k)) return Layer{&e, loc};
            return std::nullopt;
        };
        auto stringOf = [&](const Layer& l, const char* key, std::string& out) {
            const json& v = (*l.e)[key];
            if (!v.is_string()) return fail(at(l.loc, key), "expected a string, got " + describeJson(v));
            out = v.get<std::string>();
            return true;
        };

        // Each level is a native stack frame of this builder (and of every walk over the
        // hierarchy later on): a file or a chain of templates nesting deeper is refused.
        if (depth_ >= kMaxObjectDepth)
            return failNull(loc, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                                     " levels (children and template copies together)");
        std::string name = "GameObject";
        if (!copyName.empty()) {
            // A name given by the copy request itself is used as it stands. `request` guarantees
            // that overrides.front() exists, because copyChain keeps the request as the first
            // layer.
            if (request && overrides.front().e->contains("name")) {
                if (!stringOf(overrides.front(), "name", name)) return nullptr;
            } else {
                // Looks past the request, which gave no name here. If the template's root is named
                // "Guard" the copy is "Guard(Clone)"; if no layer names it, the short name of the
                // template first asked for takes its place.
                auto l = pick({"name"}, request ? 1 : 0);
                name = copyName;
                if (l && !stringOf(*l, "name", name)) return nullptr;
                name += "(Clone)";
            }
        } else if (auto l = pick({"name"}); l && !stringOf(*l, "name", name)) {
            return nullptr;
        }
        std::string tag = "Untagged";
        if (auto l = pick({"tag"}); l && !stringOf(*l, "tag", tag)) return nullptr;
        bool active = true;
        if (auto l = pick({"active"})) {
            const json& v = (*l->e)["active"];
            if (!v.is_boolean()) return failNull(at(l->loc, "active"), "expected a bool, got " + describeJson(v));
            active = v.get<bool>();
        }
        // Used when no layer gives the value. Each part is picked on its own, so a request that
        // sets only "position" keeps the template's rotation and scale.
        Vec3 position{}, scale = Vec3::one();
        Quat rotation{};
        std::string reason;
        if (auto l = pick({"position"}); l && !readVec3((*l->e)["position"], position, reason))
            return failNull(at(l->loc, "position"), reason);
        if (auto l = pick({"scale"}); l && !readVec3((*l->e)["scale"], scale, reason))
            return failNull(at(l->loc, "scale"), reason);
        if (auto l = pick({"rotation", "quaternion"})) {
            // The chosen layer holds one of the two keys and not both, because checkEntry has
            // already refused an entry with both.
            if (l->e->contains("rotation")) {
                Vec3 euler;
                if (!readVec3((*l->e)["rotation"], euler, reason)) return failNull(at(l->loc, "rotation"), reason);
                rotation = Quat::euler(euler);
            } else {
                Value v;
                if (!valueFromJson((*l->e)["quaternion"], TypeDesc(TypeKind::Quat), plainContext(), v, reason))
                    return failNull(at(l->loc, "quaternion"), reason);
                rotation = v.as<Quat>();
                if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 0)
                    return failNull(at(l->loc, "quaternion"), "a rotation quaternion cannot be all zeros");
            }
        }

        // Name, tag, active flag and transform have all been read by now, so a bad value among
        // them fails before this object exists.
        GameObject* go = world_.createObject(name, parent);
        // Recorded at once, before components and children are built, so that a failure among them
        // still leaves this object in the list given to abortBuild. A copy placed under an
        // existing parent is listed too, since depth counts from the start of this build.
        if (depth_ == 0) top.push_back(go);
        go->tag = tag;
        if (!active) go->setActive(false); // before any component: nothing to disable yet
        go->setLocalPosition(position);
        go->setLocalRotation(rotation);
        go->setLocalScale(scale);
        // A top-level object or the root of a template copy arrives without a scope and becomes
        // its own. Children receive it from their parent, so "~" means the same object throughout
        // the subtree, down to the next template copy.
        if (!scope) scope = go;

        ++depth_;
        // The result is stored rather than returned directly so that depth_ is restored on failure
        // as well. Components come first, and a failure there skips the children.
        bool ok = components(e, loc, go, scope) && children(e, loc, go, scope);
        --depth_;
        return ok ? go : nullptr;
    }

    // Adds the components in file order and queues their field values. No field is converted here,
    // because an object it refers to may not have been created yet.
    bool components(const json& e, const Loc& loc, GameObject* go, GameObject* scope) {
        if (!e.contains("components")) return true;
        const json& list = e["components"];
        if (!list.is_array())
            return fail(at(loc, "components"), "expected an array of component entries, got " + describeJson(list));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& ce = list[i];
            Loc cl = at(at(loc, "components"), i);
            if (!ce.is_object()) return fail(cl, "expected a component entry (an object), got " + describeJson(ce));
            if (!ce.contains("type")) return fail(cl, "a component entry needs a \"type\" (its class name)");
            if (!ce["type"].is_string())
                return fail(at(cl, "type"), "expected a type name, got " + describeJson(ce["type"]));
            const std::string type = ce["type"].get<std::string>();
            const TypeInfo* ti = types::find(type);
            if (!ti) return fail(at(cl, "type"), "unknown component type '" + type + "'");
            if (!ti->create) return fail(at(cl, "type"), "component type '" + type + "' cannot be created");
            // Fields are checked before the component exists, so a bad entry creates nothing.
            // A key naming a field is that field even where it reads like a comment ("_gsh").
            for (auto& [k, v] : ce.items()) {
                if (k == "type" || k == "enabled" || (isComment(k) && !ti->field(k))) continue;
                const FieldInfo* f = ti->field(k);
                if (!f) return fail(at(cl, k), "unknown field '" + k + "' of " + type);
                if (f->readOnly()) return fail(at(cl, k), "field '" + k + "' of " + type + " is read-only");
            }
            if (ce.contains("enabled") && !ce["enabled"].is_boolean())
                return fail(at(cl, "enabled"), "expected a bool, got " + describeJson(ce["enabled"]));
            Component* c = go->addComponent(type);
            if (!c) return fail(at(cl, "type"), "component type '" + type + "' could not be added");
            // Applied straight away, so a disabled component is already off when its fields are
            // set in the second pass.
            if (ce.contains("enabled") && !ce["enabled"].get<bool>()) c->setEnabled(false);
            for (auto& [k, v] : ce.items()) {
                // This must skip the same keys as the checking loop above. That loop proved that
                // every other key names a writable field, which is why the field pointer is queued
                // without a test.
                if (k == "type" || k == "enabled" || (isComment(k) && !ti->field(k))) continue;
                jobs_.push_back({c, ti->field(k), &v, at(cl, k), scope});
            }
        }
        return true;
    }

    bool children(const json& e, const Loc& loc, GameObject* go, GameObject* scope) {
        if (!e.contains("children")) return true;
        const json& list = e["children"];
        if (!list.is_array())
            return fail(at(loc, "children"), "expected an array of object entries, got " + describeJson(list));
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!entry(list[i], at(at(loc, "children"), i), go, scope)) return false;
        return true;
    }

    World& world_;
    // Nesting level of the object being created, where 0 marks the top of this build. Template
    // copies add to it as children do, since a copy inside a child is created while the count is
    // raised.
    int depth_ = 0;
    std::vector<const Template*> copying_; ///< templates whose copies are being built, outermost first
    // Filled by the first pass and run in the same order by setFields, which empties it on
    // success.
    std::vector<FieldJob> jobs_;
    std::vector<std::shared_ptr<const TemplateData>> held_; // keeps template JSON alive for pass two
};

// ---------------------------------------------------------------- a whole file

bool buildDocument(World& world, const json& doc, const std::string& file, const fs::path& baseDir, std::string& err,
                   SceneFileInfo* info) {
    // Everything up to setSceneLayer works on local data, so a mistake in the top-level sections
    // returns with the world's objects and resource layer unchanged.
    if (!doc.is_object()) {
        err = located(file, "", "expected a scene object {\"scene\", \"objects\", ...}, got " + describeJson(doc));
        return false;
    }
    for (auto& [k, v] : doc.items())
        if (!isComment(k) && k != "scene" && k != "templates" && k != "resources" && k != "objects") {
            err = located(file, jsonPathKey("", k),
                          "unknown key '" + k +
                              "' (a scene file has scene, templates, "
                              "resources and objects)");
            return false;
        }
    std::string sceneName;
    if (doc.contains("scene")) {
        if (!doc["scene"].is_string()) {
            err = located(file, "scene", "expected a scene name, got " + describeJson(doc["scene"]));
            return false;
        }
        sceneName = doc["scene"].get<std::string>();
    }
    // Written before the remaining sections are checked, so it can be set even when the build
    // later fails. A document without "scene" gives an empty name.
    if (info) info->sceneName = sceneName;

    // The file's own resources and templates go before the project's while it is built and
    // for as long as its scene is loaded.
    auto previous = world.resources().sceneLayer();
    // A copy that the file's own entries are added to, replacing earlier ones of the same name.
    // `previous` stays as it was, to be put back on failure.
    auto layer = previous;
    // Search order for resource files: the scene file's own folder, the content folder, its
    // parent, then the asset folders. A file beside the scene therefore hides one of the same
    // relative name further on.
    std::vector<fs::path> dirs{baseDir};
    if (!world.contentFolder.empty()) {
        dirs.push_back(world.contentFolder);
        dirs.push_back(world.contentFolder.parent_path());
        for (auto& a : assetFolders(world.contentFolder)) dirs.push_back(a);
    }
    // Names defined by this file's "resources". The layer itself cannot answer this, as it also
    // holds older entries, which a template of this file is allowed to replace.
    std::map<std::string, bool> ownNames;
    if (doc.contains("resources")) {
        const json& res = doc["resources"];
        if (!res.is_object()) {
            err = located(file, "resources", "expected an object of name → resource, got " + describeJson(res));
            return false;
        }
        for (auto& [name, desc] : res.items()) {
            if (isComment(name)) continue;
            std::string where, reason;
            auto r = makeResource(name, desc, dirs, where, reason);
            if (!r) {
                err = located(file, joinPath(jsonPathKey("resources", name), where), reason);
                return false;
            }
            layer[name] = std::move(r);
            ownNames[name] = true;
        }
    }
    if (doc.contains("templates")) {
        const json& tpl = doc["templates"];
        if (!tpl.is_object()) {
            err = located(file, "templates", "expected an object of name → object entry, got " + describeJson(tpl));
            return false;
        }
        for (auto& [name, entry] : tpl.items()) {
            if (isComment(name)) continue;
            std::string path = jsonPathKey("templates", name);
            if (ownNames.count(name)) {
                err = located(file, path, "the name '" + name + "' is taken by a resource of this file");
                return false;
            }
            if (!entry.is_object()) {
                err = located(file, path, "expected an object entry, got " + describeJson(entry));
                return false;
            }
            // Stores a copy of the entry, so the template outlives the parsed document and can
            // still be instantiated while the scene is loaded.
            layer[name] = makeTemplate(name, entry, file, path);
        }
    }
    const json* objects = nullptr;
    if (doc.contains("objects")) {
        objects = &doc["objects"];
        if (!objects->is_array()) {
            err = located(file, "objects", "expected an array of object entries, got " + describeJson(*objects));
            return false;
        }
    }

    // Has to come before the Builder runs: template lookups and resource references in the file
    // are answered through this layer.
    world.resources().setSceneLayer(layer);
    world.beginBuild();
    Builder b(world);
    bool ok = true;
    if (objects)
        for (std::size_t i = 0; ok && i < objects->size(); ++i)
            ok = b.entry((*objects)[i], Loc{&file, textPath(jsonPathIndex("objects", i)), nullptr}, nullptr, nullptr) !=
                 nullptr;
    ok = ok && b.setFields();
    if (!ok) {
        // The objects are dropped while the new layer is still in place, and only then does the
        // old layer come back.
        world.abortBuild(b.top);
        world.resources().setSceneLayer(std::move(previous));
        err = b.err;
        return false;
    }
    world.endBuild(b.top);
    return true;
}

// Shared by the instantiateTemplate overloads. A null `position` or `rotation` keeps what the
// template gives. Errors are logged rather than returned, and the result is null.
GameObject* instantiateImpl(World& world, const Template& tmpl, GameObject* parent, const Vec3* position,
                            const Quat* rotation) {
    if (!tmpl.data) {
        logError("instantiate template '" + tmpl.name + "': it has no content");
        return nullptr;
    }
    world.beginBuild();
    Builder b(world);
    GameObject* go = b.copyTemplate(tmpl, parent);
    if (!go || !b.setFields()) {
        world.abortBuild(b.top);
        logError("instantiate template '" + tmpl.name + "': " + b.err);
        return nullptr;
    }
    // Applied after the whole copy is built and its fields are set, but before endBuild, so the
    // final placement is in place when the build closes. It replaces the local transform that
    // create() took from the template.
    if (position) go->setPosition(*position);
    if (rotation) go->setRotation(*rotation);
    world.endBuild({go});
    return go;
}

} // namespace

// ---------------------------------------------------------------- public

bool loadSceneJson(World& world, const std::string& text, const std::string& fileLabel, std::string& err,
                   SceneFileInfo* info, const fs::path& baseDir) {
    json doc;
    std::string reason;
    if (!parseJson(text, doc, reason)) {
        err = fileLabel + ": " + reason;
        return false;
    }
    // `doc` may be a local because the build, including the field jobs that point into it, is
    // finished on return. `baseDir` is the first folder searched for resource files.
    return buildDocument(world, doc, fileLabel, baseDir, err, info);
}

bool loadSceneFile(World& world, const fs::path& file, std::string& err, SceneFileInfo* info) {
    std::string text;
    if (!readText(file, text)) {
        err = file.string() + ": cannot be read";
        return false;
    }
    // The file path doubles as the label in messages, and its folder is where the scene's own
    // resource files are looked for first.
    return loadSceneJson(world, text, file.string(), err, info, file.parent_path());
}

// Reads and parses the file for its scene name alone and builds nothing. A file with no "scene"
// key gives an empty string, which differs from nullopt, the sign of an error described in `err`.
std::optional<std::string> sceneNameOfFile(const fs::path& file, std::string& err) {
    std::string text, reason;
    json doc;
    if (!readText(file, text)) {
        err = file.string() + ": cannot be read";
        return std::nullopt;
    }
    if (!parseJson(text, doc, reason)) {
        err = file.string() + ": " + reason;
        return std::nullopt;
    }
    if (!doc.is_object()) {
        err = file.string() + ": expected a scene file (an object), got " + describeJson(doc);
        return std::nullopt;
    }
    if (!doc.contains("scene")) return std::string();
    if (!doc["scene"].is_string()) {
        err = file.string() + ": \"scene\" is a name (a string), got " + describeJson(doc["scene"]);
        return std::nullopt;
    }
    return doc["scene"].get<std::string>();
}

// Parses now and builds later. Unreadable files and invalid JSON are reported here, while a
// document of the wrong shape passes and fails when `build` is called.
std::optional<ParsedSceneFile> readSceneFile(const fs::path& file, std::string& err) {
    std::string text, reason;
    auto doc = std::make_shared<json>();
    if (!readText(file, text)) {
        err = file.string() + ": cannot be read";
        return std::nullopt;
    }
    if (!parseJson(text, *doc, reason)) {
        err = file.string() + ": " + reason;
        return std::nullopt;
    }
    ParsedSceneFile out;
    // A "scene" entry that is no name is reported by the build, with the rest of the file.
    if (doc->is_object() && doc->contains("scene") && (*doc)["scene"].is_string())
        out.sceneName = (*doc)["scene"].get<std::string>();
    // The closure shares ownership of the parsed document and copies the label and folder, so it
    // does not depend on this call's arguments. Building does not alter the document, so the
    // closure can be run more than once without parsing again.
    out.build = [doc, label = file.string(), base = file.parent_path()](World& w, const SceneEntry&, std::string& e) {
        return buildDocument(w, *doc, label, base, e, nullptr);
    };
    return out;
}

GameObject* instantiateTemplate(World& world, const Template& tmpl, GameObject* parent) {
    return instantiateImpl(world, tmpl, parent, nullptr, nullptr);
}

GameObject* instantiateTemplate(World& world, const Template& tmpl, Vec3 position, Quat rotation, GameObject* parent) {
    // The addresses are those of this function's own by-value parameters, which live until the
    // call returns.
    return instantiateImpl(world, tmpl, parent, &position, &rotation);
}

GameObject* instantiateTemplate(World& world, const std::string& resourceName, GameObject* parent) {
    // The shared pointer keeps the template alive for the length of the copy.
    auto t = world.resources().get<Template>(resourceName);
    if (!t) {
        logError("instantiate: no template named '" + resourceName + "'");
        return nullptr;
    }
    return instantiateTemplate(world, *t, parent);
}

} // namespace engine
