#include "web/web_session.h"

#include "runs/replay_text.h"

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
    startWanted_ = false;
  }
  runsEnded_.fetch_add(1, std::memory_order_release);
}

void WebSession::beginSession() {
  const std::lock_guard lock(sessionMutex_);
  session_.clear();
}

void WebSession::recordSession(const std::string& lines) {
  const std::lock_guard lock(sessionMutex_);
  session_ += lines;
}

void WebSession::rewriteSession(const std::string& text) {
  const std::lock_guard lock(sessionMutex_);
  session_ = text;
}

const std::string& WebSession::sessionText() {
  const std::lock_guard lock(sessionMutex_);
  sessionForPage_ = session_;
  return sessionForPage_;
}

void WebSession::waitForStartAgain() {
  std::unique_lock lock(startMutex_);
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
