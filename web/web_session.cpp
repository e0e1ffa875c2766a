/*
 * Carries a run's end and its session text between two threads. The end's values have no lock:
 * they are written first and made visible by the growth of runsEnded_. The session parts and the
 * start request each have their own mutex.
 */
#include "web/web_session.h"

#include <utility>

#include "runs/replay_text.h"
#include "session/session_file.h"

namespace ruitvlk {

void WebSession::runEnded(const replay::ReplayResult& result) {
  endState_ = replay::stateJson(result);
  endGrid_ = replay::gridText(result.state.grid);
  endScreen_ = result.screen;
  endSeconds_ = result.seconds;
  // A fixed run stops after its last pass without showing it: the canvas keeps that screen.
  frames_.publish(result.screen);
  {
    const std::lock_guard lock(startMutex_);
    // Drops a request made during the run. This must come before runsEnded_ grows, or a request
    // from a page that has just seen the end could be lost.
    startWanted_ = false;
  }
  // The release pairs with the acquire in runsEnded(): whoever sees the new count also sees the
  // end values stored above.
  runsEnded_.fetch_add(1, std::memory_order_release);
}

void WebSession::beginSession() {
  beginSession({}, nullptr);
}

void WebSession::beginSession(std::string startLines, std::shared_ptr<const replay::KeyLog> keys) {
  const std::lock_guard lock(sessionMutex_);
  sessionStart_ = std::move(startLines);
  sessionKeys_ = std::move(keys);
  sessionEnd_.clear();
}

void WebSession::endSession(std::string endLines) {
  const std::lock_guard lock(sessionMutex_);
  sessionEnd_ = std::move(endLines);
}

const std::string& WebSession::sessionText() {
  const std::lock_guard lock(sessionMutex_);
  sessionForPage_.clear();
  if (sessionKeys_) {
    sessionForPage_ = sessionStart_;
    sessionKeys_->forEach(
        [this](const ScriptedKey& key) { sessionForPage_ += sessionLineOf(key); });
    sessionForPage_ += sessionEnd_;
  }
  return sessionForPage_;
}

void WebSession::waitForStartAgain() {
  std::unique_lock lock(startMutex_);
  // The flag keeps a request that came before this wait began.
  startAsked_.wait(lock, [&] { return startWanted_; });
  startWanted_ = false;
}

void WebSession::startAgain() {
  {
    const std::lock_guard lock(startMutex_);
    startWanted_ = true;
  }
  startAsked_.notify_one();
}

}  // namespace ruitvlk
