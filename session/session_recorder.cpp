#include "session/session_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "session/session_file.h"

namespace ruitvlk {

namespace {

// The session file: writes one or more whole lines, or says why it cannot.
class FileSink {
 public:
  // -1: no file yet, until rewrite() makes one.
  FileSink(int fd, std::string path, std::string programName)
      : fd_(fd), path_(std::move(path)), programName_(std::move(programName)) {}
  ~FileSink() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool write(const std::string& lines);
  // Writes `session` beside the file under a name of its own (so that no other file is
  // written over), on the disk, then moves it over the file and writes on there.
  bool rewrite(const SessionRecorder::SessionText& session, std::string& error);

 private:
  int fd_;
  std::string path_;
  std::string programName_;
};

bool FileSink::write(const std::string& lines) {
  std::size_t done = 0;
  while (done < lines.size()) {
    const ssize_t written = ::write(fd_, lines.data() + done, lines.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      std::fprintf(stderr, "%s: cannot write the session to %s: %s; recording stops\n",
                   programName_.c_str(), path_.c_str(),
                   written < 0 ? std::strerror(errno) : "nothing written");
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool FileSink::rewrite(const SessionRecorder::SessionText& session, std::string& error) {
  std::string beside = path_ + ".XXXXXX";
  const int fd = ::mkostemp(beside.data(), O_CLOEXEC);
  bool written = fd >= 0 && ::fchmod(fd, 0644) == 0;
  std::string unread;
  try {
    written = written && session([fd](std::string_view piece) {
                for (std::size_t done = 0; done < piece.size();) {
                  const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
                  if (n <= 0 && !(n < 0 && errno == EINTR)) {
                    return false;
                  }
                  done += n > 0 ? static_cast<std::size_t>(n) : 0;
                }
                return true;
              });
  } catch (const std::runtime_error& failure) {
    unread = failure.what();
    written = false;
  }
  written = written && ::fsync(fd) == 0 && ::rename(beside.c_str(), path_.c_str()) == 0;
  if (!written) {
    error = !unread.empty() ? "cannot rewrite the session " + path_ + ": " + unread
                            : "cannot write the session to " + beside + ": " + std::strerror(errno);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(beside.c_str());
    }
    return false;
  }
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = fd;
  return true;
}

std::unique_ptr<SessionRecorder> recorderOnFile(int fd, const std::string& path, KeySource& keys,
                                                std::string programName) {
  auto file = std::make_shared<FileSink>(fd, path, std::move(programName));
  return std::make_unique<SessionRecorder>(
      keys, [file](const std::string& lines) { return file->write(lines); },
      [file](const SessionRecorder::SessionText& session, std::string& error) {
        return file->rewrite(session, error);
      });
}

}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::create(const std::string& path, bool overwrite,
                                                         KeySource& keys, std::string programName,
                                                         std::string& error) {
  // Without `overwrite` the file must be new, checked by the system as it is made.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL), 0644);
  if (fd < 0) {
    error = errno == EEXIST ? path + " exists; give --overwrite to record over it"
                            : "cannot write the session to " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return recorderOnFile(fd, path, keys, std::move(programName));
}

std::unique_ptr<SessionRecorder> SessionRecorder::resuming(const std::string& path, KeySource& keys,
                                                           std::string programName,
                                                           std::string startLines) {
  auto recorder = recorderOnFile(-1, path, keys, std::move(programName));
  recorder->goOnWith(std::move(startLines));
  return recorder;
}

std::unique_ptr<SessionRecorder> SessionRecorder::withoutFile(KeySource& keys) {
  return std::make_unique<SessionRecorder>(keys, [](const std::string&) { return true; });
}

SessionRecorder::SessionRecorder(KeySource& keys, LineSink sink, SessionRewrite rewrite)
    : keys_(keys), sink_(std::move(sink)), rewrite_(std::move(rewrite)) {}

SessionRecorder::~SessionRecorder() = default;

void SessionRecorder::start(int build, std::int64_t microseconds, bool terminal) {
  startLines_ = sessionStartLines(build, microseconds, terminal);
  write(startLines_);
}

bool SessionRecorder::restartFrom(long pass, const KeyWalk& keys, std::string& error) {
  moments_.passReachesKeyPoll(pass);
  inKeyCommand_ = false;
  passesDone_ = pass - 1;
  breakEventSeen_ = false;
  if (!rewrite_ || failed_) {
    return true;
  }
  // In pieces of about this size, so that a long session's text is never all in memory.
  constexpr std::size_t kPieceBytes = 64 * 1024;
  const SessionText session = [&](const PiecePut& put) {
    std::string piece = startLines_;
    bool taken = true;
    keys([&](const ScriptedKey& key) {
      if (!taken) {
        return;
      }
      piece += sessionLineOf(key);
      if (piece.size() >= kPieceBytes) {
        taken = put(piece);
        piece.clear();
      }
    });
    return taken && put(piece);
  };
  // The old file stays whole when it fails; nothing more is written to it.
  failed_ = !rewrite_(session, error);
  return !failed_;
}

std::string SessionRecorder::endLines(EndReason reason) const {
  // A break request that came by signal, not as an event: after the pass it came in, or,
  // when it stopped a key command, as a break event of the look before the key it stopped,
  // which acts alike there. A key is taken only after the key poll's look or the look after
  // a pause; by now the look that dropped the typed keys has moved past the first.
  std::string lines;
  if (reason == EndReason::Break && !breakEventSeen_) {
    if (inKeyCommand_) {
      const KeyMoment look =
          moments_.moment() == KeyMoment::Resumed ? KeyMoment::Resumed : KeyMoment::Poll;
      lines = sessionLineOf({moments_.pass(), breakEvent(), look});
    } else {
      lines = sessionInterruptLine(passesDone_);
    }
  }
  return lines + sessionEndLine(moments_.pass(), reason);
}

std::optional<KeyEvent> SessionRecorder::nextEvent() {
  std::optional<KeyEvent> event = keys_.nextEvent();
  if (event) {
    record(*event);
  } else {
    moments_.lookEnded();
  }
  return event;
}

std::optional<KeyEvent> SessionRecorder::waitEvent() {
  moments_.waitBegins();
  std::optional<KeyEvent> event = keys_.waitEvent();
  if (event) {
    record(*event);
  }
  moments_.waitEnded();
  return event;
}

void SessionRecorder::beforeKeyPoll(long pass) {
  moments_.passReachesKeyPoll(pass);
  inKeyCommand_ = true;
}

void SessionRecorder::afterPass(long pass) {
  inKeyCommand_ = false;
  passesDone_ = pass;
}

void SessionRecorder::record(const KeyEvent& event) {
  breakEventSeen_ = breakEventSeen_ || event.kind == KeyEvent::Kind::Break;
  // Before the first key poll the console only drops what was typed, as a break ends the
  // start-up; and a modifier does something only when it ends a wait.
  if (moments_.pass() == 0 ||
      (event.kind == KeyEvent::Kind::Modifier && moments_.moment() != KeyMoment::Wait)) {
    return;
  }
  const ScriptedKey key{moments_.pass(), event, moments_.moment()};
  if (listener_) {
    listener_(key);
  }
  write(sessionLineOf(key));
}

void SessionRecorder::write(const std::string& lines) {
  if (!failed_) {
    failed_ = !sink_(lines);
  }
}

}  // namespace ruitvlk
