#include "engine/sweep_tables.h"

#include <optional>

namespace ruitvlk {

SweepTables::SweepTables(char geval, const StateTable& table)
    : geval_(geval), table_(table), single_(RuleLookup(geval, table)), pairs_(single_) {}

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
