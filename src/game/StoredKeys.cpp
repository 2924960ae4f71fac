/*
 * Builds settings keys from numbers: type 2, variant 7 gives key_robotType_2_id_7_unlocked.
 */
#include "game/StoredKeys.h"

#include <cstdio>

namespace StoredKeys {

std::string robotUnlocked(int type, int variant) {
    char key[64];
    // Two 32-bit ints at their longest still fit.
    std::snprintf(key, sizeof key, "key_robotType_%d_id_%d_unlocked", type, variant);
    return key;
}

std::string selectedCenterPart(int colorCode) {
    char key[48];
    std::snprintf(key, sizeof key, "key_selected_part_for_color_%d", colorCode);
    return key;
}

}  // namespace StoredKeys
