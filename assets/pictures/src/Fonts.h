#pragma once

#include <string>

// Makes the game's two font files known to fontconfig for this process, so that Pango finds
// the faces by family whatever the system has installed. Call before the first text is drawn.
class Fonts {
  public:
    // False when a file cannot be added (missing or unreadable).
    static bool registerFile(const std::string& path);
};
