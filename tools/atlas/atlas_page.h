// The atlas's page: one HTML file that works offline from the file system, with every rule's
// thumbnail, filters by geval and end, sorting, and a rule's details on a click.
#pragma once

#include <string>

#include "tools/atlas/atlas_files.h"

namespace ruitvlk::atlas {

std::string atlasPage(const Summaries& summaries, const AtlasSettings& settings);

}  // namespace ruitvlk::atlas
