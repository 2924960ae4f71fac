#include "BlockPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace block_pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string numbered(const char* pattern, int a, int b = -1) {
    char buffer[64];
    if (b < 0) {
        std::snprintf(buffer, sizeof buffer, pattern, a);
    } else {
        std::snprintf(buffer, sizeof buffer, pattern, a, b);
    }
    return buffer;
}

// The tile every block and empty cell shares: a rounded square whose bottom edge is a darker
// lip, so that blocks stand up from the board like the menu's buttons.
void drawTile(Canvas& c, double x, double y, double s, Rgb face) {
    const double r = s * kCornerRadius / kCell;
    const double lip = s * 0.07;
    c.roundedRect(x, y, s, s, r);
    c.fill(face.shade(-0.34));
    c.roundedRect(x, y, s, s - lip, r);
    c.fillVertical(face.shade(0.18), face.shade(-0.04), y, y + s - lip);
    c.roundedRect(x + r * 0.7, y + s * 0.05, s - r * 1.4, s * 0.16, s * 0.08);
    c.fill(palette::kPaper, 0.22);
}

void drawPanel(Canvas& c, double x, double y, double s) {
    drawTile(c, x, y, s, palette::kSteel);
    // A recessed plate for the gauge and two screws: a machine's face, not a coloured block.
    const double in = s * 0.12;
    c.roundedRect(x + in, y + s * 0.34, s - 2 * in, s * 0.42, s * 0.08);
    c.fill(palette::kSteelDark, 0.55);
    const double sr = s * 0.05;
    c.screw(x + s * 0.14, y + s * 0.14, sr, 0.6);
    c.screw(x + s * 0.86, y + s * 0.14, sr, 2.1);
}

void drawVoltage(Canvas& c, double x, double y, double s) {
    const double cx = x + s / 2;
    const double cy = y + s * 0.78;
    const double r = s * 0.4;
    cairo_t* cr = c.cr();
    // Dial face: a half disc with a coloured scale, ticks and a needle in the upper right.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + s * 0.05, kPi, 2 * kPi);
    cairo_close_path(cr);
    c.fill(palette::kInk, 0.85, true);
    c.stroke(palette::kSteelDark, std::max(1.0, s * 0.03));
    const Rgb bands[3] = {palette::kBlockTeal, palette::kBlockYellow, palette::kBlockOrange};
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.82, kPi + i * kPi / 3, kPi + (i + 1) * kPi / 3);
        c.stroke(bands[i], s * 0.1);
    }
    for (int i = 0; i <= 6; ++i) {
        const double a = kPi + i * kPi / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.68, cy + std::sin(a) * r * 0.68);
        c.stroke(palette::kPaper, std::max(0.8, s * 0.025));
    }
    const double needle = kPi * 1.72;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(needle) * r * 0.9, cy + std::sin(needle) * r * 0.9);
    c.stroke(palette::kRed, std::max(1.0, s * 0.05));
    c.circle(cx, cy, s * 0.06);
    c.fill(palette::kPaper);
    TextStyle label{Face::Display, s * 0.2, palette::kPaper, Align::Center};
    c.text("V", cx - s * 0.1, cy - r * 0.62, s * 0.2, label);
}

void drawTool(Canvas& c, double x, double y, double s) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, x + s / 2, y + s / 2);
    cairo_rotate(cr, -kPi / 4);
    // Large enough to fill the tile's diagonal: the tool must read at a glance.
    cairo_scale(cr, s * 1.18 / 75.0, s * 1.18 / 75.0);
    cairo_translate(cr, 0, 7);
    // Flame (top), nozzle, valve, fuel tank (bottom); drawn upright then tilted.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -44);
    cairo_curve_to(cr, 14, -30, 11, -16, 0, -13);
    cairo_curve_to(cr, -11, -16, -14, -30, 0, -44);
    c.fill(palette::kBlockOrange, 1, true);
    c.stroke(palette::kBlockOrange.shade(-0.4), 1.6);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -37);
    cairo_curve_to(cr, 8, -28, 6, -18, 0, -16);
    cairo_curve_to(cr, -6, -18, -8, -28, 0, -37);
    c.fill(palette::kSpark);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -28);
    cairo_curve_to(cr, 3.5, -23, 3, -19, 0, -18);
    cairo_curve_to(cr, -3, -19, -3.5, -23, 0, -28);
    c.fill(palette::kPaper);
    c.roundedRect(-3.5, -15, 7, 13, 2);
    c.fillVertical(palette::kSteelLight, palette::kSteelDark, -15, -2, 1, true);
    c.stroke(palette::kInk, 1.6);
    c.roundedRect(-9, -4, 18, 6, 2);
    c.fill(palette::kInk);
    c.circle(10, -1, 3.4);
    c.fill(palette::kBlockBlue, 1, true);
    c.stroke(palette::kInk, 1.2);
    c.roundedRect(-10, 3, 20, 26, 8);
    c.fillVertical(palette::kRed.shade(0.2), palette::kRed.shade(-0.2), 3, 29, 1, true);
    c.stroke(palette::kInk, 2);
    c.roundedRect(-6, 7, 4, 17, 2);
    c.fill(palette::kPaper, 0.5);
    cairo_restore(cr);
}

void drawCenterShape(Canvas& c, double cx, double cy, double s, int colorCode, int part) {
    const Rgb base = palette::blockColor(colorCode);
    const Rgb face = base.shade(0.62);
    const Rgb edge = base.shade(-0.55);
    const double u = s / 54.0;
    const double line = std::max(1.0, 2.2 * u);
    switch (part) {
        case 1:  // a large hexagon nut; the gear's hub shows through its hole
            c.regularPolygon(cx, cy, 19 * u, 6, kPi / 6);
            c.circle(cx, cy, 7.5 * u);
            cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
            c.fill(face, 1, true);
            cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
            c.stroke(edge, line);
            break;
        case 2:  // five-point star
            c.star(cx, cy + 1 * u, 19 * u, 8.5 * u, 5);
            c.fill(face, 1, true);
            c.stroke(edge, line);
            c.circle(cx, cy + 1 * u, 3 * u);
            c.fill(edge);
            break;
        case 3:  // cross-head screw: a plus bar
            c.polygon({{cx - 5 * u, cy - 17 * u},
                       {cx + 5 * u, cy - 17 * u},
                       {cx + 5 * u, cy - 5 * u},
                       {cx + 17 * u, cy - 5 * u},
                       {cx + 17 * u, cy + 5 * u},
                       {cx + 5 * u, cy + 5 * u},
                       {cx + 5 * u, cy + 17 * u},
                       {cx - 5 * u, cy + 17 * u},
                       {cx - 5 * u, cy + 5 * u},
                       {cx - 17 * u, cy + 5 * u},
                       {cx - 17 * u, cy - 5 * u},
                       {cx - 5 * u, cy - 5 * u}});
            c.fill(face, 1, true);
            c.stroke(edge, line);
            break;
        default:  // a small round hub with three holes
            c.circle(cx, cy, 12.5 * u);
            c.fill(face, 1, true);
            c.stroke(edge, line);
            for (int i = 0; i < 3; ++i) {
                const double a = -kPi / 2 + i * 2 * kPi / 3;
                c.circle(cx + std::cos(a) * 6.5 * u, cy + std::sin(a) * 6.5 * u, 2.3 * u);
                c.fill(edge);
            }
            break;
    }
}

// The gear a plain block turns: embossed in the block's own colour on its tile, so the tile
// stays one solid colour and the gear reads as part of it.
void drawTileGear(Canvas& c, double cx, double cy, double size, Rgb colour) {
    const double r = size * 0.46;
    c.gear(cx, cy + size * 0.02, r * 0.8, r, 10);
    c.fill(colour.shade(-0.4), 0.45);
    c.gear(cx, cy, r * 0.8, r, 10);
    c.fillVertical(colour.shade(0.1), colour.shade(-0.16), cy - r, cy + r, 1, true);
    c.stroke(colour.shade(-0.38), std::max(1.0, size * 0.025));
    c.circle(cx, cy, r * 0.6);
    c.stroke(colour.shade(0.35), std::max(1.0, size * 0.02), 0.8);
}

// The lamp of a super block: a lightning bolt in a dark round window, which the block mirrors
// to make it flicker.
void drawBoltLamp(Canvas& c, double x, double y, double s) {
    c.circle(x + s / 2, y + s / 2, s * 0.46);
    c.fill(palette::kInk, 1, true);
    c.stroke(palette::kSteelLight, std::max(1.0, s * 0.06));
    c.lightning(x + s * 0.24, y + s * 0.14, s * 0.52, s * 0.72, palette::kSpark,
                palette::kSpark.shade(-0.5));
}

}  // namespace

Picture superPanel() {
    return {"block_super.png", kCell, kCell, [](Canvas& c) { drawPanel(c, 0, 0, kCell); }};
}

Picture bolt() {
    return {"bolt_1.png", kBolt, kBolt, [](Canvas& c) { drawBoltLamp(c, 0, 0, kBolt); }};
}

Picture voltage() {
    return {"voltage.png", 50, 50, [](Canvas& c) { drawVoltage(c, 0, 0, 50); }};
}

Picture torch() {
    return {"block_torch.png", kCell, kCell, [](Canvas& c) { drawTorch(c, 0, 0, kCell); }};
}

Picture tile(int colorCode) {
    return {numbered("block_base_%d.png", colorCode), kCell, kCell,
            [colorCode](Canvas& c) { drawTile(c, 0, 0, kCell, palette::blockColor(colorCode)); }};
}

Picture emptyCell() {
    // A slot sunk into the board: the same rounded square, lit from below, in a square of the
    // board's steel as wide as the cell and its gaps, so the cells tile the board between them.
    constexpr int kSide = kCell + 4;
    return {"board_cell.png", kSide, kSide, [](Canvas& c) {
                const double r = kCornerRadius;
                c.roundedRect(0, 0, kSide, kSide, 0);
                c.fill(palette::kBoardFrame);
                c.roundedRect(2, 2, kCell, kCell, r);
                c.fill(palette::kSteelLight.shade(-0.08));
                c.roundedRect(2, 5, kCell, kCell - 3, r);
                c.fill(palette::kPaper);
            }};
}

Picture blockedCell() {
    return {"board_cell_blocked.png", kCell, kCell, [](Canvas& c) {
                // Where a dragged shape cannot land: the cell's rounded square in warning red,
                // crossed out.
                const double r = kCornerRadius;
                c.roundedRect(2, 2, kCell - 4, kCell - 4, r - 1);
                c.fill(palette::kRed, 0.55, true);
                c.stroke(palette::kRed.shade(-0.3), 3, 0.9);
                cairo_move_to(c.cr(), kCell * 0.34, kCell * 0.34);
                cairo_line_to(c.cr(), kCell * 0.66, kCell * 0.66);
                cairo_move_to(c.cr(), kCell * 0.66, kCell * 0.34);
                cairo_line_to(c.cr(), kCell * 0.34, kCell * 0.66);
                c.stroke(palette::kPaper, 7, 0.9);
            }};
}

Picture gear(int colorCode) {
    return {numbered("gear_%d.png", colorCode), kGear, kGear, [colorCode](Canvas& c) {
                drawTileGear(c, kGear / 2.0, kGear / 2.0, kGear, palette::blockColor(colorCode));
            }};
}

Picture center(int colorCode, int part) {
    return {numbered("block_center_%d_%d.png", colorCode, part), kCenter, kCenter,
            [colorCode, part](Canvas& c) {
                drawCenterShape(c, kCenter / 2.0, kCenter / 2.0, kCenter, colorCode, part);
            }};
}

// The composites below lay the pictures out as the block view does (Block.cpp): gear at 0.9 of
// the cell, centre part at 0.8 of the gear, corner gears at 0.6 of it on the corners, clipped to
// the square inside the rounded corners; a super block's gauge at 0.67 and its lamp at the top.
void drawPlainBlock(Canvas& c, double x, double y, double size, int colorCode, int part) {
    const Rgb colour = palette::blockColor(colorCode);
    drawTile(c, x, y, size, colour);
    const double g = size * 0.9;
    const double in = size * kCornerRadius * (1 - std::sqrt(0.5)) / kCell;
    cairo_save(c.cr());
    cairo_rectangle(c.cr(), x + in, y + in, size - 2 * in, size - 2 * in);
    cairo_clip(c.cr());
    for (const auto& corner :
         {Point2{x, y}, Point2{x + size, y}, Point2{x, y + size}, Point2{x + size, y + size}}) {
        drawTileGear(c, corner.x, corner.y, g * 0.6, colour);
    }
    cairo_restore(c.cr());
    drawTileGear(c, x + size / 2, y + size / 2, g, colour);
    drawCenterShape(c, x + size / 2, y + size / 2, g * 0.8, colorCode, part);
}

void drawSuperBlock(Canvas& c, double x, double y, double size) {
    drawPanel(c, x, y, size);
    const double v = size * 0.67;
    drawVoltage(c, x + (size - v) / 2, y + (size - v) / 2, v);
    const double b = size * kBolt / kCell;
    drawBoltLamp(c, x + size / 2 - b / 2, y + size * 0.2 - b / 2, b);
}

void drawTorch(Canvas& c, double x, double y, double size) {
    // A dark toolbox tile with a gold rim: nothing else on the board looks like it.
    drawTile(c, x, y, size, palette::kInk.shade(0.12));
    const double r = size * kCornerRadius / kCell;
    c.roundedRect(x + size * 0.06, y + size * 0.05, size * 0.88, size * 0.82, r * 0.8);
    c.stroke(palette::kGold, std::max(1.0, size * 0.045));
    drawTool(c, x, y, size);
}

}  // namespace block_pictures
