// What every parser's refusal must be, and the one-line report of a broken rule that ends a
// fuzz run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ruitvlk {

// Ends the run, naming what broke.
[[noreturn]] inline void broken(const char* target, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", target, what.c_str());
  std::abort();
}

// A refusal is one line of printable text: it is shown to the user as it is.
inline void checkRefusal(const char* target, const std::string& reason) {
  if (reason.empty()) {
    broken(target, "an empty refusal");
  }
  for (const char c : reason) {
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
      broken(target, "a refusal with a control character: " + reason);
    }
  }
}

}  // namespace ruitvlk
