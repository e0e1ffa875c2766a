#include "window/sdl/sdl_key_translator.h"

#include <string_view>

namespace ruitvlk {

namespace {

bool withCtrl(const SDL_Keysym& key) {
  return (key.mod & KMOD_CTRL) != 0;
}
bool withAlt(const SDL_Keysym& key) {
  return (key.mod & KMOD_ALT) != 0;
}

// Ctrl+Pause and Ctrl+ScrollLock. X11 reports Ctrl+Pause (keysym Break) with the Pause key's
// scan code and key code; the key code is checked as well for back-ends that differ.
bool isBreak(const SDL_Keysym& key) {
  return withCtrl(key) &&
         (key.scancode == SDL_SCANCODE_PAUSE || key.scancode == SDL_SCANCODE_SCROLLLOCK ||
          key.sym == SDLK_PAUSE || key.sym == SDLK_SCROLLLOCK);
}

// PrintScreen, and F12 for keyboards without it.
bool isScreenshotKey(const SDL_Keysym& key) {
  return key.sym == SDLK_PRINTSCREEN || key.sym == SDLK_F12;
}

bool isFullscreenToggle(const SDL_Keysym& key) {
  return key.sym == SDLK_F11 ||
         (withAlt(key) && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER));
}

// F5 holds and resumes; Left and Right step one pass, Page Up and Page Down 100, with Ctrl
// 10,000; Home and End go to the first pass and the live end; Insert continues from the held
// pass; F6 and F7 make the pace slower and faster.
std::optional<TimeKey> timeKey(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_F5:
      return TimeKey::Hold;
    case SDLK_LEFT:
      return TimeKey::Back;
    case SDLK_RIGHT:
      return TimeKey::Forward;
    case SDLK_PAGEUP:
      return ctrl ? TimeKey::HugeBack : TimeKey::BigBack;
    case SDLK_PAGEDOWN:
      return ctrl ? TimeKey::HugeForward : TimeKey::BigForward;
    case SDLK_HOME:
      return TimeKey::First;
    case SDLK_END:
      return TimeKey::LiveEnd;
    case SDLK_INSERT:
      return TimeKey::Branch;
    case SDLK_F6:
      return TimeKey::Slower;
    case SDLK_F7:
      return TimeKey::Faster;
    default:
      return std::nullopt;
  }
}

// Keys that type a control character. SDL sends no text for control characters, so these
// come from the key-down.
std::optional<std::string_view> controlCharacter(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    default:
      return std::nullopt;
  }
}

// Keys that never type text, with their PC scan codes. F11 and F12 are not among them: they
// belong to the window.
std::optional<unsigned char> scanCode(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    return static_cast<unsigned char>(kScanF1 + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_HOME:
      return kScanHome;
    case SDLK_UP:
      return kScanUp;
    case SDLK_PAGEUP:
      return kScanPageUp;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_END:
      return kScanEnd;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_PAGEDOWN:
      return kScanPageDown;
    case SDLK_INSERT:
      return kScanInsert;
    case SDLK_DELETE:
      return kScanDelete;
    default:
      return std::nullopt;
  }
}

bool isPrintableAscii(unsigned char c) {
  return c >= 0x20 && c < 0x7F;
}

}  // namespace

void SdlKeyTranslator::feed(const SDL_Event& event, std::deque<KeyEvent>& out) {
  if (event.type == SDL_TEXTINPUT) {
    textInput(event.text.text, out);
    return;
  }
  flush(out);
  switch (event.type) {
    case SDL_KEYDOWN:
      keyDown(event.key, out);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_ESCAPE) {
        escClosedHelp_ = false;
      }
      break;
    case SDL_QUIT:
      out.push_back(closeEvent());
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        window_.redraw();
      }
      break;
    default:
      break;
  }
}

void SdlKeyTranslator::flush(std::deque<KeyEvent>& out) {
  if (awaitingText_ && !awaitingText_->repeat) {
    out.push_back(modifierEvent());
  }
  awaitingText_.reset();
}

void SdlKeyTranslator::keyDown(const SDL_KeyboardEvent& key, std::deque<KeyEvent>& out) {
  if (isBreak(key.keysym)) {
    out.push_back(breakEvent());
    return;
  }
  if (isFullscreenToggle(key.keysym)) {
    if (!key.repeat) {
      window_.toggleFullscreen();
    }
    return;
  }
  // F1 is not one of the program's keys; Esc reaches the program unless it closes the help.
  if (key.keysym.sym == SDLK_F1) {
    if (!key.repeat) {
      window_.toggleHelp();
    }
    return;
  }
  if (key.keysym.sym == SDLK_ESCAPE) {
    if (key.repeat ? escClosedHelp_ : window_.closeHelp()) {
      escClosedHelp_ = true;
      return;
    }
    escClosedHelp_ = false;
  }
  if (isScreenshotKey(key.keysym)) {
    if (!key.repeat) {
      window_.saveScreenshot();
    }
    return;
  }
  if (const std::optional<TimeKey> time = timeKeys_ ? timeKey(key.keysym) : std::nullopt) {
    // A key held down repeats a step, nothing else.
    if (!key.repeat || passesOf(*time) != 0) {
      timeKeys_->push_back(*time);
    }
    return;
  }
  if (const auto character = controlCharacter(key.keysym.sym)) {
    out.push_back(keyEvent(KeyValue(*character)));
    return;
  }
  if (const auto code = scanCode(key.keysym.sym)) {
    out.push_back(keyEvent(scanCodeKey(*code)));
    return;
  }
  awaitingText_ = key;
}

void SdlKeyTranslator::textInput(const char* text, std::deque<KeyEvent>& out) {
  bool typed = false;
  for (const char* c = text; *c != '\0'; ++c) {
    if (isPrintableAscii(static_cast<unsigned char>(*c))) {
      out.push_back(keyEvent(KeyValue(1, *c)));
      typed = true;
    }
  }
  // A press whose text has no printable ASCII character (an accented letter, say) still went
  // down.
  if (typed) {
    awaitingText_.reset();
  } else {
    flush(out);
  }
}

}  // namespace ruitvlk
