// Saves screenshots on a thread of its own, so that the window never waits for a file: each
// a 640 x 480 palette PNG named ruitvlk-YYYYMMDD-HHMMSS.png (then -2, -3, ... within the same
// second) in one directory, never over a file that exists. Says on standard error where each
// went, as an absolute path, or why it could not be written.
#pragma once

#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/framebuffer.h"

namespace ruitvlk {

class ScreenshotWriter {
 public:
  // Screenshots that may wait to be written at once; one more is refused with a message.
  static constexpr std::size_t kMaxWaiting = 8;

  ScreenshotWriter(std::string directory, std::string programName);
  // Writes the screenshots still waiting, then stops.
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Takes a copy of the screen, named after the time of this call.
  void save(const Framebuffer& screen);

  // `saved` hears the path of each screenshot once it is written, on the writer's thread;
  // an empty one stops that, after a call under way has returned.
  using SavedListener = std::function<void(const std::string& path)>;
  void listen(SavedListener saved);

 private:
  struct Request {
    std::unique_ptr<Framebuffer> screen;
    std::time_t taken;
  };
  void writeRequests();
  void write(const Request& request);

  std::string directory_;  // absolute
  std::string programName_;
  std::mutex listenerMutex_;
  SavedListener saved_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Request> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

// Creates `directory`/ruitvlk-YYYYMMDD-HHMMSS.png for the local time `taken`, or the first of
// its -2, -3, ... names that does not exist, as an empty file that only this call made (so
// no file is ever written over). Returns its path, or nothing with the reason in `error`.
std::optional<std::string> reserveScreenshotName(const std::string& directory, std::time_t taken,
                                                 std::string& error);

}  // namespace ruitvlk
