/*
 * Writes the panel as a sequence of numbered pieces and can leave out those the screen already
 * shows. drawPanel gives each piece to a PanelWriter, which runs the caller's check, asks the
 * PanelOnScreen, if there is one, whether the piece can be skipped, and otherwise writes and
 * records it. A record holds the content, the colour and the cursor before and after, so that a
 * skip leaves the cursor where writing would. Records are matched by piece number, so a change in
 * the sequence only causes rewriting.
 */
#include "program/control_panel.h"

#include <array>
#include <utility>
#include <variant>

#include "engine/cell_rule.h"

namespace ruitvlk {
namespace {

constexpr int kTitleColour = 13;
constexpr int kHintColour = 2;
constexpr int kLabelColour = 15;
constexpr int kOffColour = 8;

constexpr std::array<std::pair<char, std::string_view>, 8> kGevalLines{{
    {'a', "a: b1 + b2   "},
    {'z', "z: b1 * b2   "},
    {'e', "e: b1^2-b2^2 "},
    {'r', "r: b1 - b2   "},
    {'t', "t: b1        "},
    {'y', "y: b2        "},
    {'u', "u: b1 of b2  "},
    {'i', "i: b1 of 8-b2"},
}};

// Every piece of text is a break check point, whether it is written or already shows; a bare
// line break is not.
class PanelWriter {
 public:
  PanelWriter(Console& console, PanelOnScreen* shown, BeforeText beforeText)
      : console_(console), shown_(shown), beforeText_(beforeText) {}

  void text(int colour, std::string_view text, bool endLine = true) {
    // Set even if the piece is then skipped: skip compares against this colour, and the panel must
    // end in the same colour either way.
    console_.setTextColour(colour);
    piece({text, nullptr, endLine});
  }
  void field(std::string_view pattern, FormatItem item, bool endLine) {
    piece({pattern, &item, endLine});
  }
  // Takes no piece number and is written in every pass, which brings the cursor to where the next
  // piece is expected.
  void emptyLine() { console_.writeText({}, true); }

 private:
  void piece(const PanelOnScreen::Piece& piece) {
    // The number is taken and the check run before the skip test, so a caller sees the same
    // sequence with or without a PanelOnScreen. If the check throws, the piece is neither written
    // nor recorded.
    const int n = pieces_++;
    beforeText_(n);
    Screen& screen = console_.screen();
    if (shown_ != nullptr && shown_->skip(screen, n, piece)) {
      return;
    }
    // Read before writing moves the cursor, since the record needs the starting position.
    const int row = screen.cursorRow();
    const int column = screen.cursorColumn();
    if (piece.item == nullptr) {
      console_.writeText(piece.text, piece.endLine);
    } else {
      console_.writeFormatted(piece.text, {piece.item, 1}, piece.endLine);
    }
    if (shown_ != nullptr) {
      shown_->wrote(screen, n, piece, row, column);
    }
  }

  Console& console_;
  PanelOnScreen* shown_;
  BeforeText beforeText_;
  int pieces_ = 0;
};

}  // namespace

void drawPanel(Console& console, const Automaton& state, PanelOnScreen* shown,
               BeforeText beforeText) {
  PanelWriter panel(console, shown, beforeText);
  console.moveCursor(1, 1);
  panel.text(kTitleColour, "||Ruitvlakker||");
  panel.emptyLine();
  panel.text(kHintColour, "(Controls)");
  panel.emptyLine();
  panel.text(kLabelColour, "* geval :");
  panel.text(kLabelColour, gevalLine(state.geval));
  panel.text(kHintColour, "(azertyui)");
  panel.emptyLine();
  panel.text(kLabelColour, "* startvul % :");
  panel.field("  #.## ", static_cast<double>(state.startvul), true);
  panel.text(kHintColour, "(.+-)");
  panel.emptyLine();
  panel.text(kLabelColour, "* state # :");
  for (int k = 0; k < kStateCount; ++k) {
    const float entry = state.table[k];
    // A field sets no colour of its own, so this one holds for both pieces of the state's line.
    console.setTextColour(entry == 0.0f ? kOffColour : cellValueOf(entry));
    // The state line "  #  &" is written one field at a time, each its own check point.
    panel.field("  #", static_cast<double>(k), false);
    panel.field("  &", std::string_view(entry == 0.0f ? "Off" : " On"), true);
  }
  panel.text(kHintColour, "(012345678)");
  panel.emptyLine();
  panel.text(kLabelColour, "* Pause :", false);
  panel.text(kHintColour, "(p)");
  panel.emptyLine();
  panel.text(kLabelColour, "* End :", false);
  panel.text(kHintColour, "(SPATIE)");
}

std::string_view gevalLine(char geval) {
  for (const auto& [letter, line] : kGevalLines) {
    if (letter == geval) {
      return line;
    }
  }
  // An unlisted letter gives an empty text, which still counts as a piece.
  return {};
}

// Items match only when both are absent or both are of the same kind. Numbers compare by exact
// value, so a change too small to show in "#.##" still causes a rewrite.
bool PanelOnScreen::sameItem(const Shown& shown, const FormatItem* item) {
  if (item == nullptr || !shown.hasItem) {
    return item == nullptr && !shown.hasItem;
  }
  if (const double* number = std::get_if<double>(item)) {
    return shown.numberItem && *number == shown.number;
  }
  return !shown.numberItem && std::get<std::string_view>(*item) == shown.itemText;
}

bool PanelOnScreen::skip(Screen& screen, int n, const Piece& piece) {
  // A clear has wiped the text, so the records no longer hold and the pieces must be written
  // again.
  if (screen.clearCount() != clears_) {
    pieces_.clear();
    clears_ = screen.clearCount();
  }
  if (n >= static_cast<int>(pieces_.size())) {
    return false;
  }
  const Shown& shown = pieces_[n];
  // Only a cursor inside the text grid can be put back where writing the piece leaves it.
  const bool canMovePast = shown.rowAfter <= kTextRows && shown.columnAfter <= kTextColumns;
  // Position is part of the match: if an earlier piece now ends elsewhere, the ones after it start
  // elsewhere too and are rewritten.
  if (!canMovePast || shown.row != screen.cursorRow() || shown.column != screen.cursorColumn() ||
      shown.colour != screen.textColour() || shown.endLine != piece.endLine ||
      shown.text != piece.text || !sameItem(shown, piece.item)) {
    return false;
  }
  screen.moveCursor(shown.rowAfter, shown.columnAfter);
  return true;
}

void PanelOnScreen::wrote(const Screen& screen, int n, const Piece& piece, int row, int column) {
  // Records are kept without gaps. If a clear empties the list just before piece 5, pieces 5 and
  // later are written but not recorded, and the next panel records again from piece 0.
  if (n > static_cast<int>(pieces_.size())) {
    return;
  }
  if (n == static_cast<int>(pieces_.size())) {
    pieces_.emplace_back();
  }
  Shown& shown = pieces_[n];
  shown.row = row;
  shown.column = column;
  shown.colour = screen.textColour();
  shown.endLine = piece.endLine;
  shown.text = piece.text;
  shown.hasItem = piece.item != nullptr;
  const double* number = shown.hasItem ? std::get_if<double>(piece.item) : nullptr;
  shown.numberItem = number != nullptr;
  shown.number = number != nullptr ? *number : 0;
  shown.itemText.clear();
  if (shown.hasItem && number == nullptr) {
    shown.itemText = std::get<std::string_view>(*piece.item);
  }
  // Valid only straight after the write, before anything else moves the cursor; skip later returns
  // the cursor to this position.
  shown.rowAfter = screen.cursorRow();
  shown.columnAfter = screen.cursorColumn();
}

void drawPanel(Console& console, const Automaton& state) {
  // With null every piece is written and none recorded, so a PanelOnScreen kept for the same
  // screen does not learn of what changes here.
  drawPanel(console, state, nullptr, [&](int) { console.checkBreak(CheckPoint::PanelText); });
}

void drawPanel(Console& console, const Automaton& state, PanelOnScreen& shown) {
  drawPanel(console, state, &shown, [&](int) { console.checkBreak(CheckPoint::PanelText); });
}

}  // namespace ruitvlk
