/*
 * Makes a whole atlas in a staging directory and puts it in place at the very end. The survey runs
 * the rules and hands each finished run to a hook, which stores its facts and writes its
 * thumbnails, while the series file takes data through its sinks. Table and page follow, as they
 * need the facts of every rule. Any failure or stop returns before the commit.
 */
#include "tools/atlas/make_atlas.h"

#include <chrono>
#include <fstream>
#include <memory>

#include "tools/atlas/atlas_files.h"
#include "tools/atlas/atlas_page.h"
#include "tools/atlas/series_file.h"
#include "tools/atlas/staged_directory.h"
#include "tools/atlas/survey.h"

namespace ruitvlk::atlas {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> writeTextFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so an error such as a full disk may show up only now; the stream
  // is tested after it for that reason.
  out.close();
  if (!out) {
    return "cannot write " + path.string();
  }
  return std::nullopt;
}

AtlasMade failed(std::string reason, AtlasMade::Outcome outcome = AtlasMade::Outcome::Failed) {
  AtlasMade made;
  made.outcome = outcome;
  made.failure = std::move(reason);
  return made;
}

}  // namespace

AtlasMade makeAtlas(const AtlasOptions& options, std::atomic<bool>& stop,
                    const std::function<void(int done)>& progress) {
  StagedDirectory out(options.outDir, kAtlasNames);
  if (auto refusal = out.refusal()) {
    return failed(*refusal, AtlasMade::Outcome::Refused);
  }
  if (auto error = out.open()) {
    return failed(*error);
  }
  std::error_code error;
  if (!fs::create_directory(out.staging() / kThumbnailFolder, error)) {
    return failed("cannot create " + (out.staging() / kThumbnailFolder).string() + ": " +
                  error.message());
  }

  SeriesFile series;
  if (auto failure =
          series.open(out.staging() / kSeriesName, kRuleCount, options.settings.sweeps)) {
    return failed(*failure);
  }
  // Facts of 4,096 rules with their curves are kept on the heap, not on the stack.
  auto summaries = std::make_unique<Summaries>();
  // The hooks refer to `out`, `series` and `summaries`, so these must live until runSurvey
  // returns.
  const SurveyHooks hooks{
      [&](std::span<const int> rules, const RuleRun& run) -> std::optional<std::string> {
        // One run stands for all rules in the span, so each of them gets the same facts.
        for (const int index : rules) {
          (*summaries)[index] = {run.summary, run.transient, run.curves};
        }
        // Looked at with every run, so that a failed write to the series comes out here and not
        // only at close().
        if (auto failure = series.failure()) {
          return failure;
        }
        return writeThumbnails(out.staging(), rules, run.grid);
      },
      [&series](int index) { return series.sinkFor(index); }, progress};
  const auto start = std::chrono::steady_clock::now();
  const SurveyEnd end = runSurvey(options.settings, options.jobs, stop, hooks);
  AtlasMade made;
  // Times the survey alone, without writing the table and the page.
  made.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Tested before `complete`, so that a survey with a failure is reported as failed and not as
  // stopped.
  if (end.failure) {
    return failed(*end.failure);
  }
  if (!end.complete) {
    made.outcome = AtlasMade::Outcome::Stopped;
    return made;
  }
  // Closed before the commit, so that a late write error still keeps the atlas from being put in
  // place.
  if (auto failure = series.close()) {
    return failed(*failure);
  }

  if (auto failure =
          writeTextFile(out.staging() / kTableName, tableText(*summaries, options.settings))) {
    return failed(*failure);
  }
  if (auto failure =
          writeTextFile(out.staging() / kPageName, atlasPage(*summaries, options.settings))) {
    return failed(*failure);
  }
  // A stop that came while the files were written still leaves nothing behind.
  if (stop.load()) {
    made.outcome = AtlasMade::Outcome::Stopped;
    return made;
  }
  // The last step that can fail; until here everything was written under staging().
  if (auto failure = out.commit()) {
    return failed(*failure);
  }
  for (const RuleFacts& facts : *summaries) {
    // Counted only for a written atlas; the other outcomes leave before this.
    ++made.classCounts[static_cast<int>(facts.summary.endClass)];
  }
  made.outcome = AtlasMade::Outcome::Written;
  return made;
}

}  // namespace ruitvlk::atlas
