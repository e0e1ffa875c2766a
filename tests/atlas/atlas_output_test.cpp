// What a small atlas (100 sweeps per rule) holds: its table of rules, and thumbnails that are
// cell for cell the grids that each rule's own replay command gives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runs/rule_name.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAtlas = RUITVLK_SMALL_ATLAS;

struct Row {
  std::map<std::string, std::string> fields;
  const std::string& operator[](const std::string& name) const { return fields.at(name); }
};

// The table's lines as fields by the header's names; a field in quotes may hold commas and
// doubled quotes.
std::vector<Row> readTable(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    lines.push_back(fields);
  }
  std::vector<Row> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), lines[0].size()) << "line " << i + 1;
    Row row;
    for (std::size_t f = 0; f < lines[0].size() && f < lines[i].size(); ++f) {
      row.fields[lines[0][f]] = lines[i][f];
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(AtlasOutput, TheTableHasOneConsistentRowPerRuleInRuleOrder) {
  const std::vector<Row> rows = readTable(kAtlas / "atlas.csv");
  ASSERT_EQ(rows.size(), 4096u);
  std::map<std::string, int> classes;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    const ruitvlk::Rule rule = ruitvlk::ruleAt(static_cast<int>(index));
    ASSERT_EQ(row["rule"], ruitvlk::ruleName(rule));
    EXPECT_EQ(row["case"], std::string(1, rule.geval));
    EXPECT_EQ(row["on_entries"], ruitvlk::onEntryDigits(rule));
    EXPECT_TRUE(fs::exists(kAtlas / "thumbs" / (row["rule"] + ".png"))) << row["rule"];
    const int period = std::stoi(row["period"]);
    const double changed = std::stod(row["changed_share"]);
    const double live = std::stod(row["live_share"]);
    const std::string& end = row["class"];
    ++classes[end];
    if (end == "dies") {
      EXPECT_EQ(live, 0.0) << row["rule"];
    } else if (end == "rests") {
      EXPECT_EQ(period, 1) << row["rule"];
      EXPECT_EQ(changed, 0.0) << row["rule"];
    } else if (end == "repeats") {
      EXPECT_GE(period, 2) << row["rule"];
      EXPECT_LE(period, 64) << row["rule"];
    } else {
      EXPECT_EQ(end, "active") << row["rule"];
      EXPECT_EQ(period, 0) << row["rule"];
      EXPECT_GT(changed, 0.0) << row["rule"];
    }
    EXPECT_EQ(live == 0.0, std::stoi(row["colours"]) == 0) << row["rule"];
    EXPECT_EQ(row["replay_command"].rfind("ruitvlk-replay --build 1 --clock 12:00:00.00 ", 0), 0u);
    EXPECT_NE(row["replay_command"].find(" --passes 101 "), std::string::npos);
    EXPECT_EQ(row["window_command"], "ruitvlk --rule " + row["rule"] + " --clock 12:00:00.00");
  }
  // Every class occurs in a real atlas.
  EXPECT_EQ(classes.size(), 4u);
}

// The values of one line of the page's rule list: ["name","class",1,0,...], strings unescaped.
std::vector<std::string> pageValues(const std::string& line) {
  std::vector<std::string> values;
  std::size_t i = 1;  // past "["
  while (i < line.size() && line[i] != ']') {
    std::string value;
    if (line[i] == '"') {
      for (++i; line[i] != '"'; ++i) {
        if (line[i] == '\\') {
          ++i;
          if (line[i] == 'u') {
            value += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
            i += 4;
            continue;
          }
        }
        value += line[i];
      }
      ++i;
    } else {
      for (; line[i] != ',' && line[i] != ']'; ++i) {
        value += line[i];
      }
    }
    values.push_back(value);
    if (line[i] == ',') {
      ++i;
    }
  }
  return values;
}

// Another way to the same results: the data that the page is built from says what the table
// says, rule for rule; the page's own test looks at it only through Chromium.
TEST(AtlasOutput, ThePagesDataSaysWhatTheTableSays) {
  const std::vector<Row> rows = readTable(kAtlas / "atlas.csv");
  ASSERT_EQ(rows.size(), 4096u);
  std::ifstream page(kAtlas / "index.html");
  std::string line;
  while (std::getline(page, line) && !line.starts_with("const atlas = ")) {
  }
  EXPECT_EQ(line,
            R"(const atlas = {"build": 1, "clock": "12:00:00.00", "sweeps": 100, "rules": [)");
  std::size_t index = 0;
  while (std::getline(page, line) && line != "]};") {
    ASSERT_LT(index, rows.size());
    const Row& row = rows[index++];
    const std::vector<std::string> values = pageValues(line);
    ASSERT_EQ(values.size(), 12u) << line;
    EXPECT_EQ(values[0], row["rule"]);
    EXPECT_EQ(values[1], row["class"]) << row["rule"];
    EXPECT_EQ(values[2], row["period"]) << row["rule"];
    // Cells of the 10,000 inner ones, and their share in the table.
    char share[16];
    std::snprintf(share, sizeof share, "%.4f", std::stoi(values[3]) / 10000.0);
    EXPECT_EQ(share, row["changed_share"]) << row["rule"];
    std::snprintf(share, sizeof share, "%.4f", std::stoi(values[4]) / 10000.0);
    EXPECT_EQ(share, row["live_share"]) << row["rule"];
    EXPECT_EQ(values[5], row["colours"]) << row["rule"];
    EXPECT_EQ(values[6], row["hand_keys"]) << row["rule"];
    EXPECT_EQ(values[7], row["replay_command"]) << row["rule"];
    EXPECT_EQ(values[8], row["transient"].empty() ? "null" : row["transient"]) << row["rule"];
    // Both curves: base64 of one point per sweep, as the run has fewer than 200 sweeps.
    EXPECT_EQ(values[9].size(), 136u) << row["rule"];
    EXPECT_EQ(values[10].size(), 136u) << row["rule"];
    EXPECT_EQ(values[11], row["window_command"]) << row["rule"];
  }
  EXPECT_EQ(line, "]};");
  EXPECT_EQ(index, rows.size());
}

// series.bin by its documented layout: its header, and every rule's counts after the last
// sweep are the table's shares of that rule.
TEST(AtlasOutput, TheSeriesFileEndsEachRuleWithTheTablesShares) {
  const std::vector<Row> rows = readTable(kAtlas / "atlas.csv");
  ASSERT_EQ(rows.size(), 4096u);
  constexpr long kSweeps = 100;
  const std::string bytes = ruitvlk::testing::readFile(kAtlas / "series.bin");
  ASSERT_EQ(bytes.size(), 16 + 4096 * kSweeps * 4);
  auto little = [&bytes](std::size_t at, int size) {
    unsigned long value = 0;
    for (int i = size - 1; i >= 0; --i) {
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
  };
  EXPECT_EQ(bytes.substr(0, 8), "RVSERIE1");
  EXPECT_EQ(little(8, 4), 4096u);
  EXPECT_EQ(little(12, 4), static_cast<unsigned long>(kSweeps));
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const std::size_t last = 16 + 4 * (index * kSweeps + kSweeps - 1);
    char share[16];
    std::snprintf(share, sizeof share, "%.4f", static_cast<double>(little(last, 2)) / 10000.0);
    ASSERT_EQ(share, rows[index]["live_share"]) << rows[index]["rule"];
    std::snprintf(share, sizeof share, "%.4f", static_cast<double>(little(last + 2, 2)) / 10000.0);
    ASSERT_EQ(share, rows[index]["changed_share"]) << rows[index]["rule"];
  }
}

// Runs the row's replay command in `dir`, with the replay tool that the build made.
void runReplayCommand(const std::string& command, const fs::path& dir) {
  const std::string program = "ruitvlk-replay";
  ASSERT_EQ(command.rfind(program, 0), 0u);
  const std::string line =
      "cd '" + dir.string() + "' && '" RUITVLK_REPLAY "'" + command.substr(program.size());
  const auto run = ruitvlk::window_test::runCommand(
      {"/bin/sh", "-c", line}, ruitvlk::window_test::currentEnvironment(), std::chrono::minutes(1));
  ASSERT_TRUE(run && run->status == 0) << line << (run ? "\n" + run->errors : " still runs");
}

TEST(AtlasOutput, ASampleOfThumbnailsAreTheGridsOfTheirReplayCommands) {
  const std::vector<Row> rows = readTable(kAtlas / "atlas.csv");
  ASSERT_EQ(rows.size(), 4096u);
  // Rules spread over every letter, and the first rule of each class.
  std::set<std::size_t> sample;
  for (std::size_t index = 37; index < rows.size(); index += 97) {
    sample.insert(index);
  }
  std::set<std::string> classesSeen;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (classesSeen.insert(rows[index]["class"]).second) {
      sample.insert(index);
    }
  }
  const ruitvlk::testing::TempDirectory temp("atlas-replays");
  const fs::path& dir = temp.path();
  for (const std::size_t index : sample) {
    const Row& row = rows[index];
    const std::string name = row["rule"];
    runReplayCommand(row["replay_command"], dir);
    const auto thumbnail = ruitvlk::readIndexedPng((kAtlas / "thumbs" / (name + ".png")).string());
    ASSERT_TRUE(thumbnail) << name;
    ASSERT_EQ(thumbnail->width, 102);
    ASSERT_EQ(thumbnail->height, 102);
    // The grid file has y = 0 first; the thumbnail has y = 101 on top, as the screen shows it.
    std::ifstream grid(dir / (name + ".grid"));
    int differences = 0;
    for (int y = 0; y < 102; ++y) {
      for (int x = 0; x < 102; ++x) {
        int cell = -1;
        grid >> cell;
        if (cell != thumbnail->at(x, 101 - y) && ++differences <= 3) {
          ADD_FAILURE() << name << ": cell (" << x << ", " << y << ") is " << cell
                        << " in the replay, " << int(thumbnail->at(x, 101 - y)) << " in the atlas";
        }
      }
    }
    EXPECT_EQ(differences, 0) << name;
    EXPECT_TRUE(fs::exists(dir / (name + ".png"))) << name;
  }
}

}  // namespace
