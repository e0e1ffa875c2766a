#include "engine/sweep_tables.h"

#include <optional>

namespace ruitvlk {

// A new value is 0 or a colour of stateColour; the browser's run kernel keeps a key's two
// values in the two halves of one byte.
static_assert([] {
  for (const float colour : stateColour) {
    if (colour >= 16) {
      return false;
    }
  }
  return true;
}());

SweepTables::SweepTables(char geval, const StateTable& table)
    : geval_(geval), table_(table), single_(RuleLookup(geval, table)), pairs_(single_) {
  for (unsigned key = 0; key < SweepLookup::kKeyCount; ++key) {
    const std::int16_t dead = SweepLookup::value(single_.step(key, SweepLookup::stepBehind(false)));
    const std::int16_t live = SweepLookup::value(single_.step(key, SweepLookup::stepBehind(true)));
    runs_.setFlip[key] =
        static_cast<std::uint8_t>((dead > 0 ? 1 : 0) | ((dead > 0) != (live > 0) ? 2 : 0));
    runs_.values[key] = static_cast<std::uint8_t>(dead);
    runs_.values[64 + key] = static_cast<std::uint8_t>(live);
  }
}

const SweepTables& SweepTables::of(char geval, const StateTable& table) {
  thread_local std::optional<SweepTables> last;
  // Entries that compare equal round to the same cell values, so equal settings may share
  // tables; an entry that equals nothing, not even itself, only costs a rebuild.
  if (!last || last->geval_ != geval || last->table_ != table) {
    last.emplace(geval, table);
  }
  return *last;
}

}  // namespace ruitvlk
