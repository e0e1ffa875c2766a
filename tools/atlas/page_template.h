// The atlas page as written in atlas_page.html, built into the program so that the tool needs
// no file beside it. Its data goes where the marker kPageDataMarker stands.
#pragma once

#include <string_view>

namespace ruitvlk::atlas {

extern const std::string_view kPageTemplate;
inline constexpr std::string_view kPageDataMarker = "/*ATLAS_DATA*/null";

}  // namespace ruitvlk::atlas
