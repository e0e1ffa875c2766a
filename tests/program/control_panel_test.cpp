// The panel that writes only the pieces that changed against the panel written in full: the
// same screen, cursor and text colour after every panel and at every piece's check point,
// where a break would act, through changes of every setting and clears of the screen.
#include "program/control_panel.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/cell_rule.h"
#include "runs/headless_console.h"
#include "tests/support/screen_checks.h"

namespace ruitvlk {
namespace {

// What a break acting at a check point would start from: the cursor, the text colour and the
// panel's part of the screen (the panel stays within 16 columns and 28 rows of text).
struct CheckState {
  int row;
  int column;
  int colour;
  std::vector<std::uint8_t> panelPixels;
  bool operator==(const CheckState&) const = default;
};

// A headless console in graphics mode, with what a check compares.
class PanelConsole {
 public:
  PanelConsole() { console().setGraphicsMode(); }
  Console& console() { return headless_.console(); }
  CheckState state() const {
    const Screen& screen = headless_.console().screen();
    CheckState state{screen.cursorRow(), screen.cursorColumn(), screen.textColour(), {}};
    for (int row = 0; row < 28 * 16; ++row) {
      const std::uint8_t* pixels = screen.framebuffer().pixels.data() + row * kScreenWidth;
      state.panelPixels.insert(state.panelPixels.end(), pixels, pixels + 16 * 8);
    }
    return state;
  }

 private:
  HeadlessConsole headless_;
};

// A random change of the settings the panel shows, or none.
void changeSetting(Automaton& state, std::mt19937& random) {
  switch (std::uniform_int_distribution<int>(0, 5)(random)) {
    case 0:
      state.geval = kGevals[std::uniform_int_distribution<int>(0, 7)(random)];
      break;
    case 1:
      toggleEntry(state.table, std::uniform_int_distribution<int>(0, 8)(random));
      break;
    case 2:
      state.startvul = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
      break;
    default:
      break;
  }
}

TEST(PanelOnScreen, WritesOnlyChangesAndLeavesTheFullPanelsScreenAtEveryCheck) {
  PanelConsole full;
  PanelConsole changes;
  PanelOnScreen shown(changes.console().screen());
  Automaton state;
  setStartValues(state, 0.5f);
  std::mt19937 random(3);
  for (int pass = 0; pass < 120; ++pass) {
    changeSetting(state, random);
    if (pass % 25 == 7) {
      full.console().clearScreen();
      changes.console().clearScreen();
    }
    std::vector<CheckState> atFullChecks;
    drawPanel(full.console(), state, nullptr, [&](int) { atFullChecks.push_back(full.state()); });
    int checks = 0;
    drawPanel(changes.console(), state, &shown, [&](int piece) {
      ASSERT_EQ(piece, checks);
      ASSERT_LT(piece, static_cast<int>(atFullChecks.size()));
      ASSERT_TRUE(changes.state() == atFullChecks[piece]) << "pass " << pass << ", piece " << piece;
      ++checks;
    });
    EXPECT_EQ(checks, static_cast<int>(atFullChecks.size()));
    ASSERT_TRUE(changes.state() == full.state()) << "pass " << pass;
    ASSERT_EQ(changes.console().screen().framebuffer(), full.console().screen().framebuffer());
  }
}

// The other view: the text each panel leaves on the screen, from a fixed table. Panels follow
// one another without a clear, so a number that is taken for the one already shown, or one
// rounded otherwise, shows here.
TEST(PanelOnScreen, ShowsEachStartvulAndEntryAsItsText) {
  using window_test::showsText;
  constexpr int kStartvulRow = 10;
  constexpr int kFirstStateRow = 14;
  const struct {
    float startvul;
    int toggled;  // the entry switched before this panel, or -1
    const char* shown;
  } panels[] = {
      {0.5f, -1, "  0.50 "},
      // 0.505f lies just below the half in binary, the next one above it.
      {0.505f, -1, "  0.50 "},
      {0.50500006f, -1, "  0.51 "},
      {0.125f, 4, "  0.13 "},
      {0.99999994f, -1, "  1.00 "},
      {0.004f, 4, "  0.00 "},
      {0.0f, 0, "  0.00 "},
  };
  PanelConsole console;
  PanelOnScreen shown(console.console().screen());
  Automaton state;
  setStartValues(state, 0.5f);
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.startvul);
    state.startvul = panel.startvul;
    if (panel.toggled >= 0) {
      toggleEntry(state.table, panel.toggled);
    }
    drawPanel(console.console(), state, shown);
    const Framebuffer& screen = console.console().screen().framebuffer();
    EXPECT_TRUE(showsText(screen, kStartvulRow, panel.shown, 15));
    for (int k = 0; k < kStateCount; ++k) {
      const float entry = state.table[k];
      const std::string line = "  " + std::to_string(k) + (entry == 0.0f ? "  Off" : "   On");
      EXPECT_TRUE(
          showsText(screen, kFirstStateRow + k, line, entry == 0.0f ? 8 : cellValueOf(entry)))
          << line;
    }
  }
}

}  // namespace
}  // namespace ruitvlk
