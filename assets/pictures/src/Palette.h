#pragma once

// The colours every picture is drawn from, so that blocks, panels, buttons and robots speak one
// visual language. Channels are 0..1 as Cairo takes them.

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;

    // Mixes towards white (amount > 0) or black (amount < 0); amount in -1..1.
    Rgb shade(double amount) const;
};

constexpr Rgb rgb255(int r, int g, int b) {
    return Rgb{r / 255.0, g / 255.0, b / 255.0};
}

namespace palette {

// The four block colours. Hue is paired with lightness (dark blue, mid red-orange, mid-light
// teal, light yellow) so that they stay apart for players who do not see red and green apart.
constexpr Rgb kBlockBlue = rgb255(36, 82, 166);
constexpr Rgb kBlockYellow = rgb255(248, 208, 70);
constexpr Rgb kBlockOrange = rgb255(226, 94, 56);
constexpr Rgb kBlockTeal = rgb255(86, 200, 172);

// The block colour of colour code 1..4; any other code gives the blue.
Rgb blockColor(int colorCode);

constexpr Rgb kInk = rgb255(52, 58, 70);          // outlines, dark text
constexpr Rgb kTextGrey = rgb255(131, 131, 131);  // the screens' text colour on white
constexpr Rgb kAccent = rgb255(50, 185, 190);     // the score banner's teal
constexpr Rgb kAccentDark = rgb255(30, 128, 134);
constexpr Rgb kRed = rgb255(226, 84, 62);
constexpr Rgb kGold = rgb255(246, 184, 42);
constexpr Rgb kPaper = rgb255(255, 255, 255);
constexpr Rgb kBackground = rgb255(239, 239, 239);
constexpr Rgb kSteel = rgb255(150, 162, 175);
constexpr Rgb kSteelLight = rgb255(206, 214, 222);
constexpr Rgb kSteelDark = rgb255(92, 104, 118);
constexpr Rgb kSpark = rgb255(255, 214, 92);
constexpr Rgb kBoardFrame = rgb255(211, 218, 225);  // the board's rim and the gaps between cells

}  // namespace palette
