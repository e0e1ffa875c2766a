/*
 * Writes the panel from top to bottom, relying on the cursor moving down as lines end. Nothing is
 * erased first: each pass writes over the previous panel, so texts that change must keep their
 * width. PanelWriter puts a break check before each piece of text, which makes the number and
 * order of its calls part of the behaviour.
 */
#include "ui/control_panel.h"

#include <array>
#include <utility>

#include "engine/cell_rule.h"

namespace ruitvlk {
namespace {

constexpr int kTitleColour = 13;
constexpr int kHintColour = 2;
constexpr int kLabelColour = 15;
constexpr int kOffColour = 8;

constexpr std::array<std::pair<char, std::string_view>, 8> kCaseLines{{
    {'a', "a: b1 + b2   "},
    {'z', "z: b1 * b2   "},
    {'e', "e: b1^2-b2^2 "},
    {'r', "r: b1 - b2   "},
    {'t', "t: b1        "},
    {'y', "y: b2        "},
    {'u', "u: b1 of b2  "},
    {'i', "i: b1 of 8-b2"},
}};

// Every piece of text is a break check point; a bare line break is not.
class PanelWriter {
 public:
  explicit PanelWriter(Console& console) : console_(console) {}

  void text(int colour, std::string_view text, bool endLine = true) {
    console_.setTextColour(colour);
    console_.checkBreak(CheckPoint::PanelText);
    console_.writeText(text, endLine);
  }
  // Sets no colour: the field takes the one left by the last text or setTextColour call.
  void field(std::string_view pattern, FormatItem item, bool endLine) {
    console_.checkBreak(CheckPoint::PanelText);
    console_.writeFormatted(pattern, {&item, 1}, endLine);
  }
  void emptyLine() { console_.writeText({}, true); }

 private:
  Console& console_;
};

}  // namespace

std::string_view caseLine(char geval) {
  for (const auto& [letter, line] : kCaseLines) {
    if (letter == geval) {
      return line;
    }
  }
  // An unknown letter gives an empty view, so the panel would only end the line there and keep the
  // old characters.
  return {};
}

void drawPanel(Console& console, const AutomatonState& state) {
  PanelWriter panel(console);
  console.moveCursor(1, 1);
  panel.text(kTitleColour, "||Ruitvlakker||");
  panel.emptyLine();
  panel.text(kHintColour, "(Controls)");
  panel.emptyLine();
  panel.text(kLabelColour, "* geval :");
  panel.text(kLabelColour, caseLine(state.geval));
  panel.text(kHintColour, "(azertyui)");
  panel.emptyLine();
  panel.text(kLabelColour, "* startvul % :");
  panel.field("  #.## ", static_cast<double>(state.startvul), true);
  panel.text(kHintColour, "(.+-)");
  panel.emptyLine();
  panel.text(kLabelColour, "* state # :");
  for (int k = 0; k < kStateCount; ++k) {
    const float entry = state.table[k];
    // A table entry of exactly zero means the state is off and shows in grey; any other entry
    // shows in the colour of its own cell value.
    console.setTextColour(entry == 0.0f ? kOffColour : cellValueOf(entry));
    // The state line "  #  &" is written one field at a time, each its own check point.
    panel.field("  #", static_cast<double>(k), false);
    // "Off" and " On" are both three characters, so either one covers the other when a state is
    // switched.
    panel.field("  &", std::string_view(entry == 0.0f ? "Off" : " On"), true);
  }
  panel.text(kHintColour, "(012345678)");
  panel.emptyLine();
  panel.text(kLabelColour, "* Pause :", false);
  panel.text(kHintColour, "(p)");
  panel.emptyLine();
  // This label is on row 27 and its hint ends that line, which leaves the cursor on row 28.
  panel.text(kLabelColour, "* End :", false);
  panel.text(kHintColour, "(SPATIE)");
}

}  // namespace ruitvlk
