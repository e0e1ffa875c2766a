/*
 * Raises SIGINT, SIGTERM and SIGHUP in the test process itself and checks which request each
 * leaves pending, then that destroying SignalHandlers gives the signals back to the handlers set
 * before it.
 */
#include "window/signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace ruitvlk {
namespace {

TEST(SignalHandlers, InterruptIsABreakRequestTerminateAndHangUpAreAQuit) {
  const struct {
    int signal;
    bool breaks;
    bool quits;
  } cases[] = {{SIGINT, true, false}, {SIGTERM, false, true}, {SIGHUP, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    BreakRequest breakRequest;
    QuitRequest quitRequest;
    const SignalHandlers handlers(breakRequest, quitRequest);
    // raise returns only after the handler has run, so both requests can be read at once.
    ASSERT_EQ(std::raise(c.signal), 0);
    EXPECT_EQ(breakRequest.pending(), c.breaks);
    EXPECT_EQ(quitRequest.pending(), c.quits);
  }
}

volatile std::sig_atomic_t earlierHandlerCalls = 0;
extern "C" void earlierHandler(int) {
  earlierHandlerCalls = earlierHandlerCalls + 1;
}

TEST(SignalHandlers, PutTheEarlierHandlersBackWhenTheyGo) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    earlierHandlerCalls = 0;
    const auto previous = std::signal(signal, earlierHandler);
    BreakRequest breakRequest;
    QuitRequest quitRequest;
    { const SignalHandlers handlers(breakRequest, quitRequest); }
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_EQ(earlierHandlerCalls, 1);
    EXPECT_FALSE(breakRequest.pending());
    EXPECT_FALSE(quitRequest.pending());
    // Gives the process its own handler back, so that later tests do not meet earlierHandler.
    std::signal(signal, previous);
  }
}

}  // namespace
}  // namespace ruitvlk
