#pragma once

#include <string>
#include <vector>

#include "AtlasBuilder.h"

// One PNG that shows every atlas page, scaled into a grid of captioned cells over a checkerboard
// (so transparency shows), for reviewing the whole set at a glance.
class ContactSheet {
  public:
    static bool write(const std::vector<BuiltAtlas>& atlases, const std::string& path);
};
