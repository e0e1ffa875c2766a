#include "console/console.h"

#include <optional>

namespace ruitvlk {
namespace {

constexpr std::string_view kBreakMessage = "*Break*";
constexpr std::string_view kBreakPrompt = "Hit any key to return to system";

}  // namespace

Console::Console(ConsoleParts parts) : parts_(parts) {}

void Console::setGraphicsMode() {
  parts_.display.enterGraphicsMode();
  screen_.clear();
}

void Console::clearScreen() {
  screen_.clear();
}

// The framebuffer keeps its content, so that a caller without a window can still look at
// the last graphics screen.
void Console::restoreStartMode() {
  parts_.display.leaveGraphicsMode();
}

bool Console::handleEvent(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::Key:
      // A full queue drops the new key, as a PC keyboard buffer does.
      queue_.push(event.value);
      return true;
    case KeyEvent::Kind::Modifier:
      return true;
    case KeyEvent::Kind::Break:
      parts_.breakRequest.set();
      return true;
    case KeyEvent::Kind::Close:
      endProgram(EndReason::Quit);
  }
  return false;
}

void Console::pumpEvents() {
  while (std::optional<KeyEvent> event = parts_.keys.nextEvent()) {
    handleEvent(*event);
  }
}

KeyValue Console::pollKey() {
  pumpEvents();
  // Only taking a key looks at the break request, not a poll that finds none.
  if (queue_.empty()) {
    return {};
  }
  checkBreak(CheckPoint::KeyTake);
  return *queue_.pop();
}

void Console::waitKeyDown() {
  // Keys that went down before the call only queue; they do not end the wait.
  pumpEvents();
  parts_.display.showNow(screen_.framebuffer());
  while (true) {
    const std::optional<KeyEvent> event = parts_.keys.waitEvent();
    if (!event) {
      endProgram(EndReason::Script);
    }
    if (handleEvent(*event)) {
      return;
    }
  }
}

void Console::checkBreak(CheckPoint point) {
  if (!parts_.breakRequest.pending()) {
    return;
  }
  if (point == CheckPoint::Step && !parts_.breakPolicy.checksSteps) {
    return;
  }
  actOnBreak();
}

bool Console::discardTypedKeys() {
  bool closed = false;
  while (std::optional<KeyEvent> event = parts_.keys.nextEvent()) {
    closed = closed || event->kind == KeyEvent::Kind::Close;
  }
  queue_.clear();
  return closed;
}

void Console::actOnBreak() {
  parts_.breakRequest.clear();
  // Keys already typed count as queued even if no poll has fetched them yet.
  const bool closed = discardTypedKeys();
  if (parts_.breakPolicy.announces) {
    screen_.writeText(kBreakMessage, false);
    if (!parts_.redirected) {
      promptAndWait(closed);
    }
  }
  endProgram(EndReason::Break);
}

void Console::promptAndWait(bool closed) {
  screen_.writeText({}, true);
  screen_.writeText(kBreakPrompt, false);
  parts_.display.showNow(screen_.framebuffer());
  parts_.display.pauseMoment();
  // Keys typed before the prompt showed do not answer it. A closed window ends the wait.
  bool waitOver = discardTypedKeys() || closed;
  // The answer is a key with a value, neither echoed nor queued. Modifiers and further
  // break requests do not answer; a used-up key source ends the wait.
  while (!waitOver) {
    const std::optional<KeyEvent> event = parts_.keys.waitEvent();
    waitOver = !event || event->kind == KeyEvent::Kind::Key || event->kind == KeyEvent::Kind::Close;
    // A break request (SIGINT) that came during the wait is taken here, or the key source
    // would report it again at once, for as long as the wait lasts.
    if (event && event->kind == KeyEvent::Kind::Break) {
      parts_.breakRequest.clear();
    }
  }
  screen_.writeText({}, true);
}

void Console::endProgram(EndReason reason) {
  // Show the last screen before the window goes.
  parts_.display.showNow(screen_.framebuffer());
  restoreStartMode();
  throw ProgramEnd{reason};
}

}  // namespace ruitvlk
