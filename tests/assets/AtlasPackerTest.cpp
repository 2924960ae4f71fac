/*
 * Runs AtlasPacker over a table of size lists and checks the geometry of each answer. A list that
 * fits must give one placement for each size, in the same order, with 2 pixels free around every
 * frame; a list that does not fit must give no result. The last checks keep the page from being
 * much larger than its contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "AtlasPacker.h"

namespace {

// `fits` tells whether pack() is expected to return a page or an empty result.
struct PackCase {
    std::string name;
    std::vector<PackSize> sizes;
    bool fits;
};

std::vector<PackSize> repeated(int count, PackSize size) {
    return std::vector<PackSize>(static_cast<size_t>(count), size);
}

// Five fixed sizes, then 40 that vary in a repeatable way: widths from 20 to 219, heights from 10
// to 159. For i = 1 the size is 57 by 63.
std::vector<PackSize> mixed() {
    std::vector<PackSize> sizes{{750, 1334}, {578, 700}, {130, 126}, {240, 84}, {1, 1}};
    for (int i = 0; i < 40; ++i) {
        sizes.push_back({20 + (i * 37) % 200, 10 + (i * 53) % 150});
    }
    return sizes;
}

// The border counts on both sides: 2044 + 4 fills the 2048 page exactly, while 2046 + 4 is too
// wide. Of the 1000-pixel squares only two fit in a row and two in a column, so the fifth has no
// place.
const PackCase kCases[] = {
    {"one picture", {{75, 75}}, true},
    {"many equal frames", repeated(134, {120, 120}), true},
    {"full-screen pictures and small ones", mixed(), true},
    {"two pages' worth", repeated(5, {1000, 1000}), false},
    {"wider than a page", {{2046, 10}}, false},
    {"exactly a page less the border", {{2044, 2044}}, true},
    {"an empty picture", {{0, 10}}, false},
};

TEST(AtlasPacker, PlacesEveryFrameApartOnOnePageOrRefuses) {
    const AtlasPacker packer(2048, 2);
    for (const PackCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::optional<PackResult> result = packer.pack(c.sizes);
        ASSERT_EQ(result.has_value(), c.fits);
        if (!result) {
            continue;
        }
        ASSERT_EQ(result->placements.size(), c.sizes.size());
        EXPECT_LE(result->pageWidth, 2048);
        EXPECT_LE(result->pageHeight, 2048);
        long area = 0;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const PackPlacement& p = result->placements[i];
            const PackSize& s = c.sizes[i];
            area += static_cast<long>(s.width) * s.height;
            EXPECT_GE(p.x, 2);
            EXPECT_GE(p.y, 2);
            EXPECT_LE(p.x + s.width + 2, result->pageWidth);
            EXPECT_LE(p.y + s.height + 2, result->pageHeight);
            for (size_t j = i + 1; j < c.sizes.size(); ++j) {
                const PackPlacement& q = result->placements[j];
                const PackSize& t = c.sizes[j];
                const bool apart = p.x + s.width + 2 <= q.x || q.x + t.width + 2 <= p.x ||
                                   p.y + s.height + 2 <= q.y || q.y + t.height + 2 <= p.y;
                ASSERT_TRUE(apart) << "frames " << i << " and " << j << " overlap";
            }
        }
        // The page is not grossly larger than its contents (the atlases' memory depends on it).
        const double used = static_cast<double>(area) /
                            (static_cast<double>(result->pageWidth) * result->pageHeight);
        // A single picture leaves nothing to arrange, so its page is exact: 75 by 75 gives 79 by
        // 79.
        if (c.sizes.size() == 1) {
            EXPECT_EQ(result->pageWidth, c.sizes[0].width + 4);
            EXPECT_EQ(result->pageHeight, c.sizes[0].height + 4);
        } else {
            EXPECT_GT(used, 0.6);
        }
    }
}

}  // namespace
