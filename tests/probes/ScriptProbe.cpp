/*
 * Binds a test component, a record and a static class to the text names by which scripts and scene
 * files reach them, and defines the component's callbacks and larger methods. The engine's
 * callbacks only count, sum time and log, so a scenario can read back what ran. The other methods
 * turn their arguments into text that shows which form was called and what arrived. Some share
 * state: say sets the label that describePeer reports, and makeRecord copies the probe's offset.
 */
#include "probes/ScriptProbe.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void ProbeRecord::bind(RecordBinder<ProbeRecord>& b) {
    b.field("id", &ProbeRecord::id).field("title", &ProbeRecord::title).field("at", &ProbeRecord::at);
}
RR_REGISTER_RECORD(ProbeRecord)

void ScriptProbe::bind(Binder<ScriptProbe>& b) {
    // Scripts see the shared names hit and kindOf, while each overload has its own C++ name, so
    // its member pointer needs no cast. The callback counters are bound with a getter and no
    // setter. A new member stays out of reach by name until it is added here.
    b.field("count", &ScriptProbe::count)
        .field("speed", &ScriptProbe::speed)
        .field("precise", &ScriptProbe::precise)
        .field("flag", &ScriptProbe::flag)
        .field("label", &ScriptProbe::label)
        .field("letter", &ScriptProbe::letter)
        .field("mode", &ScriptProbe::mode)
        .field("size2", &ScriptProbe::size2)
        .field("offset", &ScriptProbe::offset)
        .field("tint", &ScriptProbe::tint)
        .field("target", &ScriptProbe::target)
        .field("peer", &ScriptProbe::peer)
        .field("icon", &ScriptProbe::icon)
        .field("picture", &ScriptProbe::picture)
        .field("clip", &ScriptProbe::clip)
        .field("targets", &ScriptProbe::targets)
        .field("numbers", &ScriptProbe::numbers)
        .field("counters", &ScriptProbe::counters)
        .field("record", &ScriptProbe::record)
        .property<int>("awakes", [](const ScriptProbe& p) { return p.awakes; })
        .property<int>("enables", [](const ScriptProbe& p) { return p.enables; })
        .property<int>("starts", [](const ScriptProbe& p) { return p.starts; })
        .property<int>("updates", [](const ScriptProbe& p) { return p.updates; })
        .property<int>("fixedUpdates", [](const ScriptProbe& p) { return p.fixedUpdates; })
        .property<float>("elapsed", [](const ScriptProbe& p) { return p.elapsed; })
        .method("add", &ScriptProbe::add)
        .method("hit", &ScriptProbe::hit)
        .method("hit", &ScriptProbe::hitBy)
        .method("say", &ScriptProbe::say)
        .method("complain", &ScriptProbe::complain)
        .method("kindOf", &ScriptProbe::kindOf)
        .method("kindOf", &ScriptProbe::kindOfText)
        .method("kindOf", &ScriptProbe::kindOfObjects)
        .method("kindOf", &ScriptProbe::kindOfTexts)
        .method("kindOf", &ScriptProbe::kindOfVector)
        .method("describeTarget", &ScriptProbe::describeTarget)
        .method("describePeer", &ScriptProbe::describePeer)
        .method("clipName", &ScriptProbe::clipName)
        .method("makeRecord", &ScriptProbe::makeRecord)
        .method("takeRecord", &ScriptProbe::takeRecord)
        .method("letterTwice", &ScriptProbe::letterTwice)
        .method("targetOrNone", &ScriptProbe::targetOrNone)
        .method("peerOrNone", &ScriptProbe::peerOrNone);
}
RR_REGISTER(ScriptProbe)

void ScriptProbeStatics::bind(Binder<ScriptProbeStatics>& b) {
    // These members belong to the process and not to a world, so a value left in counter or motto
    // carries over into the next world until something sets it again.
    b.staticField("counter", &ScriptProbeStatics::counter)
        .staticField("motto", &ScriptProbeStatics::motto)
        .staticMethod("twice", &ScriptProbeStatics::twice)
        .staticMethod("bump", &ScriptProbeStatics::bump);
}
RR_REGISTER(ScriptProbeStatics)

void ScriptProbe::awake() { ++awakes; }
void ScriptProbe::onEnable() { ++enables; }
void ScriptProbe::start() {
    ++starts;
    log("ScriptProbe " + gameObject().path() + " started");
}
void ScriptProbe::update() {
    ++updates;
    // The frame's time is narrowed to float before it is added, so the sum gathers rounding and is
    // best compared with a tolerance.
    elapsed += float(world().deltaTime());
}
void ScriptProbe::fixedUpdate() { ++fixedUpdates; }

// The text is kept as well as logged: after say("hi"), describePeer for this probe gives its path
// followed by "hi".
void ScriptProbe::say(std::string text) {
    label = text;
    log(gameObject().name + " says " + text);
}
// This goes out as an error line and, unlike say, leaves label alone.
void ScriptProbe::complain(std::string text) { logError(gameObject().name + " complains: " + text); }

std::string ScriptProbe::kindOf(int v) { return "int " + std::to_string(v); }
std::string ScriptProbe::kindOfText(std::string v) { return "text " + v; }
std::string ScriptProbe::kindOfObjects(std::vector<Ref<GameObject>> v) {
    std::string s = "objects";
    // An empty reference still takes its place in the list: an object A and an empty reference
    // give "objects A none". An empty list gives just "objects".
    for (auto& g : v) s += " " + (g ? g->name : std::string("none"));
    return s;
}
std::string ScriptProbe::kindOfTexts(std::vector<std::string> v) {
    std::string s = "texts";
    for (auto& t : v) s += " " + t;
    return s;
}
std::string ScriptProbe::kindOfVector(Vec3 v) {
    char buf[96];
    // %g drops trailing zeros and keeps six significant digits, so (1, 2.5, 0) reads "vector 1 2.5
    // 0". Three floats in this form fit well within the buffer.
    std::snprintf(buf, sizeof buf, "vector %g %g %g", double(v.x), double(v.y), double(v.z));
    return buf;
}
std::string ScriptProbe::describeTarget(Ref<GameObject> g) { return g ? g->path() : "none"; }
std::string ScriptProbe::describePeer(Ref<ScriptProbe> p) {
    return p ? p->gameObject().path() + " " + p->label : "none";
}
std::string ScriptProbe::clipName(std::shared_ptr<AudioClip> c) { return c ? c->name : "none"; }
// The values follow the record's field order: id, title, then at, which takes the probe's current
// offset.
ProbeRecord ScriptProbe::makeRecord(int id, std::string title) { return {id, std::move(title), offset}; }

} // namespace engine
