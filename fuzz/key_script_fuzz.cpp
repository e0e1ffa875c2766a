// Fuzzes the replay tool's key scripts: any text is refused with one printable line, or gives
// one key per token, each for a pass from 1 on and split at the token's first colon.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "runs/replay_options.h"

namespace {

constexpr const char* kTarget = "key script";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ruitvlk;
  const std::string script(reinterpret_cast<const char*>(data), size);
  const auto parsed = replay::parseKeyScript(script);
  if (const auto* refusal = std::get_if<std::string>(&parsed)) {
    checkRefusal(kTarget, *refusal);
    return 0;
  }
  const auto& keys = std::get<std::vector<ScriptedKey>>(parsed);
  std::istringstream tokens(script);
  std::string token;
  std::size_t count = 0;
  while (tokens >> token) {
    if (count >= keys.size()) {
      broken(kTarget, "fewer keys than tokens");
    }
    const ScriptedKey& key = keys[count++];
    // The pass is the number before the token's first colon.
    const std::string passText = token.substr(0, token.find(':'));
    long pass = 0;
    const auto [end, error] =
        std::from_chars(passText.data(), passText.data() + passText.size(), pass);
    if (error != std::errc{} || end != passText.data() + passText.size() || pass < 1 ||
        pass != key.pass) {
      broken(kTarget, "token '" + token + "' gives a key for pass " + std::to_string(key.pass));
    }
    if (key.event.kind == KeyEvent::Kind::Key && key.event.value.empty()) {
      broken(kTarget, "token '" + token + "' gives a key without a value");
    }
  }
  if (count != keys.size()) {
    broken(kTarget, "more keys than tokens");
  }
  return 0;
}
