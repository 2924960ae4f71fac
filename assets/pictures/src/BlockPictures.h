#pragma once

#include "Picture.h"

// The pictures a block view is made of, at the size the view shows them on a 75-unit cell:
// the coloured tile of each colour with its embossed gear, the metal super panel with its bolt
// lamp and voltage gauge, the torch tool's tile, the empty board cell and the sixteen centre
// decorations (four shapes per colour: hub, nut, star, cross).
namespace block_pictures {

constexpr int kCell = 75;
constexpr int kGear = 68;    // 0.9 of a cell
constexpr int kCenter = 54;  // 0.8 of the gear
constexpr int kBolt = 30;    // the bolt's width on the block, fixed by the view
constexpr int kCenterParts = 4;
// The corner radius of blocks and empty cells on a 75-unit cell; the block view clips its
// corner gears to the largest square inside the rounded tile with the same number.
constexpr int kCornerRadius = 12;

Picture superPanel();
Picture bolt();
Picture voltage();
Picture torch();
Picture tile(int colorCode);
Picture emptyCell();
Picture blockedCell();
Picture gear(int colorCode);
Picture center(int colorCode, int part);

// Draws a whole plain block (tile, gears, decoration) of `size` with its top-left at
// (x, y); the how-to-play diagrams use it.
void drawPlainBlock(Canvas& canvas, double x, double y, double size, int colorCode, int part);
// Draws a whole super block the same way.
void drawSuperBlock(Canvas& canvas, double x, double y, double size);
// Draws the torch tool over a box, as the torch block shows it.
void drawTorch(Canvas& canvas, double x, double y, double size);

}  // namespace block_pictures
