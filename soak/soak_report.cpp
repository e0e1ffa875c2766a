/*
 * Prints both samples of a run to stdout and turns their comparison into a pass or fail result,
 * with the reason on stderr.
 */
#include "soak/soak_report.h"

#include <cstdio>
#include <string>

namespace ruitvlk::soak {
namespace {

void printSample(const char* when, const Sample& sample) {
  const ProcessFigures& f = sample.figures;
  // Figures held in kB are shown in MB, so 1536 prints as 1.5.
  std::printf(
      "  %-5s %9.0f passes/s  peak RSS %7.1f MB  RSS %7.1f MB  heap %7.1f MB  %d files  %d "
      "threads\n",
      when, sample.passesPerSecond, static_cast<double>(f.peakResidentKb) / 1024.0,
      static_cast<double>(f.residentKb) / 1024.0, static_cast<double>(f.heapInUseKb) / 1024.0,
      f.openFiles, f.threads);
}

}  // namespace

bool printReport(const char* name, const SoakReport& report, Tolerance tolerance) {
  std::printf("%s: %ld passes\n", name, report.passes);
  printSample("start", report.start);
  printSample("end", report.end);
  // Flushed so that the figures come before the stderr line when both streams share one
  // destination.
  std::fflush(stdout);
  const std::string grown = growth(report.start.figures, report.end.figures, tolerance);
  if (!grown.empty()) {
    std::fprintf(stderr, "%s: grew over the run: %s\n", name, grown.c_str());
    return false;
  }
  return true;
}

}  // namespace ruitvlk::soak
