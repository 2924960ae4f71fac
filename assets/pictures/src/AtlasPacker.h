#pragma once

#include <optional>
#include <vector>

// Places rectangles on one page with shelves: tallest first, left to right, a new shelf when a
// row is full. Every rectangle keeps `padding` pixels of empty space to its neighbours and to the
// page edge, so sampling at a frame's border never bleeds into the next frame. The page is as
// small as the shelves allow, tried over several widths; nothing rotates.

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

    // Nothing when the sizes cannot share one page of at most maxPageSide on either side.
    std::optional<PackResult> pack(const std::vector<PackSize>& sizes) const;

  private:
    std::optional<PackResult> packWithWidth(const std::vector<PackSize>& sizes,
                                            const std::vector<int>& order, int width) const;

    int maxSide_;
    int padding_;
};
