/*
 * Builds one rank badge as a Picture: a file name, a square size and a function that paints it on
 * a Canvas. Most measures scale with the size, so both variants share the drawing; only the large
 * S gains three stars.
 */
#include "RankPictures.h"

namespace rank_pictures {

namespace {

Rgb colourOf(const std::string& letter) {
    if (letter == "S") {
        return palette::kGold;
    }
    if (letter == "A") {
        return palette::kBlockOrange;
    }
    if (letter == "B") {
        return palette::kBlockTeal;
    }
    if (letter == "C") {
        return palette::kBlockBlue;
    }
    // Any letter without a case of its own ends here, D included.
    return palette::kSteel;
}

}  // namespace

Picture rank(const std::string& letter, bool small) {
    const int size = small ? 96 : 240;
    return {small ? "rank_" + letter + "_small.png" : "rank_" + letter + ".png", size, size,
            [letter, size, small](Canvas& c) {
                const double r = size / 2.0;
                const Rgb colour = colourOf(letter);
                c.gear(r, r + size * 0.02, r * 0.8, r - 2, 12);
                c.fill(palette::kInk, 0.2);
                c.colouredGear(r, r, r - 3, 12, colour);
                c.circle(r, r, r * 0.6);
                c.fillVertical(palette::kPaper, palette::kBackground, r * 0.4, r * 1.6, 1, true);
                c.stroke(colour.shade(-0.4), size * 0.025);
                TextStyle style{Face::Display, size * 0.62,  colour.shade(-0.2),
                                Align::Center, size * 0.012, colour.shade(-0.6)};
                c.textCentered(letter, r, r + size * 0.03, size, style);
                if (!small && letter == "S") {
                    // With r = 120 the stars sit at x = 86, 120 and 154, the middle one 8 higher
                    // at y = 12. These are fixed pixels and do not follow size.
                    for (int i = -1; i <= 1; ++i) {
                        c.star(r + i * 34, 20 - (i == 0 ? 8 : 0), 14, 6, 5);
                        c.fill(palette::kSpark, 1, true);
                        c.stroke(palette::kGold.shade(-0.4), 2);
                    }
                }
            }};
}

}  // namespace rank_pictures
