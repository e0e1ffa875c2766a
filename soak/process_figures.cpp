/*
 * Takes a snapshot of the process's memory, descriptors and threads, and compares two such
 * snapshots. The status text is read once and searched for three of the figures; the allocator and
 * a walk of /proc/self/fd give the others. The comparison measures nothing itself, so the caller
 * takes both snapshots beforehand.
 */
#include "soak/process_figures.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ruitvlk::soak {
namespace {

// A "Name:   value" line of /proc/self/status.
long statusField(const std::string& status, const std::string& name) {
  // The newline ties the name to the start of a line; the caller puts one before the text so that
  // its first line can match too.
  const std::size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) {
    return 0;
  }
  // The 2 skips the newline and the colon; stol passes over blanks and stops at the unit, so
  // "VmRSS:  2048 kB" gives 2048.
  return std::stol(status.substr(at + name.size() + 2));
}

}  // namespace

ProcessFigures processFigures() {
  std::ifstream in("/proc/self/status");
  std::stringstream text;
  text << "\n" << in.rdbuf();
  const std::string status = text.str();
  ProcessFigures figures;
  figures.residentKb = statusField(status, "VmRSS");
  figures.peakResidentKb = statusField(status, "VmHWM");
  figures.threads = static_cast<int>(statusField(status, "Threads"));
  figures.heapInUseKb = static_cast<long>(mallinfo2().uordblks / 1024);
  std::error_code error;
  for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", error);
       entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    ++figures.openFiles;
  }
  // The directory being read is open too.
  --figures.openFiles;
  return figures;
}

std::string growth(const ProcessFigures& start, const ProcessFigures& end, Tolerance tolerance) {
  std::string grown;
  auto add = [&](const char* what, long before, long after) {
    grown += (grown.empty() ? "" : ", ") + std::string(what) + " " + std::to_string(before) +
             " -> " + std::to_string(after);
  };
  // With 16 kB allowed, 1000 to 1016 is no growth, 1000 to 1017 is.
  if (end.heapInUseKb - start.heapInUseKb > tolerance.heapKb) {
    add("heap in use (kB)", start.heapInUseKb, end.heapInUseKb);
  }
  if (end.residentKb - start.residentKb > tolerance.residentKb) {
    add("resident memory (kB)", start.residentKb, end.residentKb);
  }
  if (end.openFiles > start.openFiles) {
    add("open files", start.openFiles, end.openFiles);
  }
  if (end.threads > start.threads) {
    add("threads", start.threads, end.threads);
  }
  return grown;
}

}  // namespace ruitvlk::soak
