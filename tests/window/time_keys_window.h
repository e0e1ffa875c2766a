// The time keys' window tests share this: a window program under Xvfb whose title says where
// it is held, the replay tool's screen of a recorded pass, and screenshots taken by the
// PrintScreen key.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/window_files.h"
#include "tests/window/window_session.h"

namespace ruitvlk::window_test {

struct Held {
  long pass;
  long of;
};

// "held at pass N of M" anywhere in a window title. (No std::regex: GCC 12 warns inside it in
// the sanitizer build, and warnings are errors there.)
inline std::optional<Held> heldInTitle(const std::string& title) {
  const std::size_t at = title.find("held at pass ");
  Held held{};
  if (at == std::string::npos ||
      std::sscanf(title.c_str() + at, "held at pass %ld of %ld", &held.pass, &held.of) != 2) {
    return std::nullopt;
  }
  return held;
}

class TimeKeysWindow : public WindowSession, public ::testing::WithParamInterface<Program> {
 protected:
  // The pass and the live end that the title shows, once it shows `wanted` of them.
  std::optional<Held> waitForHeld(const std::function<bool(const Held&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
    std::string title;
    while (std::chrono::steady_clock::now() < deadline) {
      title = server_->windowTitle(window_).value_or("");
      if (const std::optional<Held> shown = heldInTitle(title); shown && wanted(*shown)) {
        return shown;
      }
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "the title never showed the wanted hold; it shows \"" << title << "\"";
    return std::nullopt;
  }

  std::optional<IndexedImage> replayedScreen(const fs::path& session, long pass,
                                             const fs::path& png) {
    const auto replay = runCommand({RUITVLK_REPLAY, "--session", session.string(), "--passes",
                                    std::to_string(pass), "--screen", png.string()},
                                   currentEnvironment(), kExitTimeout);
    EXPECT_TRUE(replay && replay->status == 0) << (replay ? replay->errors : "");
    return readIndexedPng(png.string());
  }

  std::optional<IndexedImage> screenshot(const fs::path& directory, std::size_t count) {
    type("Print");
    const auto deadline = std::chrono::steady_clock::now() + kScreenTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<fs::path> shots = waitForScreenshots(directory);
      if (shots.size() >= count) {
        std::vector<fs::path> sorted = shots;
        std::sort(sorted.begin(), sorted.end(), [](const fs::path& a, const fs::path& b) {
          return fs::last_write_time(a) < fs::last_write_time(b);
        });
        return readIndexedPng(sorted.back().string());
      }
      std::this_thread::sleep_for(100ms);
    }
    ADD_FAILURE() << "no screenshot number " << count;
    return std::nullopt;
  }

  // Types `keys` a moment apart, pauses the program and takes its still screen by screenshot
  // number `shot`, then ends the pause and the run by the space bar.
  std::optional<IndexedImage> typePauseAndEnd(std::initializer_list<const char*> keys,
                                              const fs::path& directory, std::size_t shot) {
    for (const char* key : keys) {
      type(key);
      std::this_thread::sleep_for(150ms);
    }
    type("p");
    EXPECT_TRUE(waitForStillScreen());
    std::optional<IndexedImage> paused = screenshot(directory, shot);
    type("space");
    std::this_thread::sleep_for(300ms);
    type("space");
    expectEndsWithStatusZero();
    return paused;
  }
};

}  // namespace ruitvlk::window_test
