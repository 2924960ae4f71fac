#pragma once

#include "Picture.h"

// The pictures a block view is made of, at the size the view shows them on a 75-unit cell:
// the metal super panel with its bolt and voltage gauge, the torch tool, the coloured gear and the
// sixteen centre decorations (four shapes per colour: hub, nut, star, cross).
namespace block_pictures {

constexpr int kCell = 75;
constexpr int kGear = 68;    // 0.9 of a cell
constexpr int kCenter = 54;  // 0.8 of the gear
constexpr int kCenterParts = 4;

Picture superPanel();
Picture bolt();
Picture voltage();
Picture torch();
Picture gear(int colorCode);
Picture center(int colorCode, int part);

// Draws a whole plain block (white cell, gear, decoration) of `size` with its top-left at
// (x, y); the how-to-play diagrams use it.
void drawPlainBlock(Canvas& canvas, double x, double y, double size, int colorCode, int part);
// Draws a whole super block the same way.
void drawSuperBlock(Canvas& canvas, double x, double y, double size);
// Draws the torch tool over a box, as the torch block shows it.
void drawTorch(Canvas& canvas, double x, double y, double size);

}  // namespace block_pictures
