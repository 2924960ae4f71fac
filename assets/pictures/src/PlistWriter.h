#pragma once

#include <string>
#include <vector>

// The property-list XML of one atlas page in the common texture-packer layout, format 3: every
// frame unrotated, straight alpha. A trimmed frame keeps `width` x `height` pixels of a picture
// of `sourceWidth` x `sourceHeight`, whose centre lies `offsetX`, `offsetY` (y up) from the
// centre of the whole picture; a source size of 0 means untrimmed.
struct PlistFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

class PlistWriter {
  public:
    static std::string write(const std::vector<PlistFrame>& frames,
                             const std::string& textureFileName, int pageWidth, int pageHeight);
    // Escapes the five XML special characters.
    static std::string escape(const std::string& text);
};
