/*
 * A thread sleeps in poll on the X socket and turns a wake-up into one atomic state that other
 * threads can read cheaply. The thread moves it from Watching to Readable, pumped moves it back,
 * and the destructor sets Stopping. While it is Readable the thread sleeps on the state instead,
 * since poll would return at once for as long as the socket stays unread.
 */
#include "window/sdl/sdl_x11_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace ruitvlk {

std::unique_ptr<X11EventWatch> X11EventWatch::forWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return nullptr;
  }
  const int stopFd = eventfd(0, EFD_CLOEXEC);
  if (stopFd < 0) {
    return nullptr;
  }
  return std::unique_ptr<X11EventWatch>(new X11EventWatch(info.info.x11.display, stopFd));
}

X11EventWatch::X11EventWatch(_XDisplay* display, int stopFd)
    : display_(display), stopFd_(stopFd), watcher_(&X11EventWatch::watch, this) {}

X11EventWatch::~X11EventWatch() {
  // The thread may be asleep in either of two places: the notify ends a wait on the state, the
  // eventfd write a wait in poll. Stopping is set first, so that the loop's test finds it.
  state_ = State::Stopping;
  state_.notify_one();
  const std::uint64_t stop = 1;
  [[maybe_unused]] const ssize_t written = write(stopFd_, &stop, sizeof stop);
  watcher_.join();
  close(stopFd_);
}

bool X11EventWatch::socketReadable() const {
  return state_.load(std::memory_order_relaxed) == State::Readable;
}

void X11EventWatch::pumped() {
  State readable = State::Readable;
  // Changes Readable only: a pump in Watching does nothing, and one in Stopping cannot undo the
  // stop.
  if (state_.compare_exchange_strong(readable, State::Watching)) {
    state_.notify_one();
  }
}

void X11EventWatch::watch() {
  // A hang-up or error counts as readable too: SDL's pump then meets the lost connection.
  pollfd waits[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
  while (state_ != State::Stopping) {
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      // The key source's pump every millisecond still finds every event.
      return;
    }
    State watching = State::Watching;
    if (waits[0].revents != 0 && state_.compare_exchange_strong(watching, State::Readable)) {
      state_.wait(State::Readable);
    }
  }
}

}  // namespace ruitvlk
