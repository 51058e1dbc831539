#pragma once
// Key bindings as each game folder lists them: one small table per folder, per scene, naming
// each action, the keys that drive it and what it does. The key names are the ones the folder's
// own key handling reads, so a key the player adds in the controls file ("keys": {"horn": ["f"]})
// reaches the same operation as the action's first key. The window's key help (F2) lists the
// tables of the scene shown.
#include <functional>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Reflect.h"

namespace engine {

class World;

struct Binding {
    std::string action;            ///< the name in the controls file ("horn")
    std::vector<std::string> keys; ///< default keys, engine key names; the first is the one pushed
    std::string what;              ///< what it does, for the key help
    /// Game-controller controls that drive it: buttons "a" "b" "x" "y" "start" "dpleft" …, a
    /// trigger "lefttrigger" "righttrigger", or a stick direction "leftx-" "leftx+" "lefty-" "lefty+".
    std::vector<std::string> pad;
};

struct BindingTable {
    std::string title; ///< "Train", "Truck", "Menus"
    std::string scene; ///< the scene it applies in; "" for every scene
    std::vector<Binding> bindings;
    /// When set, the table belongs to the scene only while this holds (the train's table in a
    /// train level, not in a truck round): the key help lists it then.
    std::function<bool(World&)> applies{};
    /// When set, the table is in force only while this holds too (the train's keys while the
    /// train is driven, not under a dialog); a table out of force binds nothing, so its keys and
    /// pad controls move the button selection instead.
    std::function<bool(World&)> inForce{};
};

/// Adds a table (game folders, from a static initialiser: RR_KEY_BINDINGS).
bool registerBindings(BindingTable table);
/// The tables that apply in `scene`, in the order they were registered.
std::vector<const BindingTable*> bindingsFor(const std::string& scene);

/// The tables of the scene shown that are in force now.
std::vector<const BindingTable*> bindingsInForce(World& world);

/// The key name a pressed key `physical` stands for in `scene`: the first key of the action whose
/// keys in the controls file include it, else `physical` itself.
std::string boundKey(const std::string& scene, const ControlsConfig& controls, const std::string& physical);
/// The same for the tables in force in `world`.
std::string boundKey(World& world, const ControlsConfig& controls, const std::string& physical);

/// The key name of the action a pad control drives in `scene`, or "" when none does.
std::string padKey(const std::string& scene, const std::string& padControl);
std::string padKey(World& world, const std::string& padControl);

/// Rows for the key help: (keys, "Title: what"), the player's added keys included.
std::vector<std::pair<std::string, std::string>> keyHelpRows(const std::string& scene, const ControlsConfig& controls);
/// The rows of the tables that apply in `world` (the key help of the scene as it is played).
std::vector<std::pair<std::string, std::string>> keyHelpRows(World& world, const ControlsConfig& controls);

/// One action of the key help, with what the bindings screen needs to change it.
struct KeyHelpEntry {
    std::string action;   ///< the name in the controls file
    std::string keys;     ///< its keys (the added ones included) and pad controls, as shown
    std::string what;     ///< "Title: what it does"
    bool changed = false; ///< the player added keys to it
};
std::vector<KeyHelpEntry> keyHelpEntries(World& world, const ControlsConfig& controls);

/// The player binds `key` to `action`: it joins the action's added keys and leaves any other
/// action's, so a key drives one action. False when it is already the action's.
bool addBoundKey(ControlsConfig& controls, const std::string& action, const std::string& key);

} // namespace engine

#define RR_KEY_BINDINGS(...)                                                                                           \
    static const bool RR_CONCAT(rr_key_bindings_, __COUNTER__) = ::engine::registerBindings(__VA_ARGS__)
