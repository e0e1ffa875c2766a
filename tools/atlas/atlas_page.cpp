#include "tools/atlas/atlas_page.h"

#include "tools/atlas/page_template.h"

namespace ruitvlk::atlas {
namespace {

// A JSON string that may stand inside a script element: "<" is escaped, so no text of it can
// close the element.
std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (c == '<') {
      json += "\\u003c";
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string pageData(const Summaries& summaries, const AtlasSettings& settings) {
  std::string data = "{\"build\": " + std::to_string(settings.build) +
                     ", \"clock\": " + jsonString(settings.clock) +
                     ", \"sweeps\": " + std::to_string(settings.sweeps) + ", \"rules\": [\n";
  for (int index = 0; index < kRuleCount; ++index) {
    const Rule rule = ruleAt(index);
    const EndSummary& summary = summaries[index];
    data += "[" + jsonString(ruleName(rule)) + "," + jsonString(className(summary.endClass)) + "," +
            std::to_string(summary.period) + "," + std::to_string(summary.changedCells) + "," +
            std::to_string(summary.liveCells) + "," + std::to_string(summary.colours) + "," +
            jsonString(handKeys(rule)) + "," + jsonString(replayCommand(rule, settings)) + "]" +
            (index + 1 < kRuleCount ? ",\n" : "\n");
  }
  return data + "]}";
}

}  // namespace

std::string atlasPage(const Summaries& summaries, const AtlasSettings& settings) {
  std::string page(kPageTemplate);
  page.replace(page.find(kPageDataMarker), kPageDataMarker.size(), pageData(summaries, settings));
  return page;
}

}  // namespace ruitvlk::atlas
