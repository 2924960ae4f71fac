#pragma once

#include <string>

// The game's two faces as the pictures name them (Pango font descriptions: family and weight),
// and making their font files known to fontconfig for this process, so that Pango finds them
// whatever the system has installed. Register before the first text is drawn.
class Fonts {
  public:
    static constexpr const char* kRoundedFace = "MotoyaLMaru";  // the labels' Japanese face
    // Digits and Latin words. The package installs six weights of the family; the game's
    // numbers are the Bold cut, so the weight is named with the family.
    static constexpr const char* kDisplayFace = "Yanone Kaffeesatz Bold";

    // False when a file cannot be added (missing or unreadable).
    static bool registerFile(const std::string& path);
    // The font file that Pango draws a face with; empty when it finds none.
    static std::string fileFor(const std::string& face);
};
