/*
 * Runs the replay once for each letter of kGevals, one run after another, and lays the results out
 * as tiles on a single sheet of colour numbers. Each run gets its own copy of the caller's
 * options, and its tile is drawn before the next run starts. The PNG is written only after the
 * last tile, so a stopped run returns without touching the file.
 */
#include "tools/replay/case_sheet.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/font.h"
#include "console/palette.h"
#include "engine/automaton_state.h"
#include "pictures/png_writer.h"
#include "runs/replay_run.h"

namespace ruitvlk::replay {

namespace {

constexpr std::string_view kGevals = "azertyui";
constexpr int kColumns = 4;
constexpr int kRows = 2;
constexpr int kCellPixels = 4;
// The outermost ring of cells is left out: a tile shows cells 1 to kInnerCells in both directions.
constexpr int kInnerCells = kGridSize - 2;
constexpr int kGridPixels = kInnerCells * kCellPixels;
// The case line of the panel: row 6, its first 13 text columns.
constexpr int kCaptionRow = 6;
constexpr int kCaptionWidth = 13 * kGlyphWidth;
constexpr int kCaptionGap = 4;
constexpr int kTileHeight = kGlyphHeight + kCaptionGap + kGridPixels;
constexpr int kGap = 8;
// A gap stands before each column and after the last, so four columns take five gaps; the rows
// work the same way.
constexpr int kSheetWidth = kColumns * kGridPixels + (kColumns + 1) * kGap;
constexpr int kSheetHeight = kRows * kTileHeight + (kRows + 1) * kGap;
constexpr std::uint8_t kGapColour = 8;

using Sheet = std::vector<std::uint8_t>;

// Writes without bounds checks, so left and top must leave room for a whole tile inside the sheet.
void drawTile(Sheet& sheet, int left, int top, const ReplayResult& result) {
  // Text rows count from 1 here, so row 6 begins five glyph heights down.
  const int captionTop = (kCaptionRow - 1) * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kCaptionWidth; ++x) {
      sheet[static_cast<std::size_t>(top + y) * kSheetWidth + left + x] =
          result.screen.at(x, captionTop + y);
    }
  }
  const int gridTop = top + kGlyphHeight + kCaptionGap;
  for (int cellY = 1; cellY <= kInnerCells; ++cellY) {
    // y grows upward on the screen: the top row of the tile is the last inner row.
    const int pixelTop = gridTop + (kInnerCells - cellY) * kCellPixels;
    for (int cellX = 1; cellX <= kInnerCells; ++cellX) {
      const auto colour = static_cast<std::uint8_t>(result.state.grid.at(cellX, cellY));
      const int pixelLeft = left + (cellX - 1) * kCellPixels;
      for (int y = 0; y < kCellPixels; ++y) {
        for (int x = 0; x < kCellPixels; ++x) {
          sheet[static_cast<std::size_t>(pixelTop + y) * kSheetWidth + pixelLeft + x] = colour;
        }
      }
    }
  }
}

}  // namespace

std::optional<std::string> writeGevalSheet(const ReplayOptions& options, const std::string& path,
                                           const std::atomic<bool>& stop) {
  Sheet sheet(static_cast<std::size_t>(kSheetWidth) * kSheetHeight, kGapColour);
  for (std::size_t i = 0; i < kGevals.size(); ++i) {
    ReplayOptions run = options;
    // Put before the caller's own keys, so that the letter comes first among the tokens of pass 1
    // as well.
    run.keys.insert(run.keys.begin(), ScriptedKey{1, keyEvent(std::string(1, kGevals[i]))});
    RunExtras extras;
    extras.stop = &stop;
    const ReplayResult result = runReplay(run, extras);
    if (result.stopped) {
      return "stopped";
    }
    // Tiles fill row by row: i = 5, the letter y, lands in column 1 of row 1, both counted from 0.
    const int column = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    drawTile(sheet, kGap + column * (kGridPixels + kGap), kGap + row * (kTileHeight + kGap),
             result);
  }
  std::string error;
  if (!writeIndexedPng(path, kSheetWidth, kSheetHeight, sheet, kStandardPalette, error)) {
    return error;
  }
  return std::nullopt;
}

}  // namespace ruitvlk::replay
