#pragma once

#include <vector>

#include "Picture.h"
#include "RobotNames.h"

// Which picture goes into which atlas: every sprite atlas the screens load, with the frames each
// screen takes from the sprite-frame cache while that atlas is loaded. A few frames live in two
// atlases on purpose, so that a screen finds them with its own atlases alone (the block pictures
// for the centre-part screen, the bars and arrows, the robots for the catalog).
class AtlasCatalog {
  public:
    static std::vector<AtlasPlan> atlases(const RobotNames& names);
};
