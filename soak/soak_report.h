// Prints a soak run's figures, one line for its start and one for its end, and says what grew.
#pragma once

#include "soak/soak_observer.h"

namespace ruitvlk::soak {

// Prints the run's figures under `name`; returns false (having said what grew) when memory,
// open files or threads grew from the start to the end beyond the tolerance.
bool printReport(const char* name, const SoakReport& report, Tolerance tolerance);

}  // namespace ruitvlk::soak
