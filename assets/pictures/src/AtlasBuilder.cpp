#include "AtlasBuilder.h"

#include <algorithm>
#include <cstdint>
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

// The part of a rendered picture kept on the page.
struct Kept {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

bool transparentAt(cairo_surface_t* surface, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return (reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) == 0;
}

// Grows [from, from + length) by one pixel, inside [0, whole), so that whole - length is even:
// the kept part's centre then lies a whole number of pixels from the picture's centre.
void evenMargins(int& from, int& length, int whole) {
    if ((whole - length) % 2 == 0) {
        return;
    }
    if (from + length < whole) {
        ++length;
    } else {
        --from;
        ++length;
    }
}

// The smallest rectangle holding every pixel that is not fully transparent (all of the picture
// when not trimming; its middle pixels when it is empty), with even margins.
Kept keptPart(cairo_surface_t* surface, bool trimmed) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (!trimmed) {
        return {0, 0, width, height};
    }
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!transparentAt(surface, x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        minX = maxX = width / 2;
        minY = maxY = height / 2;
    }
    Kept kept{minX, minY, maxX - minX + 1, maxY - minY + 1};
    evenMargins(kept.x, kept.width, width);
    evenMargins(kept.y, kept.height, height);
    return kept;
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
    std::vector<std::shared_ptr<cairo_surface_t>> rendered;
    std::vector<Kept> kept;
    for (const Picture& p : plan.pictures) {
        if (!seen.insert(p.name).second) {
            atlas.error = "frame " + p.name + " appears twice";
            return atlas;
        }
        rendered.push_back(render(p));
        kept.push_back(keptPart(rendered.back().get(), plan.trimmed));
        sizes.push_back({kept.back().width, kept.back().height});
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
        const Kept& k = kept[i];
        cairo_set_source_surface(cr, rendered[i].get(), at.x - k.x, at.y - k.y);
        cairo_rectangle(cr, at.x, at.y, k.width, k.height);
        cairo_fill(cr);
        PlistFrame frame{p.name, at.x, at.y, k.width, k.height};
        if (plan.trimmed) {
            frame.offsetX = k.x - (p.width - k.width) / 2;
            frame.offsetY = (p.height - k.height) / 2 - k.y;
            frame.sourceWidth = p.width;
            frame.sourceHeight = p.height;
        }
        atlas.frames.push_back(frame);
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
