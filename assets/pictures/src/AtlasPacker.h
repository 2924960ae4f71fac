#pragma once

#include <optional>
#include <vector>

// Places rectangles on one page with a skyline: tallest first, each at the lowest spot along the
// skyline where it fits (leftmost on a tie). Every rectangle keeps `padding` pixels of empty space
// to its neighbours and to the page edge, so sampling at a frame's border never bleeds into the
// next frame. Several page widths are tried and the smallest page is kept; nothing rotates.

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPlacement {
    int x = 0;
    int y = 0;
};

struct PackResult {
    int pageWidth = 0;
    int pageHeight = 0;
    std::vector<PackPlacement> placements;  // in the order of the input sizes
};

class AtlasPacker {
  public:
    explicit AtlasPacker(int maxPageSide = 2048, int padding = 2)
        : maxSide_(maxPageSide), padding_(padding) {}

    // Nothing when a size is empty or the sizes cannot share one page of at most maxPageSide
    // on either side.
    std::optional<PackResult> pack(const std::vector<PackSize>& sizes) const;

  private:
    std::optional<PackResult> packWithWidth(const std::vector<PackSize>& sizes,
                                            const std::vector<int>& order, int width) const;

    int maxSide_;
    int padding_;
};
