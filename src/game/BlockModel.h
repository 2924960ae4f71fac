#pragma once

#include <string>

// One block, copied freely between the rules, the views and the saved game. Colour code 0 is a
// hole in a shape's box; 1 to 4 are the block colours. `centerPart` is the decoration chosen for
// the colour when the block was made (0 for holes and the torch block).
struct BlockModel {
    int colorCode = 0;
    bool isSuper = false;
    bool isTorch = false;
    int centerPart = 0;

    // "colour_super_centre", e.g. 3_0_2 for a plain colour-3 block with centre part 2. The torch
    // flag is not written.
    std::string csvString() const;

    bool operator==(const BlockModel&) const = default;
};
