// Turns the window's SDL events into the program's key events. One key press gives one event:
// the characters it types (from SDL text input, so "+" works on any layout and the keypad),
// or else its PC key value, or else a bare key-down (a Modifier event). Ctrl+Break never
// becomes a key. Full-screen and screenshot keys and window changes go to the window itself,
// and so do the time keys, once the window has somewhere to put them.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "console/keys.h"
#include "runs/time_keys.h"
#include "window/sdl/sdl_window_control.h"

namespace ruitvlk {

class SdlKeyTranslator {
 public:
  explicit SdlKeyTranslator(WindowControl& window) : window_(window) {}

  // From now on the time keys go to `out` (held keys repeat the steps), not to the program.
  void takeTimeKeys(std::deque<TimeKey>& out) { timeKeys_ = &out; }

  // Translates one event, appending what it yields to `out`.
  void feed(const SDL_Event& event, std::deque<KeyEvent>& out);
  // The events queued so far are all fed: a key press still waiting for its text has none.
  void flush(std::deque<KeyEvent>& out);

 private:
  void keyDown(const SDL_KeyboardEvent& key, std::deque<KeyEvent>& out);
  void textInput(const char* text, std::deque<KeyEvent>& out);

  WindowControl& window_;
  std::deque<TimeKey>* timeKeys_ = nullptr;
  // A key press that may still type text: SDL queues its text right after the key-down.
  std::optional<SDL_KeyboardEvent> awaitingText_;
  // The Esc that closed the help is still held: its repeats belong to it, not to the program.
  bool escClosedHelp_ = false;
};

}  // namespace ruitvlk
