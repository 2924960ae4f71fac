#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "Picture.h"
#include "PlistWriter.h"

// Draws every picture of an atlas, packs them onto one page and writes "<name>.png" and
// "<name>.plist" into a folder. The built page stays in memory for the contact sheet.
struct BuiltAtlas {
    std::string name;
    std::vector<PlistFrame> frames;
    std::shared_ptr<cairo_surface_t> page;  // ARGB32, premultiplied, as Cairo keeps it
    std::string error;                      // empty when the atlas was built
};

class AtlasBuilder {
  public:
    static BuiltAtlas build(const AtlasPlan& plan);
    // False (with the reason in `error`) when a file cannot be written.
    static bool write(const BuiltAtlas& atlas, const std::string& folder, std::string& error);
    // Draws one picture onto a new transparent surface of its size.
    static std::shared_ptr<cairo_surface_t> render(const Picture& picture);
};
