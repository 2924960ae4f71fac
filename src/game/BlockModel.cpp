/*
 * Turns a block into text; blocks differing only in isTorch read alike.
 */
#include "game/BlockModel.h"

std::string BlockModel::csvString() const {
    return std::to_string(colorCode) + (isSuper ? "_1_" : "_0_") + std::to_string(centerPart);
}
