// The backend without a window: a display that shows nothing but counts what it is asked,
// and a key source that a test or a key script feeds.
#pragma once

#include <deque>
#include <optional>
#include <utility>

#include "console/display_backend.h"
#include "console/keys.h"

namespace ruitvlk {

class HeadlessDisplay final : public DisplayBackend {
 public:
  struct Calls {
    int enterGraphicsMode = 0;
    int leaveGraphicsMode = 0;
    int passComplete = 0;
    int showNow = 0;
    int pauseMoment = 0;
  };

  void enterGraphicsMode() override;
  void leaveGraphicsMode() override;
  void passComplete(const Framebuffer&) override { ++calls_.passComplete; }
  void showNow(const Framebuffer&) override { ++calls_.showNow; }
  void pauseMoment() override { ++calls_.pauseMoment; }

  const Calls& calls() const { return calls_; }
  bool inGraphicsMode() const { return inGraphicsMode_; }

 private:
  Calls calls_;
  bool inGraphicsMode_ = false;
};

class ScriptedKeySource final : public KeySource {
 public:
  // The event has happened: the next nextEvent() (or waitEvent()) returns it.
  void type(KeyEvent event) { typed_.push_back(std::move(event)); }
  // The event happens only once the program waits: waitEvent() returns it, after every
  // typed event, in the order scheduled.
  void scheduleForWait(KeyEvent event) { scheduled_.push_back(std::move(event)); }

  std::optional<KeyEvent> nextEvent() override;
  // Typed events first, then scheduled ones; nothing once both are used up.
  std::optional<KeyEvent> waitEvent() override;

  bool usedUp() const { return typed_.empty() && scheduled_.empty(); }

 private:
  std::deque<KeyEvent> typed_;
  std::deque<KeyEvent> scheduled_;
};

}  // namespace ruitvlk
