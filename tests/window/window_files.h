// Files of the real-window tests: a directory of each test's own, the texts and screenshots
// that the window programs write there.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/framebuffer.h"
#include "tests/support/file_text.h"
#include "tests/support/png_reader.h"
#include "tests/window/window_session.h"

namespace ruitvlk::window_test {

namespace fs = std::filesystem;

// A fresh, empty directory of its own for each test.
inline fs::path freshDirectory(const std::string& name) {
  const fs::path directory = fs::path(RUITVLK_TEST_OUTPUT) / name;
  fs::remove_all(directory);
  fs::create_directories(directory);
  return directory;
}

using ruitvlk::testing::readFile;

// The pass number N of the last line "WORD N:KEY" (or "WORD N KEY") of the session.
inline std::optional<long> lastPassOf(const std::string& session, const std::string& word,
                                      const std::string& key) {
  std::optional<long> pass;
  std::istringstream lines(session);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string start = word + " ";
    const auto separator = line.find_first_of(": ", start.size());
    if (line.rfind(start, 0) == 0 && separator != std::string::npos &&
        line.substr(separator + 1) == key) {
      pass = std::stol(line.substr(start.size(), separator - start.size()));
    }
  }
  return pass;
}

// The screenshots in `directory` once one is complete (the window writes it beside its name
// and renames it there).
inline std::vector<fs::path> waitForScreenshots(const fs::path& directory) {
  const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    std::vector<fs::path> found;
    bool complete = true;
    for (const auto& entry : fs::directory_iterator(directory)) {
      if (entry.path().extension() == ".png") {
        found.push_back(entry.path());
        complete = complete && readIndexedPng(entry.path().string()).has_value();
      }
    }
    if (!found.empty() && complete) {
      return found;
    }
    std::this_thread::sleep_for(50ms);
  }
  return {};
}

inline Framebuffer asScreen(const IndexedImage& image) {
  Framebuffer screen;
  std::copy(image.pixels.begin(), image.pixels.end(), screen.pixels.begin());
  return screen;
}

}  // namespace ruitvlk::window_test
