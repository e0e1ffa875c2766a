// The check that the sweep and the grid drawing run before each step: the program's break
// check. A check that can tell by a due() member whether a call would do anything now is
// called only where it would, so that the loops around it make no call while nothing is
// pending: a call in a loop, even one never taken, costs the loop its registers where the
// compiler keeps none across calls (WebAssembly). Checks with nothing between them but the
// looks (the grid drawing's before a drawing in full) may share one look: nothing there could
// turn due() true, and a signal handler or another thread could as well have set the request
// a moment later.
#pragma once

namespace ruitvlk {

// Whether `check` must be called before the next step.
template <class Check>
bool checkDue(const Check& check) {
  if constexpr (requires { check.due(); }) {
    return check.due();
  } else {
    return true;
  }
}

// No check at all, never due: for a sweep or a seeding that nothing may interrupt.
struct NoCheck {
  static constexpr bool due() { return false; }
  void operator()() const {}
  void operator()(int /*place*/) const {}
};

}  // namespace ruitvlk
