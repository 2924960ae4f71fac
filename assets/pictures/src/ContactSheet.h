#pragma once

#include <string>
#include <vector>

#include "AtlasBuilder.h"

// One PNG for reviewing the whole set at a glance: on top, blocks put together from their atlas
// frames the way the game screen layers them (with the same row seen through a deuteranopia
// simulation), a strip of the construction sparks and the robots in a row; below, every atlas
// page scaled into a grid of captioned cells over a checkerboard, so transparency shows.
class ContactSheet {
  public:
    static bool write(const std::vector<BuiltAtlas>& atlases, const std::string& path);
};
