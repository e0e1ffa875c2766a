// A console that shows nothing: the headless display, a key queue that the caller fills, its
// own break request and the parts of one build, owned together. Every run without a window
// (the replay run, the page's, the tests, benchmarks, soak and fuzz targets) assembles its
// console here.
#pragma once

#include "builds/build_parts.h"
#include "console/console.h"
#include "console/headless_backend.h"

namespace ruitvlk {

class HeadlessConsole {
 public:
  struct Setup {
    int build = 1;
    // The clock the build seeds from: midnight unless told otherwise.
    TimeOfDay clock = fixedTimeOfDay(0);
    // Standard input or output is not a terminal (the first build's break shows no prompt).
    bool redirected = true;
    // Another display (a window's, the page's) in place of the headless one.
    DisplayBackend* display = nullptr;
    // Another key source (a key script, a recorder) in place of the queue.
    KeySource* keys = nullptr;
  };

  HeadlessConsole() : HeadlessConsole(Setup{}) {}
  explicit HeadlessConsole(Setup setup);
  HeadlessConsole(const HeadlessConsole&) = delete;
  HeadlessConsole& operator=(const HeadlessConsole&) = delete;

  Console& console() { return console_; }
  const Console& console() const { return console_; }
  // The queue the console reads when no other key source was given.
  ScriptedKeySource& keys() { return keys_; }
  BreakRequest& breakRequest() { return breakRequest_; }
  // The build's random source, whose state a resumed run sets.
  RandomSource& random() { return *build_.random; }
  const HeadlessDisplay& display() const { return display_; }

 private:
  HeadlessDisplay display_;
  ScriptedKeySource keys_;
  BreakRequest breakRequest_;
  BuildParts build_;
  Console console_;
};

}  // namespace ruitvlk
