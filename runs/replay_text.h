// The replay tool's texts of a run: the grid and the state, as its --grid and --state files
// hold them. No files here: the browser page shows them too.
#pragma once

#include <string>

#include "runs/replay_run.h"

namespace ruitvlk::replay {

// 102 lines, y = 0 first, each the values for x = 0..101 separated by single spaces.
std::string gridText(const CellGrid& grid);

// One JSON object: geval, startvul, table, liveColour, passes, sweeps, end.
std::string stateJson(const ReplayResult& result);

}  // namespace ruitvlk::replay
