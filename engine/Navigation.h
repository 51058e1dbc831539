#pragma once
// Moving the button selection with the keyboard or a pad, and pressing the selected button.
// The selection moves by screen position: a direction picks the nearest shown button that way,
// next/previous go through the buttons in reading order (top to bottom, then left to right).
// Only the buttons of the topmost canvas that a tap at their centre reaches count, so a dialog
// keeps the selection and a panel hides the buttons it covers.
// Every move and press reports itself to a session recorder (`navigate ...`), so a replay
// repeats it against the same screen.
#include <optional>
#include <string>

namespace engine {

class World;
class GameObject;

enum class NavMove { Next, Previous, Left, Right, Up, Down };

/// "next", "previous", "left", "right", "up", "down" (and back).
std::optional<NavMove> navMoveNamed(const std::string& name);
const char* navMoveName(NavMove m);

/// Moves the selection among the shown, interactable buttons. With nothing selected (or the
/// selected button gone) any move selects the first button in reading order.
void navigate(World& world, NavMove move);
/// Presses the selected button. With nothing selected it selects the first button, and presses
/// it when it is the only one shown (a dialog's lone OK takes one press).
void pressSelected(World& world);
/// The button last selected by navigate/pressSelected while it is still the selection (the
/// window marks it); nullptr after a pointer selected something else or it went away.
GameObject* navigatedSelection(World& world);

/// Whether `key` (an engine key name) is free for menu navigation in the scene shown: no
/// binding table in force binds it.
bool keyFreeForNavigation(World& world, const std::string& key);

/// A game-controller control went down or up: the key of the action bound to it in the scene
/// shown, else menu navigation (d-pad or left stick moves the selection, A presses, B is the back
/// key).
void padControl(World& world, const std::string& control, bool down);

} // namespace engine
