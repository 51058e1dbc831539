#pragma once
// SDL events handed to the engine: keys by name, the mouse as a finger, the screen size, and the
// game's request to quit.
#include <string>

namespace engine {
class World;
struct ControlsConfig;
/// The engine's name of an SDL key, "" for a key the game has no name for.
std::string windowKeyName(int sdlKey);
/// A key, through the player's added bindings of the active scene when `controls` is given.
void windowKey(World& world, int sdlKey, bool down, const ControlsConfig* controls = nullptr);
/// Whether a navigation key (arrows, Tab, Enter) is free for menu navigation in the scene: no
/// table in force binds it.
bool windowKeyNavigates(World& world, int sdlKey);
void windowText(World& world, const char* utf8);
void windowPointerMove(World& world, float x, float y);
void windowPointerButton(World& world, float x, float y, bool down);
void windowScreenSize(World& world, int w, int h);
bool windowQuitRequested(World& world);
/// Loads the UI font (DejaVu Sans) into Dear ImGui.
void loadUiFonts();
} // namespace engine
