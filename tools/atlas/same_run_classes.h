// The rules whose runs are one and the same run. A sweep reads nothing of the settings but the
// new value that each neighbourhood gets under them (the RuleLookup of geval and the table),
// and every rule's run starts up alike; so two rules whose keys give the same lookups sweep
// for sweep sweep the same grids. An entry that the rule's geval never combines to may be On
// or Off alike, as long as its key comes after the last key that matters. Run once, such a
// class gives every rule of it the same series, grid, class and transient.
#pragma once

#include <vector>

namespace ruitvlk::atlas {

// The rule numbers of each class, in rule order; the classes in the order of their first
// rules. Runs of `sweeps` sweeps: below kPeriodSweeps + kMostKeys sweeps, where the grids that
// the end looks back at may begin with the last key's pass, only rules with as many keys share
// a class.
std::vector<std::vector<int>> sameRunClasses(long sweeps);

}  // namespace ruitvlk::atlas
