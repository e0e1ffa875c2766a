// What a long run must not grow: the process's resident memory, its heap in use, its open file
// descriptors and its threads, read from /proc and the allocator.
#pragma once

#include <string>

namespace ruitvlk::soak {

struct ProcessFigures {
  long residentKb = 0;      // VmRSS
  long peakResidentKb = 0;  // VmHWM
  long heapInUseKb = 0;     // bytes handed out by malloc and not freed
  int openFiles = 0;
  int threads = 0;
};

ProcessFigures processFigures();

// How much memory may come and go in a run without counting as growth. Resident memory also
// grows as pages are first touched.
struct Tolerance {
  long heapKb;
  long residentKb;
};

// What grew from `start` to `end` beyond the tolerance, or any open file or thread more;
// empty when nothing did.
std::string growth(const ProcessFigures& start, const ProcessFigures& end, Tolerance tolerance);

}  // namespace ruitvlk::soak
