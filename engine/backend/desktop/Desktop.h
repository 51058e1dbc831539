#pragma once
// The desktop the window runs on: its real clock and its address opener, for the Device service.
#include <string>

#include "engine/services/Device.h"

namespace engine {

/// The system's clock and the time zone's current offset.
ClockReading systemClock();

/// Hands `url` to the desktop's opener (xdg-open) in a detached process, the address as one
/// argument and no shell. False, with the reason, when it cannot be started.
bool openWithDesktop(const std::string& url, std::string& err);

/// The window's set-up of the device: the system clock, and addresses handed to the opener.
void useDesktop(Device& device);

/// A recorded session's set-up: addresses handed to the opener as in play, but the virtual clock
/// set to the system's time now (whole seconds) and moving with the game's frames, so a replay
/// that sets the same time reads the same clock.
void useDesktopForRecording(Device& device);

} // namespace engine
