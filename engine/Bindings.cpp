/*
 * Keeps the registered key tables and answers from them which default key a pressed key or pad
 * control stands for and what the key help lists; it also edits the player's added keys. Each
 * question first picks its tables, either by scene name alone or by asking their callbacks about
 * the world, then passes them to a shared helper. The helpers walk tables and bindings in
 * registration order, so the first match wins when two claim the same key.
 */
#include "engine/Bindings.h"

#include <algorithm>
#include <memory>

#include "engine/World.h"

namespace engine {

namespace {
// A function-local static is built on the first call, so static initialisers in other files can
// register at any point of start-up. Holding each table by pointer keeps its address fixed while
// the vector grows, which the raw pointers given out by bindingsFor rely on.
std::vector<std::unique_ptr<BindingTable>>& tables() {
    static std::vector<std::unique_ptr<BindingTable>> t;
    return t;
}

std::string joinKeys(const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : " / ") + k;
    return out;
}
} // namespace

bool registerBindings(BindingTable table) {
    tables().push_back(std::make_unique<BindingTable>(std::move(table)));
    return true;
}

std::vector<const BindingTable*> bindingsFor(const std::string& scene) {
    std::vector<const BindingTable*> out;
    for (const auto& t : tables())
        if (t->scene.empty() || t->scene == scene) out.push_back(t.get());
    return out;
}

namespace {
// A callback that is not set counts as true. Key lookups pass `inForce` true; the key help passes
// false, so it still lists a table whose keys are suspended for the moment.
std::vector<const BindingTable*> applying(World& world, bool inForce) {
    std::vector<const BindingTable*> out;
    for (const BindingTable* t : bindingsFor(world.activeSceneName()))
        if ((!t->applies || t->applies(world)) && (!inForce || !t->inForce || t->inForce(world))) out.push_back(t);
    return out;
}
} // namespace

std::vector<const BindingTable*> bindingsInForce(World& world) { return applying(world, true); }

namespace {
std::string boundKeyIn(const std::vector<const BindingTable*>& in, const ControlsConfig& controls,
                       const std::string& physical) {
    for (const BindingTable* t : in)
        for (const Binding& b : t->bindings) {
            // Only the player's keys are searched. With "h" as the default of "horn" and "f" added
            // in the controls, "f" becomes "h"; a default key that matches nothing here falls
            // through and comes back unchanged. A binding without default keys is skipped, having
            // no key to return.
            auto it = controls.keys.find(b.action);
            if (it == controls.keys.end() || b.keys.empty()) continue;
            if (std::find(it->second.begin(), it->second.end(), physical) != it->second.end()) return b.keys.front();
        }
    return physical;
}

std::string padKeyIn(const std::vector<const BindingTable*>& in, const std::string& padControl) {
    for (const BindingTable* t : in)
        for (const Binding& b : t->bindings)
            if (!b.keys.empty() && std::find(b.pad.begin(), b.pad.end(), padControl) != b.pad.end())
                return b.keys.front();
    return {};
}

std::vector<KeyHelpEntry> entriesIn(const std::vector<const BindingTable*>& in, const ControlsConfig& controls) {
    std::vector<KeyHelpEntry> out;
    for (const BindingTable* t : in)
        for (const Binding& b : t->bindings) {
            std::vector<std::string> keys = b.keys;
            bool changed = false;
            // Only keys that are not already defaults are appended and mark the entry as changed,
            // so a controls file that repeats the default "h" alters nothing. Defaults "h" plus an
            // added "f" and pad "a" read "h / f  (pad a)".
            if (auto it = controls.keys.find(b.action); it != controls.keys.end())
                for (const auto& k : it->second)
                    if (std::find(keys.begin(), keys.end(), k) == keys.end()) {
                        keys.push_back(k);
                        changed = true;
                    }
            std::string label = joinKeys(keys);
            if (!b.pad.empty()) label += "  (pad " + joinKeys(b.pad) + ")";
            out.push_back({b.action, label, t->title + ": " + b.what, changed});
        }
    return out;
}

std::vector<std::pair<std::string, std::string>> keyHelpRowsIn(const std::vector<const BindingTable*>& in,
                                                               const ControlsConfig& controls) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const KeyHelpEntry& e : entriesIn(in, controls)) rows.emplace_back(e.keys, e.what);
    return rows;
}
} // namespace

std::string boundKey(const std::string& scene, const ControlsConfig& controls, const std::string& physical) {
    return boundKeyIn(bindingsFor(scene), controls, physical);
}
std::string boundKey(World& world, const ControlsConfig& controls, const std::string& physical) {
    return boundKeyIn(bindingsInForce(world), controls, physical);
}
std::string padKey(const std::string& scene, const std::string& padControl) {
    return padKeyIn(bindingsFor(scene), padControl);
}
std::string padKey(World& world, const std::string& padControl) { return padKeyIn(bindingsInForce(world), padControl); }
std::vector<std::pair<std::string, std::string>> keyHelpRows(const std::string& scene, const ControlsConfig& controls) {
    return keyHelpRowsIn(bindingsFor(scene), controls);
}
std::vector<std::pair<std::string, std::string>> keyHelpRows(World& world, const ControlsConfig& controls) {
    return keyHelpRowsIn(applying(world, false), controls);
}
std::vector<KeyHelpEntry> keyHelpEntries(World& world, const ControlsConfig& controls) {
    return entriesIn(applying(world, false), controls);
}

bool addBoundKey(ControlsConfig& controls, const std::string& action, const std::string& key) {
    // This creates an empty list for a new action. The loop below must spare that entry even while
    // it is empty, because `mine` refers to it; erasing other map entries leaves the reference
    // valid.
    auto& mine = controls.keys[action];
    if (std::find(mine.begin(), mine.end(), key) != mine.end()) return false;
    for (auto it = controls.keys.begin(); it != controls.keys.end();) {
        auto& keys = it->second;
        if (it->first != action) keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        // An action that loses its last added key is dropped from the map. Adding "f" to "brake"
        // when "horn" holds just "f" removes "horn" altogether.
        it = keys.empty() && it->first != action ? controls.keys.erase(it) : std::next(it);
    }
    mine.push_back(key);
    return true;
}

} // namespace engine
