// The web backend: the game in a browser page, built with emscripten. The
// page's script (web/zorblix.js) owns the canvas, the keyboard, Web Audio
// and the SoundFont synthesiser; this side hands it frames, sounds and
// music, is told of the keys as they go down and up, passes them and the
// port's keys to the port's session (platform/port_session.h), which
// decides what they do, and waits through Asyncify, so the game's own
// loops and sleeps run unchanged.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/backend.h"
#include "platform/port.h"

// The desktop's longest rest in the title menu between two looks at the keys.
constexpr double DesktopMenuRestMs = 10;

struct WebOptions {
  double TickMs = 15.625;  // the game timer's period
  int MusicVolume = 100, EffectsVolume = 100;  // percent, as the player left them on the last visit
  // The title menu's longest rest between two looks at the keys; a key ends
  // it at once. A demo played back looks as often as the desktop did (its
  // keys come by the look, and none ends a rest), so it rests as briefly.
  double MenuRestMs = 250;
};

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options);

// Hands the page what it needs of the program, from the program's own
// tables, an entry at a time as JavaScript objects (web/zorblix.js puts them
// in its table): the port's keys it passes on (their browser names,
// modifiers, numbers and commands), every command of the port by name (for
// its own buttons), the input states by name (which the page may press
// itself) with the keys that hold them (for the page's help), the game
// controllers' buttons and dead zone, the volume bar's time and the sound
// mix's levels. A new command or key of the port reaches the page with no
// change here.
void GivePageTables(std::span<const KeyBinding> keyMap);

// The browser's names of the keys (KeyboardEvent.code) of a Windows
// virtual-key code: none for a code the key map does not use. The numeric
// pad's digits keep their names with NumLock on or off.
std::span<const std::string_view> CodesOfVirtualKey(int virtualKey);
// Every key name of the table, each once, in the table's order.
std::span<const std::string_view> AllKeyCodes();

// A game controller's button on the page, by its number in the browser's
// standard layout, and the input state it holds. The D-pad and the left
// stick (past PadDeadZone) steer, A or Start is Enter, B or Back is Esc.
struct PagePadButton {
  int Button;
  InputState State;
};
std::span<const PagePadButton> PagePadButtons();
constexpr int PagePadPauseButton = 3;  // Y, as on the desktop: the port's, never the game's
