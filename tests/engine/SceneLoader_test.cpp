// Scene and template files: values of every field kind, references, templates, errors that
// leave nothing behind, whole-file builds, live copies, and the lifecycle of loaded objects.
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/ValueJson.h"
#include "engine/World.h"
#include "support/TestWorld.h"

using namespace engine;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

/// Writes every lifecycle callback to a journal as "label.callback"; in awake it reads the
/// object `other` points at, to show what a component can see when it is created.
class LoaderLife : public Component {
    // bind is defined below, outside the class, and its declaration comes from this macro. The
    // macro's access level is not relied on: `public:` follows at once.
    RR_COMPONENT(LoaderLife, Component)
public:
    // One journal for all instances and for every test in the process. A test that compares the
    // journal as a whole has to clear it before its world is built, because loading already writes
    // to it.
    static inline std::vector<std::string> journal;
    std::string label = "?";
    Ref<GameObject> other;
    std::string sawName;   // other's name, as seen in awake
    std::string sawLabel;  // other's LoaderLife label, as seen in awake
    int ticks = 0;

    void awake() override {
        note("awake");
        // The two saved strings are filled here and nowhere else, so they keep what was visible at
        // the moment of awake. With no `other` they stay empty, and sawLabel also stays empty if
        // that object has no LoaderLife.
        if (other) {
            sawName = other->name;
            if (auto* l = other->getComponent<LoaderLife>()) sawLabel = l->label;
        }
    }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    // Bound as a method below, so a test can start the routine by name, the way a script would.
    void startTicking() { startRoutine(tickForever()); }

private:
    void note(const char* what) { journal.push_back(label + "." + what); }
    // Counts before its first wait, so starting the routine adds one by itself and each resumed
    // frame adds another. The loop has no exit: it ends only when the engine stops the routine.
    Routine tickForever() {
        while (true) {
            ++ticks;
            co_await nextFrame();
        }
    }
};

// The strings are the names that scene files and scripts use. sawName and sawLabel are left
// unbound, so only C++ code reads them.
void LoaderLife::bind(Binder<LoaderLife>& b) {
    b.field("label", &LoaderLife::label)
        .field("other", &LoaderLife::other)
        .field("ticks", &LoaderLife::ticks)
        .method("startTicking", &LoaderLife::startTicking);
}
RR_REGISTER(LoaderLife)

enum class LoaderMode { Off, Slow, Fast };

// A plain record, not a component. It holds a reference so that the tests can show references
// being resolved, and remapped in copies, inside records and lists of records.
struct LoaderStop {
    RR_RECORD(LoaderStop)
    std::string name;
    float at = 0;
    Ref<GameObject> marker;
};
void LoaderStop::bind(RecordBinder<LoaderStop>& b) {
    b.field("name", &LoaderStop::name).field("at", &LoaderStop::at).field("marker", &LoaderStop::marker);
}
RR_REGISTER_RECORD(LoaderStop)

/// A field of every kind scene files can set.
class LoaderKinds : public Component {
    RR_COMPONENT(LoaderKinds, Component)
public:
    // The defaults differ from the values that the fixture test expects, so a field the loader
    // passes over fails its check instead of matching by chance.
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string text;
    char letter = ' ';
    LoaderMode mode = LoaderMode::Off;
    Vec2 v2{};
    Vec3 v3{};
    Quat q{};
    Color color{};
    // Three kinds of reference: to an object, to a component of one given type, and to a component
    // of whatever type.
    Ref<GameObject> target;
    Ref<LoaderLife> life;
    Ref<Component> anyComp;
    SpriteRef sprite;
    AudioClipRef clip;
    TemplateRef tmpl;
    // picture and sound are filled from real PNG and WAV files, while sprite and clip above come
    // from entries that state only a size, colour or duration.
    SpriteRef picture;
    AudioClipRef sound;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<LoaderLife>> lives;
    std::vector<LoaderStop> stops;
    std::map<std::string, int> counts;
    LoaderStop stop;
    int _hidden = 0;  // game fields may start with "_"
    int readOnlyCount() const { return count; }
    float scaled(float by) const { return speed * by; }
    // Takes a reference and a record as arguments, so a call by name has to convert both from
    // JSON. An empty reference gives "none".
    std::string describe(Ref<GameObject> g, LoaderStop s) const { return (g ? g->name : "none") + "/" + s.name; }
};

// A key that is not bound here is refused as an unknown field. readOnlyCount has a getter and no
// setter, so it can be read by name, while a file that sets it gets the read-only error that the
// error table expects.
void LoaderKinds::bind(Binder<LoaderKinds>& b) {
    b.field("flag", &LoaderKinds::flag)
        .field("count", &LoaderKinds::count)
        .field("big", &LoaderKinds::big)
        .field("speed", &LoaderKinds::speed)
        .field("precise", &LoaderKinds::precise)
        .field("text", &LoaderKinds::text)
        .field("letter", &LoaderKinds::letter)
        .field("mode", &LoaderKinds::mode)
        .field("v2", &LoaderKinds::v2)
        .field("v3", &LoaderKinds::v3)
        .field("q", &LoaderKinds::q)
        .field("color", &LoaderKinds::color)
        .field("target", &LoaderKinds::target)
        .field("life", &LoaderKinds::life)
        .field("anyComp", &LoaderKinds::anyComp)
        .field("sprite", &LoaderKinds::sprite)
        .field("clip", &LoaderKinds::clip)
        .field("tmpl", &LoaderKinds::tmpl)
        .field("picture", &LoaderKinds::picture)
        .field("sound", &LoaderKinds::sound)
        .field("targets", &LoaderKinds::targets)
        .field("lives", &LoaderKinds::lives)
        .field("stops", &LoaderKinds::stops)
        .field("counts", &LoaderKinds::counts)
        .field("stop", &LoaderKinds::stop)
        .field("_hidden", &LoaderKinds::_hidden)
        .property<int>("readOnlyCount", [](const LoaderKinds& k) { return k.readOnlyCount(); })
        .method("scaled", &LoaderKinds::scaled)
        .method("describe", &LoaderKinds::describe);
}
RR_REGISTER(LoaderKinds)

std::vector<std::string> journalOf(const std::string& label) {
    // Picks out the callbacks of one label in the order they happened and drops the prefix: for
    // "late", the entry "late.awake" gives "awake". The dot belongs to the match, so label "a"
    // does not pick up entries of "ab".
    std::vector<std::string> out;
    for (auto& e : LoaderLife::journal)
        if (e.rfind(label + ".", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

void writeFile(const std::filesystem::path& p, const std::string& text) {
    // ofstream does not create folders, so the parents have to exist before the file is opened.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

} // namespace

// ---------------------------------------------------------------- values and references

TEST(SceneLoader, FieldsOfEveryKindAndReferences) {
    // The expected values here live in kinds.json. ValuesReadBackAsScriptsSeeThem loads the same
    // fixture, so a change to it has to suit both tests.
    TestWorld w("engine/kinds.json");
    auto* k = w.component<LoaderKinds>("/Holder");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->flag);
    EXPECT_EQ(k->count, -7);
    // Too large for 32 bits, so a loader that went through int would fail here.
    EXPECT_EQ(k->big, 5000000000);
    EXPECT_FLOAT_EQ(k->speed, 0.1f);
    EXPECT_DOUBLE_EQ(k->precise, 0.1);
    EXPECT_EQ(k->text, "héllo");
    EXPECT_EQ(k->letter, 'j');
    EXPECT_EQ(k->mode, LoaderMode::Fast);
    EXPECT_EQ(k->v2, (Vec2{1, 2}));
    EXPECT_EQ(k->v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(k->color, (Color{0.5f, 0.25f, 1, 1}));  // three elements: opaque

    // Paths match in hierarchy order: the first "/Train" has no Loco, the second has.
    GameObject* loco = w.find("/Train/Loco");
    ASSERT_NE(loco, nullptr);
    // Both objects are called "Train", so the tag is what tells them apart.
    EXPECT_EQ(loco->parent()->tag, "second");
    EXPECT_EQ(k->target.get(), loco);
    EXPECT_EQ(k->life.get(), loco->getComponent<LoaderLife>());  // a plain ref takes the field's type
    EXPECT_EQ(k->anyComp.get(), loco->getComponent<LoaderLife>());
    ASSERT_EQ(k->targets.size(), 3u);
    EXPECT_EQ(k->targets[0]->tag, "first");
    // A null entry keeps its place in the list, so the reference after it stays at index 2.
    EXPECT_EQ(k->targets[1].get(), nullptr);
    EXPECT_EQ(k->targets[2].get(), loco);
    ASSERT_EQ(k->lives.size(), 1u);
    EXPECT_EQ(k->lives[0].get(), loco->getComponent<LoaderLife>());
    ASSERT_EQ(k->stops.size(), 2u);
    EXPECT_EQ(k->stops[0].name, "A");
    EXPECT_FLOAT_EQ(k->stops[0].at, 1.5f);
    EXPECT_EQ(k->stops[0].marker->tag, "first");
    EXPECT_EQ(k->stops[1].name, "B");
    EXPECT_EQ(k->counts, (std::map<std::string, int>{{"x", 1}, {"y", 2}}));
    EXPECT_EQ(k->stop.name, "solo");
    EXPECT_EQ(k->_hidden, 4);  // a field, while "//" keys are comments

    // The file's own resources: a sprite and its texture are named by the last segment.
    ASSERT_TRUE(k->sprite && k->sprite->texture);
    EXPECT_EQ(k->sprite->name, "Icons/dot");
    EXPECT_EQ(k->sprite->shortName(), "dot");
    EXPECT_EQ(k->sprite->texture->name, "dot");
    EXPECT_EQ(k->sprite->texture->width, 16);
    EXPECT_EQ(k->sprite->texture->height, 8);
    EXPECT_EQ(k->sprite->texture->color, (Color{1, 0, 0, 1}));
    ASSERT_TRUE(k->clip);
    EXPECT_DOUBLE_EQ(k->clip->duration, 1.5);
    ASSERT_TRUE(k->tmpl);
    EXPECT_EQ(k->tmpl->name, "Fixtures/Dot");

    // Real files: PNG pixels with row 0 at the top; WAV mixed to mono.
    ASSERT_TRUE(k->picture && k->picture->texture);
    const Texture& tex = *k->picture->texture;
    EXPECT_EQ(tex.name, "tiny");
    ASSERT_EQ(tex.width, 2);
    ASSERT_EQ(tex.height, 3);
    // 2 x 3 pixels with four bytes each make 24 bytes.
    ASSERT_EQ(tex.rgba.size(), 24u);
    // The first eight bytes are the top row: an opaque red pixel, then an opaque blue one. An
    // image stored upside down or with swapped channels would fail here.
    EXPECT_THAT(std::vector<uint8_t>(tex.rgba.begin(), tex.rgba.begin() + 8), ElementsAre(255, 0, 0, 255, 0, 0, 255, 255));
    // A WAV's length and rate come from its header; its samples are read when it is first played.
    ASSERT_TRUE(k->sound);
    EXPECT_EQ(k->sound->sampleRate, 8000);
    EXPECT_DOUBLE_EQ(k->sound->duration, 0.25);
    EXPECT_TRUE(k->sound->samples.empty());
    loadSamples(*k->sound);
    // 0.25 s at 8000 samples a second is 2000 samples. Loading them must leave the duration from
    // the header as it was, which is checked again below.
    ASSERT_EQ(k->sound->samples.size(), 2000u);
    EXPECT_NEAR(k->sound->samples[0], 0.125, 1e-4);
    EXPECT_DOUBLE_EQ(k->sound->duration, 0.25);

    // Transforms: local position, Euler degrees, quaternion, scale, active flag.
    GameObject* train = loco->parent();
    EXPECT_EQ(train->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_NEAR(train->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(train->localScale(), (Vec3{2, 2, 2}));
    Vec3 lp = loco->position();  // (0,0,1) scaled by 2, turned 90° about y, moved by (1,2,3)
    // Scaling gives (0,0,2), the turn about y makes it (2,0,0), and adding (1,2,3) gives (3,2,3).
    EXPECT_NEAR(lp.x, 3, 1e-4);
    EXPECT_NEAR(lp.y, 2, 1e-4);
    EXPECT_NEAR(lp.z, 3, 1e-4);
    GameObject* turned = w.find("/Turned");
    ASSERT_NE(turned, nullptr);
    EXPECT_FALSE(turned->activeSelf());
    EXPECT_NEAR(turned->eulerAngles().z, 90, 1e-3);

    // "enabled": false leaves the component created but disabled.
    auto lives = w.find("/Holder")->getComponents<LoaderLife>();
    ASSERT_EQ(lives.size(), 1u);
    EXPECT_FALSE(lives[0]->enabled());
    EXPECT_TRUE(lives[0]->awoken());
    // A disabled component is awakened but gets no onEnable.
    EXPECT_THAT(journalOf("off"), ElementsAre("awake"));
}

TEST(SceneLoader, ValuesReadBackAsScriptsSeeThem) {
    TestWorld w("engine/kinds.json");
    // An object reads back as its path, a component as a path with its type, and a resource as its
    // name.
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.target"), "/Train/Loco");
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.life"), (json{{"path", "/Train/Loco"}, {"component", "LoaderLife"}}));
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.sprite"), "Icons/dot");
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.targets"), json::parse(R"(["/Train", null, "/Train/Loco"])"));
    // Widening 0.1f to double would give 0.10000000149..., which does not equal the 0.1 written
    // here, so the reader has to go through the decimal form.
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.speed"), 0.1);  // a float reads as its shortest decimal
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.v3"), json::parse("[1, 2, 3]"));
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.color"), json::parse("[0.5, 0.25, 1, 1]"));
    // An enum reads as its number: Off 0, Slow 1, Fast 2.
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.mode"), 2);
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.stop"),
              json::parse(R"({"name": "solo", "at": 3, "marker": null})"));
    // "enabled" can be read like a field although LoaderKinds::bind does not list it.
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.enabled"), true);
    // The dotted name goes on into the record: component, its field `stop`, then that record's
    // `at`.
    EXPECT_EQ(w.get<int>("/Holder", "LoaderKinds.stop.at"), 3);
    EXPECT_EQ(w.getJson("/Train/Loco", "parent"), "/Train");

    // Script forms: a bare path for an object or component; records by field names.
    EXPECT_TRUE(w.set("/Holder", "LoaderKinds.target", "/Train"));
    // The value was set from a bare path string. A scene file may not do that: the error table has
    // a row where "target": "/A" is refused and a reference is demanded.
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.target"), "/Train");
    // The path names an object, but the field holds a LoaderLife, so the component of that type on
    // the object is taken.
    EXPECT_TRUE(w.set("/Holder", "LoaderKinds.life", "/Train/Loco"));
    EXPECT_TRUE(w.set("/Holder", "LoaderKinds.stop.name", "edited"));
    EXPECT_EQ(w.getJson("/Holder", "LoaderKinds.stop.name"), "edited");
    EXPECT_TRUE(w.set("/Turned", "position", json::parse("[4, 5, 6]")));
    EXPECT_EQ(w.getJson("/Turned", "position"), json::parse("[4, 5, 6]"));
    // speed is 0.1, so the call gives 0.1 x 2. As with fields, the float result has to come back
    // as the short decimal 0.2.
    EXPECT_EQ(w.call("/Holder", "LoaderKinds.scaled", {2}), 0.2);
    EXPECT_EQ(w.call("/Holder", "LoaderKinds.describe", {"/Train/Loco", json{{"name", "S"}}}), "Loco/S");
    // A JSON null becomes an empty reference, which describe prints as "none".
    EXPECT_EQ(w.call("/Holder", "LoaderKinds.describe", {nullptr, json{{"name", "S"}}}), "none/S");
}

// ---------------------------------------------------------------- errors

TEST(SceneLoader, ErrorsNameFileJsonPathAndReasonAndLeaveNothing) {
    // `where` is empty for text that is not JSON at all, since there is no path to give. `reason`
    // may be just the beginning of the real message.
    struct Case {
        const char* json;
        const char* where;   // the JSON path in the message
        const char* reason;
    };
    // Several rows put valid objects, components or resources before the faulty part, so the
    // checks after the load show that what had already been read is dropped as well. The rows also
    // fix the exact wording of the messages, so changing a text in the loader means changing it
    // here.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "objects[0].components[0].type",
         "unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds"}, {"type": "LoaderKinds", "speeed": 1}]}]})",
         "objects[0].components[1].speeed", "unknown field 'speeed' of LoaderKinds"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C",
              "components": [{"type": "LoaderKinds", "target": {"ref": "/Train/Loco"}}]}]}]})",
         "objects[1].children[0].components[0].target", "no object at /Train/Loco"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "v3": "up"}]}]})",
         "objects[0].components[0].v3", "expected a 3-vector, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "stops": [{"name": "x"}, {"at": "soon"}]}]}]})",
         "objects[0].components[0].stops[1].at", "expected a number, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "targets": [{"ref": "/A"}, {"ref": "/B"}]}]}]})",
         "objects[0].components[0].targets[1]", "no object at /B"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "life": {"ref": "/A"}}]}]})",
         "objects[0].components[0].life", "no LoaderLife on /A"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderLife"},
              {"type": "LoaderKinds", "life": {"ref": "/A", "component": "LoaderKinds"}}]}]})",
         "objects[0].components[1].life", "expected a LoaderLife, got a LoaderKinds"},
        {R"({"resources": {"Sounds/beep": {"type": "AudioClip", "duration": 1}},
             "objects": [{"name": "A", "components": [{"type": "LoaderKinds", "sprite": {"resource": "Sounds/beep"}}]}]})",
         "objects[0].components[0].sprite", "expected a Sprite resource, 'Sounds/beep' is an AudioClip"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "clip": {"resource": "Nowhere/x"}}]}]})",
         "objects[0].components[0].clip", "no AudioClip resource named 'Nowhere/x'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "count": 1.5}]}]})",
         "objects[0].components[0].count", "expected an integer, got a number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "target": "/A"}]}]})",
         "objects[0].components[0].target", "expected an object reference, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "readOnlyCount": 3}]}]})",
         "objects[0].components[0].readOnlyCount", "field 'readOnlyCount' of LoaderKinds is read-only"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "objects[0].position",
         "expected a 3-vector, got an array of 2"},
        {R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})", "objects[0].postion", "unknown key 'postion'"},
        {R"({"objects": [{"template": "Fixtures/Missing"}]})", "objects[0].template",
         "no template named 'Fixtures/Missing'"},
        {R"({"templates": {"T": {"components": [{"type": "LoaderKinds", "v2": [1]}]}},
             "objects": [{"name": "A"}, {"template": "T"}]})",
         "templates.T.components[0].v2", "expected a 2-vector, got an array of 1 (template 'T' copied at"},
        {R"({"resources": {"Icons/x": {"type": "Sprite", "width": "wide"}}, "objects": []})",
         "resources[\"Icons/x\"].width", "expected a number, got a string"},
        {R"({"resources": {"Icons/x": {"type": "Sprite", "width": 4, "height": 6.7e58}}, "objects": []})",
         "resources[\"Icons/x\"].height", "a size is a whole number of pixels, at most 2147483647"},
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "", "invalid JSON: parse error at line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new world for each row keeps an earlier row from hiding leftovers, and the file name
        // expected in each message is inline-1.json.
        TestWorld w;
        // The journal outlives the worlds, so it is emptied before each load for the check that
        // nothing woke up.
        LoaderLife::journal.clear();
        std::string err = w.loadError(c.json);
        EXPECT_THAT(err, HasSubstr("inline-1.json: "));
        // Path and reason have to stand side by side, as in "objects[0].components[0].count:
        // expected an integer, got a number". With an empty path the separator is dropped too.
        EXPECT_THAT(err, HasSubstr(std::string(c.where) + (*c.where ? ": " : "") + c.reason));
        // A failed load must leave no objects, no scene resources, no build in progress and no
        // callback run. The row with a valid LoaderLife ahead of the faulty component gives the
        // journal check below its meaning.
        EXPECT_EQ(w.world().objectCount(), 0u);
        EXPECT_TRUE(w.world().resources().sceneLayer().empty());
        EXPECT_FALSE(w.world().building());
        EXPECT_TRUE(LoaderLife::journal.empty());
    }
}

TEST(SceneLoader, AFailedFileKeepsWhatWasThereBefore) {
    TestWorld w("engine/kinds.json");
    const std::size_t before = w.world().objectCount();
    // auto takes a copy and not a reference, so the comparison below is with the layer as it was
    // before the failed load.
    auto layer = w.world().resources().sceneLayer();
    std::string err;
    // The sprite entry is valid and the fault comes later, in an object's reference. The file
    // still counts as a whole, so Icons/new must not be found afterwards.
    EXPECT_FALSE(loadSceneJson(w.world(), R"({"resources": {"Icons/new": {"type": "Sprite"}},
        "objects": [{"name": "X", "components": [{"type": "LoaderKinds", "target": {"ref": "/Gone"}}]}]})",
                               "extra.json", err));
    EXPECT_EQ(err, "extra.json: objects[0].components[0].target: no object at /Gone");
    EXPECT_EQ(w.world().objectCount(), before);
    EXPECT_EQ(w.world().resources().sceneLayer(), layer);
    EXPECT_EQ(w.world().resources().find("Icons/new"), nullptr);
}

/// `depth` entries nested through "children", the innermost named "Leaf".
std::string nestedChildren(int depth) {
    // For depth 2 the result is N around N around Leaf, so there are depth + 1 objects in all.
    // Plain loops build the text, so a depth of 10000 costs no call stack here.
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"N\", \"children\": [";
    s += "{\"name\": \"Leaf\"}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

TEST(SceneLoader, HostileFilesAreRefusedWithTheirPlaceAndLeaveNothing) {
    // A chain of templates, each a child copying the next: deeper than any one file may nest.
    std::string chain = "{\"templates\": {";
    // Ten links more than allowed, so the failure comes inside the chain, at the template numbered
    // kMaxObjectDepth, and not at its end.
    const int links = kMaxObjectDepth + 10;
    for (int i = 0; i < links; ++i)
        chain += "\"T" + std::to_string(i) + "\": {\"children\": [{\"template\": \"T" + std::to_string(i + 1) + "\"}]}, ";
    // The last template is empty, so the chain does end and is not mistaken for a cycle. The text
    // itself stays shallow, so it is the limit on objects that stops it and not the limit on JSON
    // nesting.
    chain += "\"T" + std::to_string(links) + "\": {}}, \"objects\": [{\"template\": \"T0\"}]}";
    struct Case {
        std::string json;
        std::string where, reason;
    };
    // Two limits are at work: 256 levels of nesting in the JSON text and 128 levels of objects
    // once templates are copied. The "//note" row shows that a comment entry still counts towards
    // the first. 1e400 and -1e999 are beyond the range of a double. A cycle is reported with the
    // whole round of names, ending at the template it began with.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "objects[0].position[0]",
         "invalid JSON: number overflow parsing '1e400' at line 1, column"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LoaderKinds", "speed": -1e999}]}]})",
         "objects[0].components[0].speed", "invalid JSON: number overflow"},
        {R"({"templates": {"T": {"name": "T", "children": [{"template": "T"}]}}, "objects": [{"template": "T"}]})",
         "templates.T.children[0].template", "template 'T' copies itself: 'T' -> 'T'"},
        {R"({"templates": {"T": {"children": [{"name": "x", "children": [{"template": "U"}]}]},
                           "U": {"children": [{"template": "T"}]}},
             "objects": [{"name": "Root", "children": [{"template": "T"}]}]})",
         "templates.U.children[0].template", "template 'T' copies itself: 'T' -> 'U' -> 'T'"},
        {R"({"templates": {"A": {"template": "B"}, "B": {"template": "A"}}, "objects": [{"template": "A"}]})",
         "templates.B.template", "template 'A' copies itself: 'A' -> 'B' -> 'A'"},
        {"{\"objects\": [" + nestedChildren(10000) + "]}", "objects[0].children[0].children[0]",
         "nest deeper than 256 levels"},
        {"{\"templates\": {\"T\": {\"//note\": " + std::string(100000, '[') + std::string(100000, ']') +
             "}}, \"objects\": []}",
         "templates.T[\"//note\"][0][0]", "nest deeper than 256 levels"},
        {chain, "templates.T" + std::to_string(kMaxObjectDepth) + ": ",
         "objects nest deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        // Some of these texts run to 200000 characters, so the trace shows only the beginning.
        SCOPED_TRACE(c.json.substr(0, 120));
        TestWorld w;
        std::string err = w.loadError(c.json);
        // The place has to follow the file name directly. For the deep rows `where` is just the
        // beginning of the path.
        EXPECT_THAT(err, HasSubstr("inline-1.json: " + c.where));
        EXPECT_THAT(err, HasSubstr(c.reason));
        // The message must stay short however deep the fault lies: 100 steps of ".children[0]"
        // alone would take 1200 characters.
        EXPECT_LT(err.size(), 600u);
        EXPECT_EQ(w.world().objectCount(), 0u);
        EXPECT_FALSE(w.world().building());
    }
    // Nesting up to the limits builds.
    TestWorld w;
    // Each of the 100 wrappers takes an object and a list, so the text nests 2 + 200 + 1 = 203
    // levels, below 256, and the 101 objects stay below 128.
    ASSERT_TRUE(w.loadJson("{\"objects\": [" + nestedChildren(100) + "]}")) << w.lastError();
    EXPECT_EQ(w.world().objectCount(), 101u);
}

TEST(SceneLoader, ASceneIndexThatDoesNotParseIsReportedWithItsPlace) {
    TestWorld scratch; // for its temporary folder
    const auto index = scratch.dataDir() / "scenes.json";
    writeFile(index, "[{\"name\": \"A\", \"file\": \"A.json\"},\n {\"name\": \"B\", \"file\": \"B.json\", \"size\": 1e400}]");
    logbuf::drain();
    SceneRegistry scenes;
    // loadIndex reports a fault in two ways: it returns false and writes one log line, with no
    // error string for the caller.
    EXPECT_FALSE(scenes.loadIndex(index));
    auto lines = logbuf::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("scenes.json: [1].size: invalid JSON: number overflow parsing '1e400' at line 2"));
}

TEST(SceneLoader, CopiesOfASelfCopyingTemplateAreRefusedAtRunTime) {
    TestWorld w;
    // The load succeeds although T and U copy each other, because "objects" is empty and nothing
    // copies them yet. The cycle comes to light only when a copy is asked for.
    ASSERT_TRUE(w.loadJson(R"({"templates": {"T": {"name": "T", "children": [{"template": "U"}]},
                                             "U": {"name": "U", "children": [{"template": "T"}]},
                                             "Fine": {"name": "Fine", "children": [{"template": "Leaf"}, {"template": "Leaf"}]},
                                             "Leaf": {"name": "Leaf"}},
                               "objects": []})"))
        << w.lastError();
    logbuf::drain();
    // A failed copy gives a null pointer and a log line. The object count below shows that the
    // parts made before the cycle was noticed are gone too.
    EXPECT_EQ(instantiateTemplate(w.world(), "T"), nullptr);
    auto lines = logbuf::drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("instantiate template 'T': "));
    EXPECT_THAT(lines[0], HasSubstr("template 'T' copies itself: 'T' -> 'U' -> 'T'"));
    EXPECT_EQ(w.world().objectCount(), 0u);
    // The same template twice side by side is no cycle.
    GameObject* fine = instantiateTemplate(w.world(), "Fine");
    ASSERT_NE(fine, nullptr);
    // The check has to go by the templates being copied at that moment. One that remembered each
    // template used so far would refuse the second Leaf.
    EXPECT_EQ(fine->children().size(), 2u);
}

// ---------------------------------------------------------------- whole-file builds and lifecycle

TEST(SceneLoader, FileIsBuiltWholeBeforeAnyAwake) {
    // Cleared before the world is created, because the constructor loads the fixture and the
    // awakes run during that load.
    LoaderLife::journal.clear();
    TestWorld w("engine/lifecycle.json");
    auto* early = w.component<LoaderLife>("/Early");
    ASSERT_NE(early, nullptr);
    // Awake of the first object saw the last object with its fields already set.
    EXPECT_EQ(early->sawName, "Child");
    // The label is a field of another component, so it could be read in awake only because fields
    // are set on all objects before the first callback.
    EXPECT_EQ(early->sawLabel, "late");
    // Awakes run in hierarchy order once everything exists; the inactive subtree sleeps.
    EXPECT_THAT(LoaderLife::journal, ElementsAre("early.awake", "early.onEnable", "late.awake", "late.onEnable"));
}

TEST(Lifecycle, CallbackOrderThroughFramesDeactivationAndDestruction) {
    LoaderLife::journal.clear();
    TestWorld w("engine/lifecycle.json");
    w.frames(2);  // the first frame (1/60 s) has no fixed step; the second has one
    // The first frame adds start, update and lateUpdate, the second fixedUpdate, update and
    // lateUpdate: within a frame the fixed step comes before update.
    EXPECT_THAT(journalOf("late"), ElementsAre("awake", "onEnable", "start", "update", "lateUpdate", "fixedUpdate",
                                               "update", "lateUpdate"));
    LoaderLife::journal.clear();
    w.find("/Late")->setActive(false);
    // A whole frame passes while the object is inactive, and the only entry is the onDisable from
    // setActive.
    w.frames(1);
    EXPECT_THAT(journalOf("late"), ElementsAre("onDisable"));
    w.find("/Late")->setActive(true);
    // destroy only marks the object. It is still there after the call, and the journal shows no
    // onDestroy until a frame has run.
    w.world().destroy(w.find("/Late"));
    EXPECT_THAT(journalOf("late"), ElementsAre("onDisable", "onEnable"));  // start does not run twice
    w.frames(1);
    // The marked object still goes through one full frame, then gets onDisable and onDestroy, in
    // that order. The first two entries are left from the switch off and on above, since the
    // journal was not cleared in between.
    EXPECT_THAT(journalOf("late"), ElementsAre("onDisable", "onEnable", "fixedUpdate", "update", "lateUpdate",
                                               "onDisable", "onDestroy"));
    EXPECT_EQ(w.find("/Late"), nullptr);
}

TEST(Lifecycle, DormantObjectsAwakeWhenActivatedAndStopRoutinesWhenDeactivated) {
    LoaderLife::journal.clear();
    TestWorld w("engine/lifecycle.json");
    // Three frames pass first, to show that an inactive object is not awakened later by the
    // running game.
    w.frames(3);
    auto* sleeper = w.component<LoaderLife>("/Sleeper");
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->awoken());
    EXPECT_TRUE(journalOf("sleeper").empty());
    EXPECT_TRUE(journalOf("dream").empty());

    // Awake and onEnable run inside this call, before the next frame, for the object itself and
    // for "dream", which becomes active with it.
    w.find("/Sleeper")->setActive(true);
    EXPECT_THAT(journalOf("sleeper"), ElementsAre("awake", "onEnable"));
    EXPECT_THAT(journalOf("dream"), ElementsAre("awake", "onEnable"));
    w.frames(1);
    // start does not run on activation: it waits for the next frame and then comes before that
    // frame's other callbacks.
    EXPECT_THAT(journalOf("dream"), ElementsAre("awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"));

    w.call("/Sleeper", "LoaderLife.startTicking");
    // One count when the routine starts and one for each of these three frames make 4.
    w.frames(3);
    EXPECT_EQ(sleeper->ticks, 4);  // once at start, then once a frame
    w.find("/Sleeper")->setActive(false);
    w.frames(3);
    // Activating the object again does not bring the routine back: three more frames leave the
    // count at 4. Code that needs it has to call startTicking again.
    w.find("/Sleeper")->setActive(true);
    w.frames(3);
    EXPECT_EQ(sleeper->ticks, 4);  // deactivation stopped the routine for good
    EXPECT_THAT(journalOf("sleeper"), testing::Contains("onDisable"));
}

// ---------------------------------------------------------------- templates

TEST(SceneLoader, TemplatesOfTheFileWithOverridesAndRelativeReferences) {
    TestWorld w("engine/templates.json");
    GameObject* a = w.find("/Car A");
    ASSERT_NE(a, nullptr);
    // The copy's own entry overrides the template: this car has the tag "hired", while the copy
    // below that sets no tag keeps "car".
    EXPECT_EQ(a->tag, "hired");
    EXPECT_EQ(a->localPosition(), (Vec3{5, 0, 0}));
    GameObject* b = w.find("/Car(Clone)");  // an unnamed copy: the root object's name + "(Clone)"
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag, "car");
    // Looking up by path also finds inactive objects, otherwise this copy could not have been
    // reached above.
    EXPECT_FALSE(b->activeSelf());
    GameObject* red = w.find("/Yard/Red Car(Clone)");  // a template copying a template
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->localPosition(), (Vec3{0, 0, 9}));

    // "~/" is relative to each copy's own root; absolute paths reach the scene.
    for (GameObject* car : {a, b, red}) {
        SCOPED_TRACE(car->name);
        auto* k = car->getComponent<LoaderKinds>();
        ASSERT_NE(k, nullptr);
        // car->find searches below that car only. All three copies come from the same reference
        // text, so a reference resolved once for the template would point two of them at the wrong
        // wheel.
        EXPECT_EQ(k->target.get(), car->find("Wheel"));
        EXPECT_EQ(k->life.get(), car->find("Wheel/Hub")->getComponent<LoaderLife>());
        ASSERT_EQ(k->targets.size(), 2u);
        EXPECT_EQ(k->targets[0].get(), car);
        // This reference is an absolute path, so all three copies share the one Depot in the
        // scene.
        EXPECT_EQ(k->targets[1].get(), w.find("/Depot"));
    }
    // The file's templates stay available for copies while its scene is loaded.
    GameObject* c = instantiateTemplate(w.world(), "Fixtures/Car");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Car(Clone)");
    // A copy made without a parent is added at the end of the scene's root objects.
    EXPECT_EQ(w.world().roots().back(), c);
    EXPECT_EQ(c->getComponent<LoaderKinds>()->target.get(), c->find("Wheel"));
}

// Template files are listed from a quick scan of their text and parsed on first use; whatever the
// scan cannot follow is parsed at start. Either way each file gives the templates a parse would.
TEST(SceneLoader, TemplateFilesGiveTheirTemplatesWhenFirstUsed) {
    namespace fs = std::filesystem;
    TestWorld scratch;
    const fs::path content = scratch.dataDir() / "content";
    // Each text holds something a quick scan could misread: brackets and quotes inside strings
    // (Pack), a "templates" key that occurs only within a comment entry (Deep), a real // comment
    // (Commented), an escaped letter in a name (Escaped), a name given twice, where the last one
    // counts (Twice), and an empty list (Empty). A file without its own "templates" gives one
    // template named after the file. A file that has the key gives none of that name, which is
    // what `absent` checks.
    struct Case {
        const char* file;
        const char* text;
        std::vector<std::pair<std::string, std::string>> made; ///< template name, its root's name
        std::vector<std::string> absent;
    } cases[] = {
        {"Pack.json",
         R"({"templates": {"// note": "x", "P/A": {"name": "a \"}{,\" b", "children": [{"name": "c"}]},
                           "P/B": {"name": "B", "tag": "t,]"}}})",
         {{"P/A", "a \"}{,\" b"}, {"P/B", "B"}},
         {"// note"}},
        {"Deep.json",
         R"({"name": "S", "// later": {"templates": {"Not": {}}}, "children": [{"name": "k"}]})",
         {{"Deep", "S"}},
         {"Not"}},
        {"Commented.json",
         "{\"templates\": {\"C/A\": {\"name\": \"CA\"} // a comment\n}}",
         {{"C/A", "CA"}},
         {"Commented"}},
        {"Escaped.json", R"({"templates": {"E\u0041": {"name": "E"}}})", {{"EA", "E"}}, {"Escaped"}},
        {"Twice.json", R"({"templates": {"T/A": {"name": "1"}, "T/A": {"name": "2"}}})", {{"T/A", "2"}}, {}},
        {"Empty.json", R"({"templates": {}})", {}, {"Empty"}},
    };
    for (const Case& c : cases) writeFile(content / "templates" / c.file, c.text);
    // An empty list is a valid scene index, so the project loads without scenes and without
    // logging an error, which the last check would catch.
    writeFile(content / "scenes/scenes.json", "[]");
    logbuf::drain();
    // The content goes into a world of its own. The scratch world is there only to lend its
    // temporary folder.
    World w;
    loadProjectContent(w, content);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const auto& [name, root] : c.made) {
            // Copying by name is the first use of the template, so a file that was only scanned so
            // far is parsed here.
            GameObject* copy = instantiateTemplate(w, name);
            ASSERT_NE(copy, nullptr) << name;
            // A copy is named after the root object and not after the template: "P/B" gives
            // "B(Clone)".
            EXPECT_EQ(copy->name, root + "(Clone)");
        }
        for (const std::string& name : c.absent) EXPECT_FALSE(w.resources().get<Template>(name)) << name;
    }
    for (const std::string& line : logbuf::drain()) EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
}

TEST(SceneLoader, ProjectContentTemplatesResourcesAndSceneIndex) {
    namespace fs = std::filesystem;
    TestWorld scratch;  // for its temporary folder
    const fs::path content = scratch.dataDir() / "content";
    // A template is known by its path below templates/, here "Props/Crate", while its root object
    // is called "Box". The two names differ so that the checks can tell which one is used.
    writeFile(content / "templates/Props/Crate.json",
              R"({"name": "Box", "tag": "prop", "children": [{"name": "Lid"}],
                  "components": [{"type": "LoaderLife", "label": "crate", "other": {"ref": "~/Lid"}}]})");
    writeFile(content / "templates/Pack.json",
              R"({"templates": {"Pack/A": {"name": "A"}, "Pack/B": {"template": "Pack/A", "name": "B"}}})");
    // Three kinds of damage: text that is not JSON, a number out of range, and sound JSON that
    // names an unknown component. The first is logged while the project loads, the other two only
    // on first use.
    writeFile(content / "templates/Broken.json", "{ not json");
    writeFile(content / "templates/Huge.json", R"({"name": "Huge", "position": [0, 1e400, 0]})");
    writeFile(content / "templates/BadType.json", R"({"components": [{"type": "NoSuchType"}]})");
    // The project's Icons/x is red and the one in First.json green, so the colour shows which of
    // the two was found. Bad/y is there to show that one faulty entry does not take the good one
    // with it.
    writeFile(content / "resources.json", R"({"Icons/x": {"type": "Sprite", "width": 4, "height": 4, "color": [1, 0, 0]},
                                              "Bad/y": {"type": "Nope"}})");
    // The order in this list gives the build index, so "Second" is scene 1.
    writeFile(content / "scenes/scenes.json",
              R"([{"name": "First", "file": "First.json"}, {"name": "Second", "file": "Second.json"}])");
    writeFile(content / "scenes/First.json",
              R"({"scene": "First", "resources": {"Icons/x": {"type": "Sprite", "width": 2, "height": 2, "color": [0, 1, 0]}},
                  "objects": [{"name": "Holder", "components": [{"type": "LoaderKinds", "sprite": {"resource": "Icons/x"}}]},
                              {"template": "Props/Crate"}]})");
    writeFile(content / "scenes/Second.json", R"({"scene": "Second", "objects": [{"name": "Two"}]})");
    // Generated assets beside content/: named by their path below assets/ without the extension.
    fs::create_directories(content.parent_path() / "assets/Pics");
    fs::create_directories(content.parent_path() / "assets/Sounds");
    fs::copy_file(TestWorld::fixturePath("engine/two-by-three.png"), content.parent_path() / "assets/Pics/tiny.png");
    fs::copy_file(TestWorld::fixturePath("engine/quarter-second.wav"), content.parent_path() / "assets/Sounds/q.wav");
    writeFile(content.parent_path() / "assets/Pics/damaged.png", "not a picture");

    logbuf::drain();
    LoaderLife::journal.clear();
    World w;
    loadProjectContent(w, content);
    auto lines = logbuf::drain();
    // The lambda holds a reference to `lines`, so it searches whatever was assigned last. Each
    // later drain replaces the content and removes the earlier messages from the search.
    auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Broken.json: invalid JSON")) << testing::PrintToString(lines);
    EXPECT_TRUE(logged("resources.json: [\"Bad/y\"].type: unknown resource type 'Nope'"));
    // A template file is parsed when one of its templates is first used, and says what is wrong then.
    EXPECT_FALSE(logged("Huge.json"));
    EXPECT_FALSE(logged("BadType.json"));
    EXPECT_FALSE(w.resources().get<Template>("Huge"));
    // The text parses, so the template exists even though its component type is unknown. That
    // fault is logged now, and copying the template further down gives a null pointer.
    EXPECT_TRUE(w.resources().get<Template>("BadType"));
    // Drained again so that the next checks see only what the two lookups wrote, and not the
    // messages from loading the project.
    lines = logbuf::drain();
    EXPECT_TRUE(logged("Huge.json: position[1]: invalid JSON: number overflow parsing '1e400'"));
    EXPECT_TRUE(logged("BadType.json: components[0].type: unknown component type 'NoSuchType'"));

    auto tiny = w.resources().get<Sprite>("Pics/tiny");
    ASSERT_TRUE(tiny && tiny->texture);
    // The sprite is found by its full name "Pics/tiny", while its texture carries only the last
    // part.
    EXPECT_EQ(tiny->texture->name, "tiny");
    EXPECT_EQ(tiny->texture->height, 3);
    auto q = w.resources().get<AudioClip>("Sounds/q");
    ASSERT_TRUE(q);
    EXPECT_DOUBLE_EQ(q->duration, 0.25);
    // Assets are decoded when first looked up: a damaged one says why then and stays missing.
    EXPECT_FALSE(logged("damaged.png"));
    EXPECT_FALSE(w.resources().get<Sprite>("Pics/damaged"));
    lines = logbuf::drain();
    EXPECT_TRUE(logged("damaged.png")) << testing::PrintToString(lines);

    // Scenes by name and by build index; the file's resources go before the project's.
    w.loadScene("First");
    w.runFrames(2); // unloaded at the end of one frame, built at the start of the next
    EXPECT_EQ(w.activeSceneName(), "First");
    GameObject* crate = w.findPath("/Box(Clone)");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag, "prop");
    EXPECT_EQ(crate->getComponent<LoaderLife>()->sawName, "Lid");
    auto* holder = w.findPath("/Holder")->getComponent<LoaderKinds>();
    // Green, so the scene's own resource hides the project's one of the same name.
    EXPECT_EQ(holder->sprite->texture->color, (Color{0, 1, 0, 1}));
    w.loadScene(1);
    w.runFrames(2);
    EXPECT_NE(w.findPath("/Two"), nullptr);
    EXPECT_EQ(w.findPath("/Holder"), nullptr);
    auto projectIcon = w.resources().get<Sprite>("Icons/x");
    ASSERT_TRUE(projectIcon);
    // Red again: the green entry went away with scene First, and the project's entry is visible
    // once more.
    EXPECT_EQ(projectIcon->texture->color, (Color{1, 0, 0, 1}));

    // Runtime copies: named after the template's root object, at the roots or under a parent,
    // created and enabled inside the call.
    LoaderLife::journal.clear();
    // No frame runs between this call and the journal check, so awake and onEnable must have
    // happened before it returned.
    GameObject* copy = instantiateTemplate(w, "Props/Crate");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Box(Clone)");
    EXPECT_EQ(w.roots().back(), copy);
    EXPECT_THAT(journalOf("crate"), ElementsAre("awake", "onEnable"));
    GameObject* two = w.findPath("/Two");
    auto tmpl = w.resources().get<Template>("Pack/B");
    ASSERT_TRUE(tmpl);
    GameObject* b = instantiateTemplate(w, *tmpl, Vec3{1, 2, 3}, Quat::euler(0, 90, 0), two);
    ASSERT_NE(b, nullptr);
    // Pack/B copies Pack/A but sets its own name, and the override decides the name of the copy.
    EXPECT_EQ(b->name, "B(Clone)");
    EXPECT_EQ(b->parent(), two);
    EXPECT_EQ(b->position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(instantiateTemplate(w, "Pack/None"), nullptr);
    EXPECT_EQ(instantiateTemplate(w, "BadType"), nullptr);  // its error is logged, nothing is left
    EXPECT_EQ(w.findPath("/BadType(Clone)"), nullptr);
}

TEST(SceneLoader, ProjectScenesAreRegisteredInBuildOrder) {
    TestWorld w;
    const char* names[] = {"Splash", "Menu", "Level1", "MainMenu", "createTrackScenePlayMode",
                           "CreateGameUsingCreatedTrack", "CreateGameUsingCreatedTrackAndChoice", "RailYard"};
    // The position in `names` is the build index, so the project's scene index has to list these
    // eight scenes in the same order.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(names[i]);
        const SceneEntry* e = w.world().scenes().byIndex(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->name, names[i]);
        std::string err;
        // The name written in the scene file must match the one in the index. If the file gives no
        // name, the empty fallback fails the comparison and `err` says why.
        EXPECT_EQ(sceneNameOfFile(e->file, err).value_or(""), names[i]) << err;
        EXPECT_TRUE(w.loadScene(names[i]));
    }
}

// ---------------------------------------------------------------- live copies

TEST(Copies, CopiesOfLoadedObjectsRemapInnerReferencesAndKeepOuterOnes) {
    TestWorld w;
    w.loadJson(R"({"objects": [
        {"name": "Outside", "components": [{"type": "LoaderLife", "label": "out"}]},
        {"name": "Rig", "children": [{"name": "Arm", "components": [{"type": "LoaderLife", "label": "arm"}]}],
         "components": [{"type": "LoaderKinds", "target": {"ref": "/Rig/Arm"}, "life": {"ref": "/Rig/Arm"},
                         "targets": [{"ref": "/Rig"}, {"ref": "/Outside"}], "lives": [{"ref": "/Outside"}],
                         "stops": [{"name": "s", "marker": {"ref": "/Rig/Arm"}}], "speed": 2.5}]}
    ]})");
    GameObject* rig = w.find("/Rig");
    // The load's result is not checked above, so this is also where a failed load stops the test.
    ASSERT_NE(rig, nullptr);
    // Copies a live object and not a template, so its references are pointers to existing objects
    // and have to be moved over to the copy where they lead inside it.
    GameObject* copy = w.world().instantiate(*rig);
    EXPECT_EQ(copy->name, "Rig(Clone)");
    auto* k = copy->getComponent<LoaderKinds>();
    GameObject* arm = copy->find("Arm");
    ASSERT_TRUE(k && arm);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->target.get(), arm);
    EXPECT_EQ(k->life.get(), arm->getComponent<LoaderLife>());
    // The root counts as inside as well: a reference to the rig itself becomes one to the copy.
    EXPECT_EQ(k->targets[0].get(), copy);
    // Outside is not part of the copied tree, so the copy keeps pointing at the same object as the
    // original.
    EXPECT_EQ(k->targets[1].get(), w.find("/Outside"));
    EXPECT_EQ(k->lives[0].get(), w.find("/Outside")->getComponent<LoaderLife>());
    // The remapping also has to reach into records held in a list, not just the component's direct
    // fields.
    EXPECT_EQ(k->stops[0].marker.get(), arm);

    // A copy placed under its own original copies the original's children only.
    GameObject* inner = w.world().instantiate(*rig, rig);
    EXPECT_EQ(inner->parent(), rig);
    // The rig now has its Arm and the new copy. The copy has only an Arm: had it been attached
    // before the children were gone through, it would have found itself among them.
    ASSERT_EQ(rig->childCount(), 2u);
    EXPECT_EQ(inner->childCount(), 1u);
    EXPECT_EQ(inner->child(0)->name, "Arm");
    // Even below its own original, the copy refers to its own Arm and not to the Arm next to it.
    EXPECT_EQ(inner->getComponent<LoaderKinds>()->target.get(), inner->child(0));
}
