/*
 * Shrinks by area averaging in two passes, with the weights for both axes worked out once in the
 * constructor. Each source row is first narrowed into shrunk_, then added with its vertical weight
 * to one or two running sums. When the last source row of a new row has arrived, that sum is
 * turned back into bytes and the sums move on by one. Rows carry no index, so they must come in
 * order, top to bottom.
 */
#include "engine/render/RowShrinker.h"

#include <algorithm>

namespace engine {

namespace {

// Adding 0.5 rounds to nearest, so 99.6 gives 100. The clamp comes before the cast because
// converting an out-of-range float to a byte is undefined.
std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

RowShrinker::RowShrinker(int width, int height, int toWidth, int toHeight, int bandRows) {
    width = std::max(1, width);
    height = std::max(1, height);
    toWidth = std::clamp(toWidth, 1, width);
    toHeight = std::clamp(toHeight, 1, height);
    columns_ = coverages(width, toWidth);
    rows_ = coverages(height, toHeight);
    const std::size_t values = static_cast<std::size_t>(toWidth) * 4;
    shrunk_.assign(values, 0.0f);
    sums_[0].assign(values, 0.0f);
    sums_[1].assign(values, 0.0f);
    out_ = BandedImage(toWidth, toHeight, bandRows > 0 ? bandRows : toHeight);
}

// Shrinking 5 to 2 has a step of 2.5: the first entry starts at 0 with weights 0.4, 0.4, 0.2, the
// second at 2 with 0.2, 0.4, 0.4. Pixel 2 is split between them.
std::vector<RowShrinker::Coverage> RowShrinker::coverages(int from, int to) {
    std::vector<Coverage> all(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min<double>(from, (i + 1) * step);
        Coverage& c = all[static_cast<std::size_t>(i)];
        c.first = static_cast<int>(begin);
        for (int s = c.first; s < end; ++s) {
            const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            c.weights.push_back(static_cast<float>(overlap / (end - begin)));
        }
    }
    return all;
}

// Colour 200 at alpha 128 and full weight is stored as 200 * 128 / 255, about 100.4; emitRow
// multiplies by 255 / 128 to get 200 back.
void RowShrinker::shrinkRow(const std::uint8_t* rgba) {
    float* out = shrunk_.data();
    for (const Coverage& c : columns_) {
        float r = 0, g = 0, b = 0, a = 0;
        const std::uint8_t* p = rgba + static_cast<std::size_t>(c.first) * 4;
        for (float w : c.weights) {
            const float wa = w * p[3];
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            a += wa;
            p += 4;
        }
        out[0] = r / 255.0f;
        out[1] = g / 255.0f;
        out[2] = b / 255.0f;
        out[3] = a;
        out += 4;
    }
}

void RowShrinker::addRow(const std::uint8_t* rgba) {
    const int rows = static_cast<int>(rows_.size());
    if (filling_ >= rows) {
        return;
    }
    shrinkRow(rgba);
    // Two sums are enough: the constructor never lets the target be taller than the source, so a
    // new row spans at least one source row and a source row crosses at most one boundary.
    for (int k = 0; k < 2 && filling_ + k < rows; ++k) {
        const Coverage& row = rows_[static_cast<std::size_t>(filling_ + k)];
        const int share = sourceRow_ - row.first;
        if (share < 0 || share >= static_cast<int>(row.weights.size())) {
            continue;
        }
        const float w = row.weights[static_cast<std::size_t>(share)];
        std::vector<float>& sum = sums_[k];
        for (std::size_t i = 0; i < sum.size(); ++i) {
            sum[i] += w * shrunk_[i];
        }
    }
    const Coverage& current = rows_[static_cast<std::size_t>(filling_)];
    if (sourceRow_ + 1 >= current.first + static_cast<int>(current.weights.size())) {
        emitRow(filling_++, sums_[0]);
        // The next row's sum may already hold a share of this source row, so it is kept by the
        // swap; the emitted one is zeroed for reuse.
        std::swap(sums_[0], sums_[1]);
        std::fill(sums_[1].begin(), sums_[1].end(), 0.0f);
    }
    ++sourceRow_;
}

void RowShrinker::emitRow(int row, const std::vector<float>& sum) {
    std::uint8_t* target = out_.row(row);
    for (std::size_t i = 0; i < sum.size(); i += 4) {
        const float alpha = sum[i + 3];
        // Fully transparent pixels have no colour to recover, so they become zero instead of
        // dividing by zero.
        const float toStraight = alpha > 0 ? 255.0f / alpha : 0.0f;
        target[0] = channel(sum[i] * toStraight);
        target[1] = channel(sum[i + 1] * toStraight);
        target[2] = channel(sum[i + 2] * toStraight);
        target[3] = channel(alpha);
        target += 4;
    }
}

BandedImage RowShrinker::finish() {
    return std::move(out_);
}

}  // namespace engine
