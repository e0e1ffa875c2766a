// The standard streams of a program that may have been started with some of them closed, or
// with a pipe whose reader has gone.
#pragma once

namespace ruitvlk {

// Opens /dev/null on each of standard input, output and error that is closed, so that no file
// or connection the program opens later takes their numbers and receives what is meant for
// them; and ignores SIGPIPE, so that a write to a pipe nobody reads fails instead of ending
// the program, whose exit status stays its own.
void prepareStandardStreams();

}  // namespace ruitvlk
