/*
 * Feeds hand-made SDL events to SdlKeyTranslator and checks what comes out: key events for the
 * program, time keys in a queue of their own, and calls on the window. SDL reports a press as a
 * key-down and, if it types something, a separate text event, so much here is about one press
 * giving one event. The tests mostly go through translate(), which feeds a batch, flushes and
 * turns the result into short strings; CountingWindow records the calls that the window gets.
 */
#include "window/sdl/sdl_key_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace ruitvlk {
namespace {

// Stands in for the real window: it counts calls and keeps just enough state for the help to open
// and close.
class CountingWindow final : public WindowControl {
 public:
  void toggleFullscreen() override { ++toggles; }
  void redraw() override { ++redraws; }
  void saveScreenshot() override { ++screenshots; }
  void toggleHelp() override {
    helpShown = !helpShown;
    ++helpToggles;
  }
  // The result says whether there was a help to close, by which an Esc is either used up here or
  // passed on to the program.
  bool closeHelp() override {
    const bool was = helpShown;
    helpShown = false;
    return was;
  }
  bool helpShown = false;
  int helpToggles = 0;
  int screenshots = 0;
  int toggles = 0;
  int redraws = 0;
};

// Builds a press without its text; a test that wants a typed character adds text() after it, as
// SDL sends the two apart.
SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false,
                  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  event.key.keysym.scancode = scancode;
  return event;
}

SDL_Event keyUp(SDL_Keycode key) {
  SDL_Event event = keyDown(key);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

SDL_Event text(const char* typed) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the array, and the event starts out zeroed, so the text ends
  // in a zero byte even when cut.
  std::strncpy(event.text.text, typed, sizeof event.text.text - 1);
  return event;
}

SDL_Event windowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

SDL_Event quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// "key 2b" (the value's bytes in hex), "modifier", "break" or "close".
std::string describe(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::Key: {
      std::string text = "key";
      // Unsigned, so that a byte above 7f does not turn negative and index outside kHex. The byte
      // 2b gives 2b >> 4 = 2 and 2b & 15 = 11, written as "2b".
      for (const unsigned char c : event.value) {
        static constexpr char kHex[] = "0123456789abcdef";
        text += ' ';
        text += kHex[c >> 4];
        text += kHex[c & 15];
      }
      return text;
    }
    case KeyEvent::Kind::Modifier:
      return "modifier";
    case KeyEvent::Kind::Break:
      return "break";
    case KeyEvent::Kind::Close:
      return "close";
  }
  return "?";
}

// What a batch of SDL events (as one pump of the queue finds them) gives.
std::vector<std::string> translate(const std::vector<SDL_Event>& events, WindowControl& window) {
  // A new translator for each batch: no held key carries over from one call to the next, while the
  // window's state does.
  SdlKeyTranslator translator(window);
  std::deque<KeyEvent> out;
  for (const SDL_Event& event : events) {
    translator.feed(event, out);
  }
  // A last key-down without text can be judged only when the batch ends: Ctrl with a letter gives
  // "modifier" because no text followed.
  translator.flush(out);
  std::vector<std::string> described;
  for (const KeyEvent& event : out) {
    described.push_back(describe(event));
  }
  return described;
}

using Described = std::vector<std::string>;

// A key-down followed by its text gives the text alone; one that types nothing usable gives
// "modifier", a bare key-down. So Shift, then = with the text "+", gives "modifier" for Shift and
// "key 2b" for the other two events. The bytes C3 A9 are one UTF-8 character outside ASCII, hence
// "modifier" too. Keys without a character give two bytes, the first of them 0.
TEST(SdlKeyTranslator, EachPressGivesOneEvent) {
  const struct {
    const char* name;
    std::vector<SDL_Event> events;
    Described expected;
  } cases[] = {
      {"a digit types its character, not also a key value",
       {keyDown(SDLK_2), text("2"), keyUp(SDLK_2)},
       {"key 32"}},
      {"+ on the keypad", {keyDown(SDLK_KP_PLUS), text("+")}, {"key 2b"}},
      {"+ with Shift: Shift goes down first",
       {keyDown(SDLK_LSHIFT), keyDown(SDLK_EQUALS, KMOD_LSHIFT), text("+")},
       {"modifier", "key 2b"}},
      {"an upper-case letter comes as typed",
       {keyDown(SDLK_a, KMOD_LSHIFT), text("A")},
       {"key 41"}},
      {"Shift alone", {keyDown(SDLK_LSHIFT), keyUp(SDLK_LSHIFT)}, {"modifier"}},
      {"Ctrl with a letter types nothing", {keyDown(SDLK_a, KMOD_LCTRL)}, {"modifier"}},
      {"a letter typing no ASCII character", {keyDown(SDLK_2), text("\xC3\xA9")}, {"modifier"}},
      {"an input method typing two characters at once", {text("ab")}, {"key 61", "key 62"}},
      {"a held key repeats",
       {keyDown(SDLK_x), text("x"), keyDown(SDLK_x, 0, true), text("x")},
       {"key 78", "key 78"}},
      {"a held modifier does not go down again",
       {keyDown(SDLK_LSHIFT), keyDown(SDLK_LSHIFT, KMOD_LSHIFT, true)},
       {"modifier"}},
      {"function keys", {keyDown(SDLK_F2), keyDown(SDLK_F10)}, {"key 00 3c", "key 00 44"}},
      {"arrows and the editing keys",
       {keyDown(SDLK_HOME), keyDown(SDLK_UP), keyDown(SDLK_PAGEUP), keyDown(SDLK_LEFT),
        keyDown(SDLK_RIGHT), keyDown(SDLK_END), keyDown(SDLK_DOWN), keyDown(SDLK_PAGEDOWN),
        keyDown(SDLK_INSERT), keyDown(SDLK_DELETE)},
       {"key 00 47", "key 00 48", "key 00 49", "key 00 4b", "key 00 4d", "key 00 4f", "key 00 50",
        "key 00 51", "key 00 52", "key 00 53"}},
      {"a held arrow repeats",
       {keyDown(SDLK_UP), keyDown(SDLK_UP, 0, true)},
       {"key 00 48", "key 00 48"}},
      {"control characters",
       {keyDown(SDLK_RETURN), keyDown(SDLK_KP_ENTER), keyDown(SDLK_ESCAPE), keyDown(SDLK_TAB),
        keyDown(SDLK_BACKSPACE)},
       {"key 0d", "key 0d", "key 1b", "key 09", "key 08"}},
      {"Ctrl+Pause as X11 reports it",
       {keyDown(SDLK_LCTRL), keyDown(SDLK_PAUSE, KMOD_LCTRL, false, SDL_SCANCODE_PAUSE)},
       {"modifier", "break"}},
      {"Ctrl+ScrollLock", {keyDown(SDLK_SCROLLLOCK, KMOD_RCTRL)}, {"break"}},
      {"the Pause scan code under another key code",
       {keyDown(SDLK_UNKNOWN, KMOD_LCTRL, false, SDL_SCANCODE_PAUSE)},
       {"break"}},
      {"Pause without Ctrl is no break", {keyDown(SDLK_PAUSE)}, {"modifier"}},
      {"the window closes", {keyDown(SDLK_LSHIFT), quit()}, {"modifier", "close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingWindow window;
    EXPECT_EQ(translate(c.events, window), c.expected);
    EXPECT_EQ(window.toggles, 0);
    EXPECT_EQ(window.screenshots, 0);
  }
}

// Four presses give three screenshots: PrintScreen, F12 and Alt+PrintScreen count, the repeat of
// F12 does not.
TEST(SdlKeyTranslator, ScreenshotKeysGoToTheWindowOnly) {
  CountingWindow window;
  // Not even a bare key-down is left, which would end a pause.
  EXPECT_EQ(translate({keyDown(SDLK_PRINTSCREEN), keyDown(SDLK_F12),
                       keyDown(SDLK_PRINTSCREEN, KMOD_LALT), keyDown(SDLK_F12, 0, true)},
                      window),
            Described{});
  // A held key takes one screenshot.
  EXPECT_EQ(window.screenshots, 3);
  EXPECT_EQ(window.toggles, 0);
}

// Enter belongs to the window only together with Alt, left or right; alone it gives the program
// "key 0d". F11 and the two Alt+Enter presses make three toggles, and the repeat of F11 adds none.
TEST(SdlKeyTranslator, FullScreenKeysGoToTheWindowOnly) {
  CountingWindow window;
  EXPECT_EQ(translate({keyDown(SDLK_F11), keyDown(SDLK_RETURN, KMOD_LALT),
                       keyDown(SDLK_KP_ENTER, KMOD_RALT), keyDown(SDLK_F11, 0, true)},
                      window),
            Described{});
  // A held key toggles once.
  EXPECT_EQ(window.toggles, 3);
}

// Once the window takes them, the time keys reach the program not even as a bare key-down
// (which would end a pause); held down, the steps repeat and nothing else does.
TEST(SdlKeyTranslator, TimeKeysGoToTheWindowOnly) {
  CountingWindow window;
  SdlKeyTranslator translator(window);
  std::deque<TimeKey> timeKeys;
  // Later feeds fill this queue, so it must outlive them. Without this call the arrows and editing
  // keys go to the program as key values, as in EachPressGivesOneEvent.
  translator.takeTimeKeys(timeKeys);
  std::deque<KeyEvent> out;
  for (const SDL_Event& event :
       {keyDown(SDLK_F5), keyDown(SDLK_F5, 0, true), keyDown(SDLK_LEFT),
        keyDown(SDLK_LEFT, 0, true), keyDown(SDLK_RIGHT), keyDown(SDLK_PAGEUP),
        keyDown(SDLK_PAGEDOWN, KMOD_LCTRL), keyDown(SDLK_PAGEUP, KMOD_RCTRL),
        keyDown(SDLK_PAGEDOWN), keyDown(SDLK_HOME), keyDown(SDLK_END), keyDown(SDLK_INSERT),
        keyDown(SDLK_INSERT, 0, true), keyDown(SDLK_F6), keyDown(SDLK_F7),
        keyDown(SDLK_F7, 0, true)}) {
    translator.feed(event, out);
  }
  translator.flush(out);
  EXPECT_TRUE(out.empty());
  // Sixteen events give thirteen time keys: the repeats of F5, Insert and F7 are dropped, while
  // the repeat of Left gives a second Back. Ctrl, on either side, turns the big steps of PageUp
  // and PageDown into huge ones.
  const std::deque<TimeKey> expected{TimeKey::Hold,     TimeKey::Back,       TimeKey::Back,
                                     TimeKey::Forward,  TimeKey::BigBack,    TimeKey::HugeForward,
                                     TimeKey::HugeBack, TimeKey::BigForward, TimeKey::First,
                                     TimeKey::LiveEnd,  TimeKey::Branch,     TimeKey::Slower,
                                     TimeKey::Faster};
  EXPECT_EQ(timeKeys, expected);
  // Other keys still reach the program: F2 and Delete as their PC key values.
  translator.feed(keyDown(SDLK_F2), out);
  translator.feed(keyDown(SDLK_DELETE), out);
  // Counted without a flush: Delete has a key value of its own and does not wait for text.
  EXPECT_EQ(out.size(), 2u);
}

// F1 is the window's; Esc reaches the program unless it closes the help.
TEST(SdlKeyTranslator, F1TogglesTheHelpAndEscClosesItOrReachesTheProgram) {
  CountingWindow window;
  EXPECT_EQ(translate({keyDown(SDLK_F1), keyDown(SDLK_F1, 0, true)}, window), Described{});
  EXPECT_EQ(window.helpToggles, 1);
  EXPECT_TRUE(window.helpShown);
  // The help is still open from the call before, so the first Esc closes it and only the second
  // reaches the program.
  EXPECT_EQ(translate({keyDown(SDLK_ESCAPE), keyDown(SDLK_ESCAPE)}, window), Described{"key 1b"});
  EXPECT_FALSE(window.helpShown);
  // An Esc held down to close the help keeps its repeats; once let go, Esc is the program's.
  window.helpShown = true;
  // The closing press and its two repeats are swallowed. The release ends that, so the last Esc
  // gets through although it is marked as a repeat too.
  EXPECT_EQ(
      translate({keyDown(SDLK_ESCAPE), keyDown(SDLK_ESCAPE, 0, true), keyDown(SDLK_ESCAPE, 0, true),
                 keyUp(SDLK_ESCAPE), keyDown(SDLK_ESCAPE, 0, true)},
                window),
      Described{"key 1b"});
  // The open help does not hold back other keys: the letter between the two F1 presses still comes
  // out as a bare key-down.
  EXPECT_EQ(translate({keyDown(SDLK_F1), keyDown(SDLK_a), keyDown(SDLK_F1)}, window),
            Described{"modifier"});
  EXPECT_FALSE(window.helpShown);
}

TEST(SdlKeyTranslator, AResizedOrUncoveredWindowIsDrawnAgain) {
  CountingWindow window;
  EXPECT_EQ(
      translate({windowEvent(SDL_WINDOWEVENT_EXPOSED), windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
                 windowEvent(SDL_WINDOWEVENT_MOVED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                window),
      Described{});
  // Only the uncovered and the resized window count; moving it or giving it the focus leaves the
  // picture as it is.
  EXPECT_EQ(window.redraws, 2);
}

}  // namespace
}  // namespace ruitvlk
