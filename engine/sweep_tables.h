// The tables that a sweep reads, for one setting of geval and the StateTable, kept from one
// sweep to the next while the setting stays.
#pragma once

#include "engine/automaton_state.h"
#include "engine/cell_rule.h"
#include "engine/pair_lookup.h"
#include "engine/sweep_lookup.h"
#include "kernels/line_runs.h"

namespace ruitvlk {

class SweepTables {
 public:
  SweepTables(char geval, const StateTable& table);

  // The tables of this setting. A thread keeps the last ones it used and builds them again
  // only when the setting differs: building the pair table costs about a third of a sweep,
  // and a run sweeps under one setting for many generations. The result stays valid until
  // this thread asks again, so nothing that a sweep calls may sweep.
  static const SweepTables& of(char geval, const StateTable& table);

  const SweepLookup& single() const { return single_; }
  const PairLookup& pairs() const { return pairs_; }
  const line_runs::RunTables& runs() const { return runs_; }

 private:
  char geval_;
  StateTable table_;
  SweepLookup single_;
  PairLookup pairs_;
  line_runs::RunTables runs_;
};

}  // namespace ruitvlk
