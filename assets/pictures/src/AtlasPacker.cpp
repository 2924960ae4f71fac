#include "AtlasPacker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace {

// One step of the skyline: from x, `width` wide, the used height below it is y.
struct Segment {
    int x;
    int y;
    int width;
};

// The height a rectangle of width w would rest at when its left edge is at segment i, or -1 when
// it runs past the right end.
int restingHeight(const std::vector<Segment>& skyline, size_t i, int w, int limit) {
    if (skyline[i].x + w > limit) {
        return -1;
    }
    int y = 0;
    int remaining = w;
    for (size_t j = i; remaining > 0 && j < skyline.size(); ++j) {
        y = std::max(y, skyline[j].y);
        remaining -= skyline[j].width;
    }
    return y;
}

// The skyline after a rectangle of width w has been put at x with its top at `top`.
void raise(std::vector<Segment>& skyline, int x, int w, int top) {
    std::vector<Segment> next;
    bool placed = false;
    for (const Segment& s : skyline) {
        const int end = s.x + s.width;
        if (s.x < x) {
            next.push_back({s.x, s.y, std::min(end, x) - s.x});
        }
        if (!placed && end > x) {
            next.push_back({x, top, w});
            placed = true;
        }
        if (end > x + w) {
            const int from = std::max(s.x, x + w);
            next.push_back({from, s.y, end - from});
        }
    }
    skyline.clear();
    for (const Segment& s : next) {
        if (!skyline.empty() && skyline.back().y == s.y) {
            skyline.back().width += s.width;
        } else {
            skyline.push_back(s);
        }
    }
}

}  // namespace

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
        if (s.width <= 0 || s.height <= 0) {
            return std::nullopt;
        }
        area += static_cast<long>(s.width + padding_) * (s.height + padding_);
        widest = std::max(widest, s.width + 2 * padding_);
    }
    if (widest > maxSide_) {
        return std::nullopt;
    }
    std::optional<PackResult> best;
    const int narrowest = std::max(widest, static_cast<int>(std::sqrt(area * 0.5)));
    for (int width = narrowest;; width += std::max(4, width / 40)) {
        width = std::min(width, maxSide_);
        std::optional<PackResult> result = packWithWidth(sizes, order, width);
        if (result) {
            const long pageArea = static_cast<long>(result->pageWidth) * result->pageHeight;
            if (!best || pageArea < static_cast<long>(best->pageWidth) * best->pageHeight) {
                best = result;
            }
        }
        if (width == maxSide_) {
            break;
        }
    }
    return best;
}

std::optional<PackResult> AtlasPacker::packWithWidth(const std::vector<PackSize>& sizes,
                                                     const std::vector<int>& order,
                                                     int width) const {
    // Rectangles are inflated by the padding and packed into the page less its left and top
    // border, so frames are `padding` apart and `padding` from every edge.
    const int limit = width - padding_;
    std::vector<Segment> skyline{{0, 0, limit}};
    PackResult result;
    result.placements.resize(sizes.size());
    int usedWidth = 0;
    int usedHeight = 0;
    for (int index : order) {
        const int w = sizes[index].width + padding_;
        const int h = sizes[index].height + padding_;
        int bestY = INT_MAX;
        int bestX = 0;
        for (size_t i = 0; i < skyline.size(); ++i) {
            const int y = restingHeight(skyline, i, w, limit);
            if (y >= 0 && y < bestY) {
                bestY = y;
                bestX = skyline[i].x;
            }
        }
        if (bestY == INT_MAX || padding_ + bestY + h > maxSide_) {
            return std::nullopt;
        }
        raise(skyline, bestX, w, bestY + h);
        result.placements[index] = {padding_ + bestX, padding_ + bestY};
        usedWidth = std::max(usedWidth, padding_ + bestX + w);
        usedHeight = std::max(usedHeight, padding_ + bestY + h);
    }
    result.pageWidth = usedWidth;
    result.pageHeight = usedHeight;
    return result;
}
