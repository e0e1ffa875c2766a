// What the window adds over the program and never hands it: the title's states, the help box,
// and the folder that screenshots go to by default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/font.h"
#include "tests/support/temp_directory.h"
#include "window/help_overlay.h"
#include "window/pictures_folder.h"
#include "window/window_title.h"

namespace ruitvlk {
namespace {

namespace fs = std::filesystem;
using testing::TempDirectory;

// Each field of the state adds its part behind the program's name, joined by " - ": a true flag
// adds the pause, a non-empty second string the pace and a non-empty third the saved screenshot. A
// default state therefore leaves the bare name. The last case sets all three at once and so pins
// their order.
TEST(WindowTitle, NamesEveryStateThatHoldsInAFixedOrder) {
  struct Case {
    TitleState state;
    std::string title;
  };
  const Case cases[] = {
      {{}, "Ruitvlakker"},
      {{true, "", ""}, "Ruitvlakker - paused (waits for a key)"},
      {{false, "held at pass 5 of 9 - flat out", ""},
       "Ruitvlakker - held at pass 5 of 9 - flat out"},
      {{false, "", "/home/u/Pictures/ruitvlk-20261225-101010.png"},
       "Ruitvlakker - screenshot saved to /home/u/Pictures/ruitvlk-20261225-101010.png"},
      {{true, "10 passes a second", "/tmp/a.png"},
       "Ruitvlakker - paused (waits for a key) - 10 passes a second - screenshot saved to "
       "/tmp/a.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowTitle(c.state), c.title);
  }
}

// The colour of each pixel of text cell (column, row) of the box, as drawn over `screen`.
bool cellShowsText(const Framebuffer& screen, int x, int y, char c, std::uint8_t ink,
                   std::uint8_t background) {
  // The cast keeps a character above 127 from becoming a negative number where char is signed.
  const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      // Bit 7 of a glyph row is its leftmost pixel: column 0 shifts by 7, column 7 by 0. Unlit
      // pixels must match the background too, so a wrong glyph or a stray dot fails as well as a
      // missing stroke.
      const bool on = ((glyph[row] >> (7 - column)) & 1) != 0;
      if (screen.at(x + column, y + row) != (on ? ink : background)) {
        return false;
      }
    }
  }
  return true;
}

TEST(HelpOverlay, DrawsABoxOfTheKeysAndLeavesTheRestOfTheScreenAsItWas) {
  Framebuffer screen;
  // Neighbouring pixels get different values (0 to 12, over and over), so that drawing outside the
  // box shows up below; on a screen of one colour it could pass unnoticed.
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    screen.pixels[i] = static_cast<std::uint8_t>(i % 13);
  }
  const Framebuffer before = screen;
  // A line with empty keys is a heading and is drawn in the heading colour; the other kind has its
  // keys and its action in two columns.
  const HelpLine lines[] = {{"", "Head"}, {"F1", "help"}};
  drawHelpOverlay(screen, lines);
  // Four text rows (a margin above and below) of 74 columns, centred.
  const int width = 74 * kGlyphWidth;
  const int height = 4 * kGlyphHeight;
  const int x = (kScreenWidth - width) / 2;
  const int y = (kScreenHeight - height) / 2;
  for (int row = 0; row < kScreenHeight; ++row) {
    for (int column = 0; column < kScreenWidth; ++column) {
      const bool inBox = column >= x && column < x + width && row >= y && row < y + height;
      // ASSERT ends the test at the first wrong pixel; EXPECT would report each of what may be
      // thousands.
      if (!inBox) {
        ASSERT_EQ(screen.at(column, row), before.at(column, row)) << column << "," << row;
      }
    }
  }
  // The two opposite corners fix both the place and the size of the box. Width and height count
  // pixels, so the last one inside is at minus 1.
  EXPECT_EQ(screen.at(x, y), HelpBox::kBorder);
  EXPECT_EQ(screen.at(x + width - 1, y + height - 1), HelpBox::kBorder);
  // Four pixels in from the corner lies past the border but still in the empty margin.
  EXPECT_EQ(screen.at(x + 4, y + 4), HelpBox::kBackground);
  // Text starts one column (8 pixels) in and one row (16 pixels) down, past the margin; the second
  // line is at y + 32.
  EXPECT_TRUE(cellShowsText(screen, x + 8, y + 16, 'H', HelpBox::kHeading, HelpBox::kBackground));
  EXPECT_TRUE(cellShowsText(screen, x + 8, y + 32, 'F', HelpBox::kKeys, HelpBox::kBackground));
  // Actions start 22 columns after the keys, here 8 + 176 = 184 pixels from the left edge of the
  // box.
  EXPECT_TRUE(
      cellShowsText(screen, x + 8 + 22 * 8, y + 32, 'h', HelpBox::kText, HelpBox::kBackground));
}

TEST(HelpOverlay, TheWindowsListFitsTheScreenAndNamesEveryKeyOfTheWindow) {
  const auto lines = windowHelpLines();
  // The 2 stands for the margin rows above and below the lines.
  EXPECT_LE(lines.size() + 2, static_cast<std::size_t>(kScreenHeight / kGlyphHeight));
  std::string all;
  for (const HelpLine& line : lines) {
    // At most 21 characters of keys leave at least one blank column before the action at column
    // 22.
    EXPECT_LE(line.keys.size(), 21u) << line.keys;
    EXPECT_LE(line.action.size(), static_cast<std::size_t>(HelpBox::kColumns - 22)) << line.action;
    // The newline keeps the end of one entry and the start of the next from together reading as a
    // key that neither names.
    all += std::string(line.keys) + "\n";
  }
  for (const char* key : {"F1", "F5", "F6", "F11", "F12", "Ctrl+Break", "Insert", "PgUp",
                          "Ctrl+PgUp", "Home", "Left", "Alt+Enter", "PrintScreen", "space"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
}

// Spaces around the assignment and a carriage return are accepted, and $HOME is replaced by the
// home given: "$HOME/Bilder" becomes /home/u/Bilder. Refused are values without quotes, command
// substitutions, variables other than $HOME (also $HOMEWARD, which merely begins like it),
// relative paths and text after the closing quote. The variable's name must match whole, so
// XDG_PICTURES_DIRS does not count.
TEST(UserDirs, TakesOnlyAQuotedValueUnderHomeOrAbsolute) {
  struct Case {
    const char* text;
    std::optional<fs::path> value;
  };
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", fs::path("/home/u/Bilder")},
      {"  XDG_PICTURES_DIR=\"/srv/pics\"  \r\n", fs::path("/srv/pics")},
      {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME\"\n",
       fs::path("/home/u")},
      // The last line counts, as in a shell.
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", fs::path("/home/u/b")},
      {"XDG_PICTURES_DIRS=\"$HOME/a\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"`touch x`\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"/a/$USER\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/$USER\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"relative/dir\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/a\" \"b\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(userDirsValue(c.text, "XDG_PICTURES_DIR", "/home/u"), c.value) << c.text;
  }
}

// The checks build on each other: each step adds a folder or rewrites a file and relies on what
// the earlier ones left on disk, so they can't be reordered freely.
TEST(PicturesFolder, TheNamedFolderThenPicturesThenTheCurrentFolder) {
  const TempDirectory root("ruitvlk-pictures");
  const fs::path home = root.path() / "home";
  const fs::path config = root.path() / "config";
  const fs::path current = root.path() / "here";
  // ~/Pictures is left out on purpose, since the first check needs it to be absent.
  for (const fs::path& folder : {home / ".config", home / "Bilder", config, current}) {
    fs::create_directories(folder);
  }
  // The stream is a temporary that truncates the file and closes it at the end of the statement,
  // so the line is on file before the next lookup and replaces any earlier one.
  const auto userDirs = [](const fs::path& folder, const std::string& line) {
    std::ofstream(folder / "user-dirs.dirs") << line << "\n";
  };
  // The same two lookups are used while the tree changes, so picturesFolder has to look at the
  // disk anew on each call.
  const FolderLookup lookup{home.string(), "", current};
  const FolderLookup withConfigHome{home.string(), config.string(), current};

  // No file, no ~/Pictures: here.
  EXPECT_EQ(picturesFolder(lookup), current);
  fs::create_directories(home / "Pictures");
  EXPECT_EQ(picturesFolder(lookup), home / "Pictures");
  userDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"");
  // Both folders exist by now, so this shows that the named one goes before ~/Pictures.
  EXPECT_EQ(picturesFolder(lookup), home / "Bilder");
  // $XDG_CONFIG_HOME's file instead of ~/.config's; a folder that does not exist is passed by.
  userDirs(config, "XDG_PICTURES_DIR=\"$HOME/Missing\"");
  // Falling back to ~/Bilder here would mean that ~/.config's file was still read.
  EXPECT_EQ(picturesFolder(withConfigHome), home / "Pictures");
  // Set to $HOME itself, the folder is switched off.
  userDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/\"");
  // The slash at the end of "$HOME/" makes no difference: it still means the home directory
  // itself.
  EXPECT_EQ(picturesFolder(lookup), home / "Pictures");
  // A relative $XDG_CONFIG_HOME is not used.
  EXPECT_EQ(picturesFolder({home.string(), "config", current}), home / "Pictures");
  // Without a home, here.
  EXPECT_EQ(picturesFolder({"", config.string(), current}), current);
}

}  // namespace
}  // namespace ruitvlk
