/*
 * Draws one pictogram per call from filled and stroked shapes around a centre point. The requested
 * size becomes a unit, one fiftieth of the square, and nearly all coordinates and line widths are
 * multiples of it. Later shapes paint over earlier ones, so body, paper-coloured detail and inner
 * detail must keep their order. Holes such as the lens ring or the keyhole are painted in the
 * paper colour, not cut out, so they do not show the button behind them.
 */
#include "Icons.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The silhouette reaches from 20 units left of cx to 2 units right of it, so it is not centred on
// the point given. Both callers shift it left to leave room for the waves or the cross.
void speaker(Canvas& c, double cx, double cy, double u, Rgb color) {
    c.polygon({{cx - 20 * u, cy - 8 * u},
               {cx - 10 * u, cy - 8 * u},
               {cx + 2 * u, cy - 20 * u},
               {cx + 2 * u, cy + 20 * u},
               {cx - 10 * u, cy + 8 * u},
               {cx - 20 * u, cy + 8 * u}});
    c.fill(color);
}

}  // namespace

void drawIcon(Canvas& c, Icon icon, double cx, double cy, double size, Rgb color) {
    // At size 100 a unit is 2 pixels, so a 5-unit line is 10 pixels thick. y grows downwards, so
    // negative offsets are above the centre.
    const double u = size / 50.0;  // icons are designed on a 50-unit square
    cairo_t* cr = c.cr();
    const double line = 5 * u;
    // There is no default case: each Icon value has its own branch, and a new one draws nothing
    // until a branch is added.
    switch (icon) {
        case Icon::Menu:
            // Bars lie at -12, 0 and 12 units; at 5 units thick they leave gaps of 7.
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, cx - 15 * u, cy + i * 12 * u);
                cairo_line_to(cr, cx + 15 * u, cy + i * 12 * u);
                c.stroke(color, line);
            }
            break;
        case Icon::Camera:
            c.roundedRect(cx - 22 * u, cy - 13 * u, 44 * u, 32 * u, 6 * u);
            c.fill(color);
            // The hump spans -19 to -11 and the body starts at -13, so the 2-unit overlap hides
            // the seam.
            c.roundedRect(cx - 9 * u, cy - 19 * u, 18 * u, 8 * u, 2 * u);
            c.fill(color);
            c.circle(cx, cy + 3 * u, 10 * u);
            // The paper disc of radius 10 and the disc of radius 6 after it leave a ring 4 units
            // wide. Swapping them would hide the inner disc.
            c.fill(palette::kPaper);
            c.circle(cx, cy + 3 * u, 6 * u);
            c.fill(color);
            break;
        case Icon::Retry:
            // cairo_arc draws a line from the current point to its start if there is one, so the
            // path is emptied first.
            cairo_new_path(cr);
            // Runs clockwise from -63 to 261 degrees, a sweep of 324, leaving a 36-degree gap near
            // the top. The arrowhead below covers the starting end, at about (7, -14) units.
            cairo_arc(cr, cx, cy, 16 * u, -kPi * 0.35, kPi * 1.45);
            c.stroke(color, line);
            c.polygon(
                {{cx + 6 * u, cy - 24 * u}, {cx + 20 * u, cy - 16 * u}, {cx + 6 * u, cy - 6 * u}});
            c.fill(color);
            break;
        case Icon::Question: {
            // This icon is a text glyph rather than a shape, so its look depends on the font found
            // for the rounded face.
            TextStyle style{Face::Rounded, 44 * u, color, Align::Center, 1.5 * u, color};
            c.textCentered("？", cx, cy, 50 * u, style);
            break;
        }
        case Icon::Speaker:
            speaker(c, cx - 4 * u, cy, u, color);
            for (int i = 1; i <= 2; ++i) {
                cairo_new_path(cr);
                // The waves have radii of 14 and 22 units and cover 45 degrees above and below the
                // horizontal, opening to the right.
                cairo_arc(cr, cx, cy, (6 + i * 8) * u, -kPi / 4, kPi / 4);
                c.stroke(color, 4 * u);
            }
            break;
        case Icon::SpeakerOff:
            speaker(c, cx - 6 * u, cy, u, color);
            cairo_move_to(cr, cx + 6 * u, cy - 8 * u);
            cairo_line_to(cr, cx + 22 * u, cy + 8 * u);
            // The second move starts a separate segment, so one stroke call draws both bars of the
            // cross.
            cairo_move_to(cr, cx + 22 * u, cy - 8 * u);
            cairo_line_to(cr, cx + 6 * u, cy + 8 * u);
            c.stroke(color, 4 * u);
            break;
        case Icon::Cart:
            cairo_move_to(cr, cx - 22 * u, cy - 16 * u);
            cairo_line_to(cr, cx - 14 * u, cy - 16 * u);
            cairo_line_to(cr, cx - 8 * u, cy + 8 * u);
            cairo_line_to(cr, cx + 18 * u, cy + 8 * u);
            cairo_line_to(cr, cx + 22 * u, cy - 8 * u);
            // The basket's top edge ends at x -11, while the slanted post passes x -12 at this
            // height. The 4-unit line width closes that small gap.
            cairo_line_to(cr, cx - 11 * u, cy - 8 * u);
            c.stroke(color, 4 * u);
            c.circle(cx - 5 * u, cy + 16 * u, 4 * u);
            c.fill(color);
            c.circle(cx + 15 * u, cy + 16 * u, 4 * u);
            c.fill(color);
            break;
        case Icon::Info:
            c.circle(cx, cy, 20 * u);
            c.stroke(color, 4 * u);
            c.circle(cx, cy - 10 * u, 3.5 * u);
            c.fill(color);
            cairo_move_to(cr, cx, cy - 2 * u);
            cairo_line_to(cr, cx, cy + 12 * u);
            c.stroke(color, 5 * u);
            break;
        case Icon::Star:
            c.star(cx, cy + 2 * u, 22 * u, 10 * u, 5);
            c.fill(color);
            break;
        case Icon::Trophy:
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 14 * u, cy - 18 * u);
            cairo_line_to(cr, cx + 14 * u, cy - 18 * u);
            cairo_curve_to(cr, cx + 14 * u, cy + 2 * u, cx + 6 * u, cy + 6 * u, cx, cy + 6 * u);
            cairo_curve_to(cr, cx - 6 * u, cy + 6 * u, cx - 14 * u, cy + 2 * u, cx - 14 * u,
                           cy - 18 * u);
            c.fill(color);
            cairo_new_path(cr);
            // The handles are half circles bulging outwards from the cup's sides, the left from 90
            // to 270 degrees and the right from -90 to 90.
            cairo_arc(cr, cx - 14 * u, cy - 9 * u, 7 * u, kPi / 2, kPi * 1.5);
            // Without a new sub-path, cairo would join the end of the left handle to the start of
            // the right one with a line across the cup.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + 14 * u, cy - 9 * u, 7 * u, -kPi / 2, kPi / 2);
            c.stroke(color, 3.5 * u);
            // The stem reaches from 5 to 15 units, overlapping the cup's bottom at 6 and the
            // foot's top at 14.
            c.roundedRect(cx - 3 * u, cy + 5 * u, 6 * u, 10 * u, 1);
            c.fill(color);
            c.roundedRect(cx - 12 * u, cy + 14 * u, 24 * u, 6 * u, 2 * u);
            c.fill(color);
            break;
        case Icon::Book:
            // An open book: two pages bowed at the spine, a robot head on the left page.
            for (int side : {-1, 1}) {
                cairo_new_path(cr);
                // The sign of side mirrors the x offsets, so both pages share the spine at cx and
                // meet without a gap.
                cairo_move_to(cr, cx, cy - 12 * u);
                cairo_curve_to(cr, cx + side * 8 * u, cy - 18 * u, cx + side * 16 * u, cy - 18 * u,
                               cx + side * 23 * u, cy - 15 * u);
                cairo_line_to(cr, cx + side * 23 * u, cy + 17 * u);
                cairo_curve_to(cr, cx + side * 16 * u, cy + 14 * u, cx + side * 8 * u, cy + 14 * u,
                               cx, cy + 20 * u);
                cairo_close_path(cr);
                c.fill(color);
            }
            c.roundedRect(cx - 17 * u, cy - 7 * u, 11 * u, 9 * u, 2 * u);
            c.fill(palette::kPaper, 0.9);
            for (int i = 0; i < 3; ++i) {
                // Text lines on the right page, at -6, 1 and 8 units.
                cairo_move_to(cr, cx + 6 * u, cy - 6 * u + i * 7 * u);
                cairo_line_to(cr, cx + 17 * u, cy - 6 * u + i * 7 * u);
                c.stroke(palette::kPaper, 2.5 * u, 0.9);
            }
            break;
        case Icon::Parts:
            c.gear(cx - 6 * u, cy - 4 * u, 11 * u, 16 * u, 8);
            c.fill(color);
            c.circle(cx - 6 * u, cy - 4 * u, 5 * u);
            c.fill(palette::kPaper);
            c.star(cx + 14 * u, cy + 12 * u, 10 * u, 4.5 * u, 5);
            c.fill(color);
            break;
        case Icon::Play:
            c.polygon({{cx - 10 * u, cy - 15 * u}, {cx + 16 * u, cy}, {cx - 10 * u, cy + 15 * u}});
            c.fill(color);
            break;
        case Icon::Lock:
            cairo_new_path(cr);
            // In this downward y axis, pi to 2 pi is the upper half circle. Its ends rest on the
            // body's top edge, at -6 units.
            cairo_arc(cr, cx, cy - 6 * u, 10 * u, kPi, 2 * kPi);
            c.stroke(color, 5 * u);
            c.roundedRect(cx - 16 * u, cy - 6 * u, 32 * u, 26 * u, 5 * u);
            c.fill(color);
            c.circle(cx, cy + 5 * u, 4 * u);
            c.fill(palette::kPaper);
            break;
        case Icon::ArrowLeft:
            c.polygon({{cx + 10 * u, cy - 18 * u}, {cx - 14 * u, cy}, {cx + 10 * u, cy + 18 * u}});
            // The outline must survive the fill, because the stroke after it uses the same
            // triangle without building it again.
            c.fill(color, 1, true);
            c.stroke(color, 4 * u);
            break;
        case Icon::ArrowRight:
            c.polygon({{cx - 10 * u, cy - 18 * u}, {cx + 14 * u, cy}, {cx - 10 * u, cy + 18 * u}});
            c.fill(color, 1, true);
            c.stroke(color, 4 * u);
            break;
        case Icon::Shield:
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy - 22 * u);
            cairo_line_to(cr, cx + 18 * u, cy - 14 * u);
            cairo_curve_to(cr, cx + 18 * u, cy + 6 * u, cx + 8 * u, cy + 16 * u, cx, cy + 22 * u);
            cairo_curve_to(cr, cx - 8 * u, cy + 16 * u, cx - 18 * u, cy + 6 * u, cx - 18 * u,
                           cy - 14 * u);
            // Closes the left side back to the top point; the check mark goes on after the fill,
            // or it would be covered.
            cairo_close_path(cr);
            c.fill(color);
            c.checkMark(cx - 9 * u, cy - 8 * u, 18 * u, 16 * u, palette::kPaper, 4 * u);
            break;
        case Icon::Bubble:
            c.roundedRect(cx - 22 * u, cy - 18 * u, 44 * u, 30 * u, 10 * u);
            c.fill(color);
            // The tail starts at 10 units, 2 above the bubble's lower edge, so the two shapes
            // merge.
            c.polygon(
                {{cx - 8 * u, cy + 10 * u}, {cx - 14 * u, cy + 22 * u}, {cx + 4 * u, cy + 10 * u}});
            c.fill(color);
            for (int i = -1; i <= 1; ++i) {
                c.circle(cx + i * 11 * u, cy - 3 * u, 3.5 * u);
                c.fill(palette::kPaper);
            }
            break;
    }
    // Leaves no unfinished path on the shared cairo context for the next drawing to pick up.
    cairo_new_path(cr);
}
