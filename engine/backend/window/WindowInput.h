#pragma once
// SDL events handed to the engine: keys by name, the mouse as a finger, the screen size, and the
// game's request to quit.
namespace engine {
class World;
struct ControlsConfig;
/// A key, through the player's added bindings of the active scene when `controls` is given.
void windowKey(World& world, int sdlKey, bool down, const ControlsConfig* controls = nullptr);
/// A pad control ("a", "dpleft", "righttrigger", "leftx-" …) went down or up: the key of the action
/// the scene binds it to, else menu navigation (d-pad or stick moves the selection, A presses,
/// B is the back key).
void windowPadControl(World& world, const char* control, bool down);
/// Moves the selection among the shown, interactable buttons (`step` -1 back, +1 on; the first
/// move selects the first button), or presses the selected one.
void windowNavigate(World& world, int step);
void windowPressSelected(World& world);
/// Whether a key (an engine key name) is free for menu navigation in the scene: no table binds it.
bool windowKeyNavigates(World& world, int sdlKey);
void windowText(World& world, const char* utf8);
void windowPointerMove(World& world, float x, float y);
void windowPointerButton(World& world, float x, float y, bool down);
void windowScreenSize(World& world, int w, int h);
bool windowQuitRequested(World& world);
/// Loads the UI font (DejaVu Sans) into Dear ImGui.
void loadUiFonts();
} // namespace engine
