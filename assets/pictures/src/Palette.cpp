/*
 * Mixes colours towards white or black and maps colour codes to block colours.
 */
#include "Palette.h"

Rgb Rgb::shade(double amount) const {
    const double target = amount >= 0 ? 1.0 : 0.0;
    const double t = amount >= 0 ? amount : -amount;
    // A channel of 0.4 becomes 0.7 at amount 0.5 and 0.2 at -0.5.
    return Rgb{r + (target - r) * t, g + (target - g) * t, b + (target - b) * t};
}

namespace palette {

Rgb blockColor(int colorCode) {
    switch (colorCode) {
        case 2:
            return kBlockYellow;
        case 3:
            return kBlockOrange;
        case 4:
            return kBlockTeal;
        default:
            return kBlockBlue;
    }
}

}  // namespace palette
