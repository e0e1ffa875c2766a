/*
 * Passes screenshots from the caller's thread to one writer thread through a bounded queue. save()
 * copies the screen and queues it; the thread takes requests in order, reserves a new file name,
 * writes the PNG and tells the listener. mutex_ guards the queue and the stop flag, listenerMutex_
 * the listener alone, so a slow listener does not hold up save().
 */
#include "window/screenshot_writer.h"

#include <filesystem>

#include "pictures/new_file.h"
#include "pictures/png_writer.h"

namespace ruitvlk {

std::optional<std::string> reserveScreenshotName(const std::string& directory, std::time_t taken,
                                                 std::string& error) {
  std::tm local{};
  localtime_r(&taken, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Joined as paths, so that "/" and "dir/" give one slash before the name.
  const std::string stem = (std::filesystem::path(directory.empty() ? "." : directory) /
                            (std::string("ruitvlk-") + stamp))
                               .string();
  std::string reason;
  std::optional<std::string> name = createNewFile(stem, ".png", reason);
  if (!name) {
    error = "cannot create " + stem + ".png: " + reason;
  }
  return name;
}

namespace {

// The messages and the title give where a screenshot went, wherever the program was started.
std::string absoluteDirectory(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(directory.empty() ? "." : directory, error);
  if (error) {
    return directory;
  }
  const std::filesystem::path normal = absolute.lexically_normal();
  // "dir/" reads "dir" in the messages; "/" stays itself.
  return (normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path())
      .string();
}

}  // namespace

// thread_ is the last member declared, so the queue, mutexes and flag exist before the thread uses
// them.
ScreenshotWriter::ScreenshotWriter(std::string directory, std::string programName)
    : directory_(absoluteDirectory(directory)),
      programName_(std::move(programName)),
      thread_(&ScreenshotWriter::writeRequests, this) {}

ScreenshotWriter::~ScreenshotWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_one();
  thread_.join();
}

void ScreenshotWriter::save(const Framebuffer& screen) {
  Request request{std::make_unique<Framebuffer>(screen), std::time(nullptr)};
  bool queued = false;
  {
    const std::lock_guard lock(mutex_);
    // The request being written has already left the queue, so with eight waiting nine can be in
    // hand; the next is refused.
    if (waiting_.size() < kMaxWaiting) {
      waiting_.push_back(std::move(request));
      queued = true;
    }
  }
  if (!queued) {
    std::fprintf(stderr, "%s: screenshot not taken: %zu are still being written\n",
                 programName_.c_str(), kMaxWaiting);
    return;
  }
  arrived_.notify_one();
}

void ScreenshotWriter::listen(SavedListener saved) {
  const std::lock_guard lock(listenerMutex_);
  saved_ = std::move(saved);
}

void ScreenshotWriter::writeRequests() {
  std::unique_lock lock(mutex_);
  for (;;) {
    arrived_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    // An empty queue after the wait means stopping_ is set, so requests still queued at
    // destruction are written before the thread ends.
    if (waiting_.empty()) {
      return;
    }
    const Request request = std::move(waiting_.front());
    waiting_.pop_front();
    // Unlocked while the file is written, so that save() can queue meanwhile.
    lock.unlock();
    write(request);
    lock.lock();
  }
}

void ScreenshotWriter::write(const Request& request) {
  std::string error;
  const std::optional<std::string> path = reserveScreenshotName(directory_, request.taken, error);
  // The PNG is written beside the reserved name and renamed over it when complete.
  if (path && writeScreenPng(*path, *request.screen, error)) {
    std::fprintf(stderr, "%s: screenshot saved to %s\n", programName_.c_str(), path->c_str());
    // Held through the call, so listen() returns only after it ends; a listener that itself calls
    // listen() would deadlock.
    const std::lock_guard lock(listenerMutex_);
    if (saved_) {
      saved_(*path);
    }
    return;
  }
  // A path here means the name was reserved but the PNG failed, so the reserved file is removed.
  if (path) {
    ::unlink(path->c_str());
  }
  std::fprintf(stderr, "%s: screenshot not saved: %s\n", programName_.c_str(), error.c_str());
}

}  // namespace ruitvlk
