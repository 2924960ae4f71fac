#include "AtlasBuilder.h"

#include <fstream>
#include <set>

#include "AtlasPacker.h"
#include "PngFile.h"

namespace {

// Every page carries a small white square under a name the engine knows: solid rectangles drawn
// between pictures of the page sample its middle and so stay in the page's batch. Four pixels a
// side keep linear filtering at the middle on white alone.
const char* const kSolidWhiteFrame = "solid_white.png";
constexpr int kSolidWhiteSide = 4;

void fillSolidWhite(cairo_t* cr, const PackPlacement& at) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_rectangle(cr, at.x, at.y, kSolidWhiteSide, kSolidWhiteSide);
    cairo_fill(cr);
}

}  // namespace

std::shared_ptr<cairo_surface_t> AtlasBuilder::render(const Picture& picture) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(surface);
    Canvas canvas(cr);
    picture.draw(canvas);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return {surface, cairo_surface_destroy};
}

BuiltAtlas AtlasBuilder::build(const AtlasPlan& plan) {
    BuiltAtlas atlas;
    atlas.name = plan.name;
    std::set<std::string> seen;
    std::vector<PackSize> sizes;
    for (const Picture& p : plan.pictures) {
        if (!seen.insert(p.name).second) {
            atlas.error = "frame " + p.name + " appears twice";
            return atlas;
        }
        sizes.push_back({p.width, p.height});
    }
    if (seen.count(kSolidWhiteFrame)) {
        atlas.error = std::string("frame ") + kSolidWhiteFrame + " is reserved";
        return atlas;
    }
    sizes.push_back({kSolidWhiteSide, kSolidWhiteSide});
    std::optional<PackResult> packed = AtlasPacker().pack(sizes);
    if (!packed) {
        atlas.error = "the pictures do not fit on one page";
        return atlas;
    }
    cairo_surface_t* page =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed->pageWidth, packed->pageHeight);
    cairo_t* cr = cairo_create(page);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < plan.pictures.size(); ++i) {
        const Picture& p = plan.pictures[i];
        const PackPlacement& at = packed->placements[i];
        std::shared_ptr<cairo_surface_t> picture = render(p);
        cairo_set_source_surface(cr, picture.get(), at.x, at.y);
        cairo_rectangle(cr, at.x, at.y, p.width, p.height);
        cairo_fill(cr);
        atlas.frames.push_back({p.name, at.x, at.y, p.width, p.height});
    }
    const PackPlacement& white = packed->placements.back();
    fillSolidWhite(cr, white);
    atlas.frames.push_back({kSolidWhiteFrame, white.x, white.y, kSolidWhiteSide, kSolidWhiteSide});
    cairo_destroy(cr);
    cairo_surface_flush(page);
    atlas.page = {page, cairo_surface_destroy};
    return atlas;
}

bool AtlasBuilder::write(const BuiltAtlas& atlas, const std::string& folder, std::string& error) {
    const std::string png = atlas.name + ".png";
    if (!PngFile::write(folder + "/" + png, atlas.page.get())) {
        error = "cannot write " + png;
        return false;
    }
    const std::string plist = folder + "/" + atlas.name + ".plist";
    std::ofstream out(plist, std::ios::binary | std::ios::trunc);
    out << PlistWriter::write(atlas.frames, png, cairo_image_surface_get_width(atlas.page.get()),
                              cairo_image_surface_get_height(atlas.page.get()));
    out.close();
    if (!out) {
        error = "cannot write " + plist;
        return false;
    }
    return true;
}
