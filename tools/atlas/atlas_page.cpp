/*
 * Builds the HTML page by putting the data of all rules into a template in place of a marker. The
 * data is a JSON object with the run's settings and one array per rule; texts pass through an
 * escaper, and the curves are packed as base64 strings. Nothing is written to disk here.
 */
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

// The bytes of a curve as base64, the most compact text that a script reads back at once.
std::string base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Three bytes form 24 bits, read as four digits of six bits; absent bytes count as zero and
    // "=" takes the place of digits that hold no data. A lone byte 255 gives the digits 63 and 48,
    // so "/w==".
    const std::uint32_t group =
        (bytes[i] << 16) | (left > 1 ? bytes[i + 1] << 8 : 0) | (left > 2 ? bytes[i + 2] : 0);
    text += kDigits[(group >> 18) & 63];
    text += kDigits[(group >> 12) & 63];
    text += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

std::string pageData(const Summaries& summaries, const AtlasSettings& settings) {
  std::string data = "{\"build\": " + std::to_string(settings.build) +
                     ", \"clock\": " + jsonString(settings.clock) +
                     ", \"sweeps\": " + std::to_string(settings.sweeps) + ", \"rules\": [\n";
  for (int index = 0; index < kRuleCount; ++index) {
    const Rule rule = ruleAt(index);
    const EndSummary& summary = summaries[index].summary;
    const auto& transient = summaries[index].transient;
    const RuleCurves& curves = summaries[index].curves;
    // A rule is an array without keys, so a value's position is its only name: whatever reads the
    // page must change along with the order here. The base64 texts need no escaping, as their
    // alphabet has no quote, backslash or "<". The last row gets no comma, which JSON would
    // refuse.
    data += "[" + jsonString(ruleName(rule)) + "," + jsonString(className(summary.endClass)) + "," +
            std::to_string(summary.period) + "," + std::to_string(summary.changedCells) + "," +
            std::to_string(summary.liveCells) + "," + std::to_string(summary.colours) + "," +
            jsonString(handKeys(rule)) + "," + jsonString(replayCommand(rule, settings)) + "," +
            (transient ? std::to_string(*transient) : "null") + ",\"" + base64(curves.live) +
            "\",\"" + base64(curves.changed) + "\"," + jsonString(windowCommand(rule, settings)) +
            "]" + (index + 1 < kRuleCount ? ",\n" : "\n");
  }
  return data + "]}";
}

}  // namespace

std::string atlasPage(const Summaries& summaries, const AtlasSettings& settings) {
  std::string page(kPageTemplate);
  // The template must contain the marker: if find returned npos, replace would throw
  // std::out_of_range. Only the first occurrence is replaced.
  page.replace(page.find(kPageDataMarker), kPageDataMarker.size(), pageData(summaries, settings));
  return page;
}

}  // namespace ruitvlk::atlas
