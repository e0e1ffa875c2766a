// The control panel: title, the current settings and the keys that change them, written
// over the left edge of the screen from row 1 at the start of every display pass.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "console/console.h"
#include "engine/automaton_state.h"

namespace ruitvlk {

// The panel's line for a geval: 13 characters, so any one covers any other.
std::string_view gevalLine(char geval);

// The panel's pieces of text as the last drawPanel left them on the screen, so that the next
// one writes only those that changed. It holds for a screen on which only drawPanel writes the
// panel's area; a clear of the screen leaves it blank.
class PanelOnScreen {
 public:
  // A piece of text to write where the cursor stands, in the text colour: a text, or a
  // field's template with its item.
  struct Piece {
    std::string_view text;
    const FormatItem* item;  // null for a plain text
    bool endLine;
  };

  // Nothing is known of what the screen shows until a panel is drawn.
  explicit PanelOnScreen(const Screen& screen) : clears_(screen.clearCount()) {}

  // Piece `n` of the panel shows on the screen already, where the cursor stands and in the
  // text colour: moves the cursor past it as writing it would, and returns true. The pieces of
  // a panel follow each other from the cursor, so none covers another.
  bool skip(Screen& screen, int n, const Piece& piece);
  // Piece `n` has just been written from the given cursor position.
  void wrote(const Screen& screen, int n, const Piece& piece, int row, int column);

 private:
  struct Shown {
    int row = 0;
    int column = 0;
    int colour = 0;
    bool endLine = false;
    std::string text;
    bool hasItem = false;
    bool numberItem = false;
    double number = 0;
    std::string itemText;  // kept here: a FormatItem only points to its text
    int rowAfter = 0;
    int columnAfter = 0;
  };
  static bool sameItem(const Shown& shown, const FormatItem* item);

  std::vector<Shown> pieces_;  // the pieces of the last panel, in order
  std::uint64_t clears_;
};

// The check run before each piece of text, held by reference for the length of one drawPanel.
// It has nothing to destroy (a std::function has), so the panel's calls need no clean-up should
// one of them throw: in the browser every call that needs one goes out through JavaScript and
// back, about forty a pass.
class BeforeText {
 public:
  template <class Check>
  requires(std::invocable<const Check&, int> &&
           !std::same_as<std::remove_cvref_t<Check>, BeforeText>)
      BeforeText(const Check& check)  // NOLINT: stands for any check, as a std::function would
      : check_(&check),
        call_([](const void* held, int piece) { (*static_cast<const Check*>(held))(piece); }) {}

  void operator()(int piece) const { call_(check_, piece); }

 private:
  const void* check_;
  void (*call_)(const void*, int);
};

// Writes the whole panel. Leaves the cursor at row 28, column 1 and the text colour 2.
void drawPanel(Console& console, const Automaton& state);
// The same, writing only the pieces that `shown` does not have on the screen already. Break
// checks stay at every piece, written or not.
void drawPanel(Console& console, const Automaton& state, PanelOnScreen& shown);
// Either of the two (`shown` may be null), with beforeText(n) in place of the console's break
// check before piece n (from 0): for a caller that follows the pieces one by one.
// The check must outlive the call, as a lambda written in the call's arguments does.
void drawPanel(Console& console, const Automaton& state, PanelOnScreen* shown,
               BeforeText beforeText);

}  // namespace ruitvlk
