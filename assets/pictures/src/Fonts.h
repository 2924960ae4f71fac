#pragma once

#include <string>

// The game's two faces as the pictures name them, and making their font files known to
// fontconfig for this process, so that Pango finds them by family whatever the system has
// installed. Register before the first text is drawn.
class Fonts {
  public:
    static constexpr const char* kRoundedFamily = "MotoyaLMaru";  // the labels' Japanese face
    // Digits and Latin capitals. The family name of the Regular cut alone: plain "Bebas Neue"
    // also matches the lighter Book cut of the same weight class.
    static constexpr const char* kDisplayFamily = "Bebas Neue Regular";

    // False when a file cannot be added (missing or unreadable).
    static bool registerFile(const std::string& path);
    // The font file that Pango draws a family with; empty when it finds none.
    static std::string fileFor(const std::string& family);
};
