// Follows the moment of a display pass at which the program looks at its key source, from the
// calls it makes: a look ends when nextEvent finds nothing more, a wait is one waitEvent. The
// recorder of a window run and the replay of a session follow the same calls alike, so that
// an event recorded at a moment is replayed at that moment.
#pragma once

#include "session/key_tokens.h"

namespace ruitvlk {

class KeyMoments {
 public:
  // The display pass `pass` is about to poll the keyboard.
  void passReachesKeyPoll(long pass) {
    pass_ = pass;
    moment_ = KeyMoment::Poll;
  }
  // A nextEvent found nothing more: the look is over.
  void lookEnded() {
    if (moment_ == KeyMoment::Poll) {
      moment_ = KeyMoment::Paused;
    } else if (moment_ == KeyMoment::Wait) {
      moment_ = KeyMoment::Resumed;
    }
  }
  void waitBegins() { moment_ = KeyMoment::Wait; }
  void waitEnded() { moment_ = KeyMoment::Resumed; }

  // 0 before the first key poll.
  long pass() const { return pass_; }
  KeyMoment moment() const { return moment_; }

 private:
  long pass_ = 0;
  KeyMoment moment_ = KeyMoment::Poll;
};

}  // namespace ruitvlk
