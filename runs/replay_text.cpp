/*
 * Writes a replay's outcome as text: gridText lays out the cell grid as rows of numbers, stateJson
 * puts the automaton's state and the run's counts into one JSON object. Both build a string in
 * memory and leave the writing to the caller.
 */
#include "runs/replay_text.h"

#include <cstdio>

#include "session/session_file.h"

namespace ruitvlk::replay {
namespace {

// Nine significant digits read back to the same single-precision value.
std::string singleText(float value) {
  char text[32];
  // The longest result, such as "-1.23456789e-38", takes 15 characters and the closing zero, so 32
  // bytes never cut it.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace

std::string gridText(const CellGrid& grid) {
  std::string text;
  // Room for a separator and two digits a cell; longer values only make the string grow.
  text.reserve(kGridSize * kGridSize * 3);
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      if (x > 0) {
        text += ' ';
      }
      text += std::to_string(grid.at(x, y));
    }
    text += '\n';
  }
  return text;
}

std::string stateJson(const ReplayResult& result) {
  const Automaton& state = result.state;
  std::string json = "{\"geval\": \"";
  json += state.geval;
  json += "\", \"startvul\": " + singleText(state.startvul) + ", \"table\": [";
  for (int k = 0; k < kStateCount; ++k) {
    json += (k > 0 ? ", " : "") + singleText(state.table[k]);
  }
  json += "], \"liveColour\": " + std::to_string(state.liveColour);
  json += ", \"passes\": " + std::to_string(result.passes);
  json += ", \"sweeps\": " + std::to_string(result.sweeps);
  json += ", \"end\": \"" + std::string(endReasonName(result.end)) + "\"}\n";
  return json;
}

}  // namespace ruitvlk::replay
