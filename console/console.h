// The console: everything the program asks of its machine, behind one object. The screen
// services, the keyboard, the build's random source, the break request and the end of the
// program. The program cycle owns one and calls nothing else of the outside world.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "console/break_request.h"
#include "console/display_backend.h"
#include "console/keys.h"
#include "console/random_source.h"
#include "console/screen.h"

namespace ruitvlk {

enum class EndReason {
  Quit,    // the space bar, or the window closed, or SIGTERM/SIGHUP
  Break,   // a break request acted on
  Script,  // a replay's script or pass count ran out
};

// Thrown by endProgram and caught in main() (or a test): the program has ended, the start-up
// mode is restored, and the exit status is 0. Unwinding runs every destructor on the way.
struct ProgramEnd {
  EndReason reason;
};

struct ConsoleParts {
  DisplayBackend& display;
  KeySource& keys;
  RandomSource& random;
  BreakRequest& breakRequest;
  BreakPolicy breakPolicy;
  // Standard input or output is not a terminal: the first build's break shows no prompt.
  bool redirected;
};

class Console {
 public:
  explicit Console(ConsoleParts parts);

  // Screen services.
  void setGraphicsMode();
  void clearScreen();
  bool setWindow(float x1, float y1, float x2, float y2) {
    return screen_.setWindow(x1, y1, x2, y2);
  }
  void fillBox(float x1, float y1, float x2, float y2, int colour) {
    screen_.fillBox(x1, y1, x2, y2, colour);
  }
  void setTextColour(int colour) { screen_.setTextColour(colour); }
  void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
  void writeText(std::string_view text, bool endLine) { screen_.writeText(text, endLine); }
  void writeFormatted(std::string_view pattern, std::span<const FormatItem> items, bool endLine) {
    screen_.writeFormatted(pattern, items, endLine);
  }
  void restoreStartMode();
  // A whole display pass is drawn.
  void passComplete() { parts_.display.passComplete(screen_.framebuffer()); }

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Keyboard. pollKey never waits: the empty text when no key is queued, else the oldest key
  // (taking a key is a break check point). waitKeyDown returns when a key goes down after the
  // call, modifiers included; keys already queued do not end it, and the key that ends it
  // stays queued.
  KeyValue pollKey();
  void waitKeyDown();
  // The keys typed and not yet taken.
  std::size_t queuedKeys() const { return queue_.size(); }
  // The same keys themselves, for a caller that keeps a run's state at a key poll and later
  // resumes it there.
  const KeyboardQueue& keyboardQueue() const { return queue_; }
  KeyboardQueue& keyboardQueue() { return queue_; }

  // Random source.
  void seedFromClock() { parts_.random.seedFromClock(); }
  double nextRandom() { return parts_.random.nextRandom(); }

  // The break check of one step (a cell seeded or updated, a box drawn) as a small value
  // that a hot loop keeps in registers: one relaxed load while no request is pending.
  class StepCheck {
   public:
    void operator()() const {
      if (request_->pending()) [[unlikely]] {
        console_->checkBreak(CheckPoint::Step);
      }
    }
    // The same for a caller that has left out work which changes nothing in the end but would
    // show if the program ended now: prepare() runs first, and only when the break is acted on,
    // to bring what shows to what the full work would have left.
    template <class Prepare>
    void operator()(Prepare&& prepare) const {
      if (request_->pending()) [[unlikely]] {
        if (console_->parts_.breakPolicy.checksSteps) {
          prepare();
        }
        console_->checkBreak(CheckPoint::Step);
      }
    }

    // For the sweep and the grid drawing, which call the check only where due() holds, so
    // that their loops make no call while no request is pending; they pass the place of the
    // cell or box, which the check does not need.
    bool due() const { return request_->pending(); }
    void operator()(int /*place*/) const { (*this)(); }
    template <class Prepare>
    void operator()(int /*place*/, Prepare&& prepare) const {
      (*this)(std::forward<Prepare>(prepare));
    }

   private:
    friend class Console;
    StepCheck(Console& console, const BreakRequest& request)
        : console_(&console), request_(&request) {}
    Console* console_;
    const BreakRequest* request_;
  };

  // Break checks.
  StepCheck stepCheck() { return {*this, parts_.breakRequest}; }
  void checkBreak(CheckPoint point);

  // Restores the start-up mode and ends the program with status 0. Never returns.
  [[noreturn]] void endProgram(EndReason reason);

 private:
  void pumpEvents();
  // Handles one event; returns true when it is a key going down.
  bool handleEvent(const KeyEvent& event);
  // Drops every key typed so far, fetched or not; returns true when the window was closed.
  bool discardTypedKeys();
  [[noreturn]] void actOnBreak();
  // The first build's prompt on a terminal: waits for one key, which is not acted on; not at
  // all once the window is closed.
  void promptAndWait(bool closed);

  ConsoleParts parts_;
  Screen screen_;
  KeyboardQueue queue_;
};

}  // namespace ruitvlk
