#pragma once

#include <array>
#include <string>

// The names under which the game's values live in the settings store, each spelled here once.
namespace StoredKeys {

// The unfinished game: counters, board and robots; and the shape of each tray slot.
inline constexpr const char* kSavedBoard = "key_saved_board_data";
inline constexpr std::array<const char*, 3> kTraySlots = {
    "key_placing_shape_at_0", "key_placing_shape_at_1", "key_placing_shape_at_2"};

// A robot of this type and variant was built at least once (a boolean).
std::string robotUnlocked(int type, int variant);
// The centre part the player chose for a colour (an integer, 0 when never chosen).
std::string selectedCenterPart(int colorCode);

}  // namespace StoredKeys
