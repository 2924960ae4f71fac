#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/BandedImage.h"

namespace engine {

// Makes a picture smaller as its rows arrive, top to bottom, so that the whole of it never has
// to be held: every new pixel is the average of the area of the picture it covers, its colours
// weighted by their alpha so that transparent pixels lend no colour to the edges.
class RowShrinker {
  public:
    // From `width` x `height` pixels to `toWidth` x `toHeight` (each at most the source's and at
    // least 1), held in bands of `bandRows` rows (by default one band).
    RowShrinker(int width, int height, int toWidth, int toHeight, int bandRows = 0);

    // The next row of the source: `width` pixels, four bytes each (straight alpha).
    void addRow(const std::uint8_t* rgba);
    // The smaller picture, once every row has been added.
    BandedImage finish();
    // The smaller picture as far as it is made: its first `rowsDone()` rows are final.
    BandedImage& picture() { return out_; }
    int rowsDone() const { return filling_; }

  private:
    // The source pixels one new pixel along an axis covers, with the share of each (summing
    // to 1).
    struct Coverage {
        int first = 0;
        std::vector<float> weights;
    };
    static std::vector<Coverage> coverages(int from, int to);
    void shrinkRow(const std::uint8_t* rgba);
    void emitRow(int row, const std::vector<float>& sum);

    std::vector<Coverage> columns_;
    std::vector<Coverage> rows_;
    // The source row taken to the new width, alpha-weighted (red, green and blue times alpha,
    // then alpha, in 0..255).
    std::vector<float> shrunk_;
    // The sums of the new row being filled and of the one after it (a source row may fall into
    // both).
    std::vector<float> sums_[2];
    int sourceRow_ = 0;
    int filling_ = 0;
    BandedImage out_;
};

}  // namespace engine
