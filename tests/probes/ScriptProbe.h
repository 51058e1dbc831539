#pragma once
// A component and a static class with one reflected member of every kind the script language
// reads and writes. Script scenarios and loader tests put it in fixture scenes; the game itself
// never uses it.
#include <map>
#include <string>
#include <vector>

#include "engine/Reflect.h"

namespace engine {

/// A record (plain struct) passed by value through reflection.
struct ProbeRecord {
    RR_RECORD(ProbeRecord)
    int id = 0;
    std::string title;
    Vec3 at{};
};

enum class ProbeMode { Idle = 0, Busy = 1, Done = 2 };

class ScriptProbe : public Component {
    RR_COMPONENT(ScriptProbe, Component)
public:
    int count = 0;
    float speed = 1.0f;
    double precise = 0.0;
    bool flag = false;
    std::string label;
    char letter = 'a';
    ProbeMode mode = ProbeMode::Idle;
    Vec2 size2{};
    Vec3 offset{};
    Color tint = Color::white();
    Ref<GameObject> target;
    Ref<ScriptProbe> peer;
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Texture> picture;
    std::shared_ptr<AudioClip> clip;
    std::vector<Ref<GameObject>> targets;
    std::vector<int> numbers;
    std::map<std::string, int> counters;
    ProbeRecord record;

    // Counted by the engine's callbacks, read by scenarios about time and activation.
    int awakes = 0, enables = 0, starts = 0, updates = 0, fixedUpdates = 0;
    float elapsed = 0; ///< scaled time summed over updates

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    int add(int a, int b) { return a + b; }
    void hit() { ++count; }
    void hitBy(int n) { count += n; }
    void say(std::string text);
    void complain(std::string text);
    /// Overloads told apart by the JSON kind of their one argument; each names its form.
    std::string kindOf(int v);
    std::string kindOfText(std::string v);
    std::string kindOfObjects(std::vector<Ref<GameObject>> v);
    std::string kindOfTexts(std::vector<std::string> v);
    std::string kindOfVector(Vec3 v);
    std::string describeTarget(Ref<GameObject> g);
    std::string describePeer(Ref<ScriptProbe> p);
    std::string clipName(std::shared_ptr<AudioClip> c);
    ProbeRecord makeRecord(int id, std::string title);
    void takeRecord(ProbeRecord r) { record = std::move(r); }
    std::string letterTwice(char c) { return std::string(2, c); }
    Ref<GameObject> targetOrNone() const { return target; }
    Ref<ScriptProbe> peerOrNone() const { return peer; }
};

/// Static fields and methods for `get-static`, `set-static` and `call-static`.
class ScriptProbeStatics {
    RR_STATIC_CLASS(ScriptProbeStatics)
public:
    static inline int counter = 0;
    static inline std::string motto = "steady";
    static int twice(int v) { return 2 * v; }
    static void bump() { ++counter; }
};

} // namespace engine
