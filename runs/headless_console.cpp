/*
 * Builds the console from one build's parts, falling back on the object's own display and keys,
 * which are therefore declared before it.
 */
#include "runs/headless_console.h"

#include <utility>

namespace ruitvlk {

HeadlessConsole::HeadlessConsole(Setup setup)
    : build_(makeBuild(setup.build, std::move(setup.clock))),
      console_(build_.consoleParts(setup.display != nullptr ? *setup.display : display_,
                                   setup.keys != nullptr ? *setup.keys : keys_, breakRequest_,
                                   setup.redirected)) {}

}  // namespace ruitvlk
