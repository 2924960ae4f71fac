#pragma once

#include <string>
#include <vector>

// Every picture the game names, with the atlases that may hold it: a screen takes its pictures
// from the sprite-frame cache, so each name must be a frame of one of the atlases loaded while
// that screen is up. Patterns are expanded over their ranges. To check more names (for example
// names scanned from the game's code), append to the list.
struct RequiredPicture {
    std::string name;
    std::vector<std::string> atlases;  // any one of them holding the frame is enough
    std::string usedBy;                // the screen or view, for the failure message
};

std::vector<RequiredPicture> requiredPictures();

// Every atlas file name ("name.plist") the game loads.
std::vector<std::string> requiredAtlases();
