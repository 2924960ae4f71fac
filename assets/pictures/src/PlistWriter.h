#pragma once

#include <string>
#include <vector>

// The property-list XML of one atlas page in the common texture-packer layout, format 3: every
// frame untrimmed and unrotated, straight alpha.
struct PlistFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PlistWriter {
  public:
    static std::string write(const std::vector<PlistFrame>& frames,
                             const std::string& textureFileName, int pageWidth, int pageHeight);
    // Escapes the five XML special characters.
    static std::string escape(const std::string& text);
};
