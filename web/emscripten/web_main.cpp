// ruitvlk-web: both builds of the program on a web page. main() runs on a thread of its own
// (PROXY_TO_PTHREAD), so that the endless cycle never holds up the page; the page calls the
// exported functions below from its own thread, on the session that main() hands it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "command_line/option_table.h"
#include "runs/replay_options.h"
#include "runs/resumed_session.h"
#include "runs/time_keys.h"
#include "web/browser_key_translator.h"
#include "web/page_pace.h"
#include "web/page_runs.h"
#include "web/screen_text.h"
#include "web/web_session.h"

using ruitvlk::WebSession;

namespace {

// The flags of pagePressKey, as the page sets them.
constexpr int kCtrl = 1;
constexpr int kAlt = 2;
constexpr int kMeta = 4;
constexpr int kAltGraph = 8;
constexpr int kRepeat = 16;
constexpr int kShift = 32;
// What pagePressKey answers, as bits.
constexpr int kKeepFromBrowser = 1;
constexpr int kScreenshot = 2;

// Any parameter but the build describes one fixed run.
bool isFixedRun(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--clock" || arg == "--ticks" || arg == "--keys" || arg == "--passes" ||
        arg == "--session") {
      return true;
    }
  }
  return false;
}

// The page's time controls, by the names the page gives them.
std::optional<ruitvlk::TimeKey> timeKeyNamed(std::string_view name) {
  using ruitvlk::TimeKey;
  constexpr std::array<std::pair<std::string_view, TimeKey>, 11> kNames{{
      {"hold", TimeKey::Hold},
      {"back", TimeKey::Back},
      {"forward", TimeKey::Forward},
      {"back100", TimeKey::BigBack},
      {"forward100", TimeKey::BigForward},
      {"back10000", TimeKey::HugeBack},
      {"forward10000", TimeKey::HugeForward},
      {"first", TimeKey::First},
      {"live", TimeKey::LiveEnd},
      {"branch", TimeKey::Branch},
      {"goto", TimeKey::GoTo},
  }};
  for (const auto& [known, key] : kNames) {
    if (name == known) {
      return key;
    }
  }
  return std::nullopt;
}

// The value after `option` in `args`, taken out; nothing when absent.
std::optional<std::string> takeOption(std::vector<std::string>& args, const std::string& option) {
  const auto found = std::find(args.begin(), args.end(), option);
  if (found == args.end() || found + 1 == args.end()) {
    return std::nullopt;
  }
  std::string value = *(found + 1);
  args.erase(found, found + 2);
  return value;
}

// The value after `option` in `args`, left in place; empty when absent.
std::string optionValue(const std::vector<std::string>& args, const std::string& option) {
  const auto found = std::find(args.begin(), args.end(), option);
  return found == args.end() || found + 1 == args.end() ? std::string() : *(found + 1);
}

// Takes "--rate N", the page's own, out of `args`: 0 when absent, nothing (with the reason in
// `error`) when N is not a rate.
std::optional<int> takeRate(std::vector<std::string>& args, std::string& error) {
  const std::optional<std::string> value = takeOption(args, "--rate");
  if (!value) {
    return 0;
  }
  int rate = 0;
  if (auto refused = ruitvlk::readWholeNumber("--rate", *value, ruitvlk::PagePace::kMinRate,
                                              ruitvlk::PagePace::kMaxRate, rate)) {
    error = *refused;
    return std::nullopt;
  }
  return rate;
}

}  // namespace

extern "C" {

// The page's handlers (page_calls.js): the program has started a run for the session, or
// refused the page's parameters with a one-line message.
void pageProgramStarted(WebSession* session, int build, int fixed);
void pageProgramRefused(const char* message);

// A key went down on the canvas: `key` and `code` are the KeyboardEvent's.
EMSCRIPTEN_KEEPALIVE int pagePressKey(WebSession* session, const char* key, const char* code,
                                      int flags) {
  const ruitvlk::BrowserKeyDecision decision = ruitvlk::translateBrowserKey(
      {key, code, (flags & kCtrl) != 0, (flags & kAlt) != 0, (flags & kMeta) != 0,
       (flags & kAltGraph) != 0, (flags & kRepeat) != 0, (flags & kShift) != 0});
  if (decision.event) {
    session->keys().press(*decision.event);
  }
  if (decision.timeKey) {
    session->keys().pressTimeKey(*decision.timeKey);
  }
  return (decision.browserDefault ? 0 : kKeepFromBrowser) | (decision.screenshot ? kScreenshot : 0);
}

EMSCRIPTEN_KEEPALIVE void pageRequestFrame(WebSession* session) {
  session->frames().request();
}

// 640 x 480 RGBA bytes, or null when no new pass has come since the last call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pageTakeFrame(WebSession* session) {
  const ruitvlk::RgbaScreen* screen = session->frames().takeNewest();
  return screen != nullptr ? screen->data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int pageRunsEnded(WebSession* session) {
  return session->runsEnded();
}

EMSCRIPTEN_KEEPALIVE const char* pageEndState(WebSession* session) {
  return session->endState().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pageEndGrid(WebSession* session) {
  return session->endGrid().c_str();
}

// 640 x 480 colour numbers.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pageEndScreen(WebSession* session) {
  return session->endScreen().pixels.data();
}

EMSCRIPTEN_KEEPALIVE double pageEndSeconds(WebSession* session) {
  return session->endSeconds();
}

EMSCRIPTEN_KEEPALIVE void pageStartAgain(WebSession* session) {
  session->startAgain();
}

// The display pass of the screen pageTakeFrame gave last.
EMSCRIPTEN_KEEPALIVE double pageShownPass(WebSession* session) {
  return static_cast<double>(session->frames().takenPass());
}

// The text of that screen, for screen readers.
EMSCRIPTEN_KEEPALIVE const char* pageShownText(WebSession* session) {
  static std::string text;
  text = ruitvlk::screenText(session->frames().taken());
  return text.c_str();
}

// The live run's session file so far.
EMSCRIPTEN_KEEPALIVE const char* pageSessionText(WebSession* session) {
  return session->sessionText().c_str();
}

// At most `rate` display passes a second; 0 for as fast as the machine runs.
EMSCRIPTEN_KEEPALIVE void pageSetRate(WebSession* session, int rate) {
  session->pace().setRate(rate);
}

// The page is hidden: no pass runs until it is shown again.
EMSCRIPTEN_KEEPALIVE void pageSetHeld(WebSession* session, int held) {
  session->pace().setHeld(held != 0);
}

// A time control of the page (timeKeyNamed's names): `pass` is where "goto" goes.
EMSCRIPTEN_KEEPALIVE void pagePressTimeKey(WebSession* session, const char* name, double pass) {
  if (const std::optional<ruitvlk::TimeKey> key = timeKeyNamed(name)) {
    session->keys().pressTimeKey(*key, static_cast<long>(pass));
  }
}

// The display pass the live run is held at, 0 while it runs; and the last it has reached,
// as the hold last said.
EMSCRIPTEN_KEEPALIVE double pageHeldPass(WebSession* session) {
  return static_cast<double>(session->heldPass());
}

EMSCRIPTEN_KEEPALIVE double pageLastPass(WebSession* session) {
  return static_cast<double>(session->lastPass());
}

}  // extern "C"

// The page passes its URL parameters as the replay tool's options of the same names, and its
// pace as --rate, as the window takes it.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string rateError;
  const std::optional<int> rate = takeRate(args, rateError);
  if (!rate) {
    pageProgramRefused(rateError.c_str());
    return 2;
  }
  const std::optional<std::string> live = takeOption(args, "--live");
  if (live && *live != "1") {
    pageProgramRefused("live takes 1 (go on live from where the other parameters lead)");
    return 2;
  }
  const auto parsed = ruitvlk::replay::parseReplayOptions(args);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    pageProgramRefused(error->c_str());
    return 2;
  }
  const auto& options = std::get<ruitvlk::replay::ReplayOptions>(parsed);
  const bool fixed = isFixedRun(args) && !live;
  std::optional<ruitvlk::ResumedSession> start;
  if (live && isFixedRun(args)) {
    std::optional<long> upTo;
    if (std::find(args.begin(), args.end(), "--passes") != args.end()) {
      upTo = options.passes;
    }
    auto caughtUp = ruitvlk::liveStart(options, upTo, optionValue(args, "--session"));
    if (const auto* refused = std::get_if<std::string>(&caughtUp)) {
      pageProgramRefused(refused->c_str());
      return 2;
    }
    start = std::move(std::get<ruitvlk::ResumedSession>(caughtUp));
  }
  // Lives as long as the page: main() never returns from here on.
  const auto session = std::make_unique<WebSession>();
  session->pace().setRate(*rate);
  pageProgramStarted(session.get(), options.build, fixed ? 1 : 0);
  session->runEnded(fixed ? ruitvlk::runFixed(options, *session)
                          : ruitvlk::runLive(options.build, *session, start ? &*start : nullptr));
  while (true) {
    session->waitForStartAgain();
    session->runEnded(ruitvlk::runLive(options.build, *session));
  }
}
