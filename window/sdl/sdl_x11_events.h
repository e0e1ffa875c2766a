// Whether the X server has sent the window events that SDL has not taken yet, found without
// pumping SDL's queue or a system call: a thread of its own waits on the X socket.
#pragma once

#include <atomic>
#include <memory>
#include <thread>

struct SDL_Window;
struct _XDisplay;

namespace ruitvlk {

class X11EventWatch {
 public:
  // Watches the X connection of `window`; null when SDL does not show it through X11 or the
  // watch cannot start. The connection must stay open for as long as this lives.
  static std::unique_ptr<X11EventWatch> forWindow(SDL_Window* window);
  ~X11EventWatch();
  X11EventWatch(const X11EventWatch&) = delete;
  X11EventWatch& operator=(const X11EventWatch&) = delete;

  // Whether the socket has had something to read since the last pump. Events that another
  // SDL call read off it while waiting for a reply do not show here.
  bool socketReadable() const;
  // After a pump has read the socket: watches it for the next events.
  void pumped();

 private:
  X11EventWatch(_XDisplay* display, int stopFd);
  // The watching thread: waits until the socket has something to read, says so, and waits
  // again once a pump has read it, until stopped.
  void watch();

  enum class State { Watching, Readable, Stopping };

  _XDisplay* display_;
  // Wakes the watching thread from its wait on the socket when this ends.
  int stopFd_;
  // One value for both flags, so that a stop can never be overwritten by a readable socket.
  std::atomic<State> state_{State::Watching};
  std::thread watcher_;
};

}  // namespace ruitvlk
