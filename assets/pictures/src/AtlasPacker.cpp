#include "AtlasPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::optional<PackResult> AtlasPacker::pack(const std::vector<PackSize>& sizes) const {
    std::vector<int> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sizes[a].height != sizes[b].height ? sizes[a].height > sizes[b].height
                                                  : sizes[a].width > sizes[b].width;
    });
    long area = 0;
    int widest = 0;
    for (const PackSize& s : sizes) {
        area += static_cast<long>(s.width + padding_) * (s.height + padding_);
        widest = std::max(widest, s.width + 2 * padding_);
    }
    std::optional<PackResult> best;
    const int start = std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area))));
    for (int width = start; width <= maxSide_; width += std::max(8, width / 16)) {
        std::optional<PackResult> result = packWithWidth(sizes, order, width);
        if (!result) {
            continue;
        }
        const long pageArea = static_cast<long>(result->pageWidth) * result->pageHeight;
        if (!best || pageArea < static_cast<long>(best->pageWidth) * best->pageHeight) {
            best = result;
        }
    }
    if (!best && widest <= maxSide_) {
        best = packWithWidth(sizes, order, maxSide_);
    }
    return best;
}

std::optional<PackResult> AtlasPacker::packWithWidth(const std::vector<PackSize>& sizes,
                                                     const std::vector<int>& order,
                                                     int width) const {
    PackResult result;
    result.placements.resize(sizes.size());
    int x = padding_;
    int y = padding_;
    int shelfHeight = 0;
    int usedWidth = 0;
    for (int index : order) {
        const PackSize& s = sizes[index];
        if (s.width <= 0 || s.height <= 0) {
            return std::nullopt;
        }
        if (x + s.width + padding_ > width) {
            y += shelfHeight + padding_;
            x = padding_;
            shelfHeight = 0;
        }
        if (x + s.width + padding_ > width || y + s.height + padding_ > maxSide_) {
            return std::nullopt;
        }
        result.placements[index] = {x, y};
        x += s.width + padding_;
        shelfHeight = std::max(shelfHeight, s.height);
        usedWidth = std::max(usedWidth, x);
    }
    result.pageWidth = std::max(usedWidth, 1);
    result.pageHeight = std::max(y + shelfHeight + padding_, 1);
    return result;
}
