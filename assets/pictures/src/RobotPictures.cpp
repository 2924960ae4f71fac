/*
 * Draws the robots from a table of designs instead of image files. designOf turns a robot into a
 * Design of part kinds, sizes and colours; drawDesign stacks those sizes up from the ground into a
 * Frame and calls the part functions from back to front. All of that happens in the 100 x 120
 * design box, and drawRobot scales the box into the rectangle it is given. The Picture builders at
 * the end wrap this with file names and pixel sizes, so a new look for a robot is normally a
 * change to the table alone.
 */
#include "RobotPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace robot_pictures {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnitWidth = 100;   // robots are designed on a 100 x 120 box,
constexpr double kUnitHeight = 120;  // standing on y = 118
constexpr double kGround = 118;

enum class Legs { Stubby, Long, Wheels, Tracks, Spring, Gantry, Walker };
enum class Arms { None, Stub, Claw, Drill, Wrench, Hammer, Magnet, Press, Welder, Hook };
enum class Head { Box, Dome, Visor, Lamp, Lens, Flat, Mask };
enum class Top { None, Antenna, WindKey, Coil, Chimney, TallChimney, CraneNeck, Factory, Bolt };
enum class Chest { Plain, Gear, Dial, Belt, Window };

// One row of the robot table. Lengths are in design units, and legHeight, bodyHeight and
// headHeight together decide how tall the robot stands. The rows in designOf are filled by
// position, so a field added or moved here has to be added or moved in each of them.
struct Design {
    Legs legs;
    double legHeight;
    double bodyWidth;
    double bodyHeight;
    bool roundBody;
    Head head;
    double headWidth;
    double headHeight;
    Arms arms;
    Top top;
    Chest chest;
    Rgb main;
    Rgb accent;
};

Design designOf(RobotId r) {
    using namespace palette;
    const Rgb steel = kSteel;
    // Type and id form a two-digit key: type 2, id 3 gives 23. This needs ids from 1 to 9, since
    // type 1 with id 11 would also give 21.
    switch (r.type * 10 + r.id) {
        case 11:
            return {Legs::Stubby, 14,         46,          34,         true,
                    Head::Dome,   38,         28,          Arms::Stub, Top::WindKey,
                    Chest::Plain, kBlockTeal, kBlockYellow};
        case 12:
            return {Legs::Wheels, 16,         40,        36,           false,      Head::Box,  36,
                    26,           Arms::Stub, Top::Bolt, Chest::Plain, kBlockBlue, kSteelLight};
        case 13:
            return {Legs::Long, 24,         34,        30,           false,        Head::Lamp,  36,
                    34,         Arms::Stub, Top::None, Chest::Plain, kBlockYellow, kBlockOrange};
        case 14:
            return {Legs::Stubby, 14,           54,          44,         true,
                    Head::Flat,   32,           20,          Arms::Stub, Top::Antenna,
                    Chest::Gear,  kBlockOrange, kBlockYellow};
        case 15:
            return {Legs::Spring, 30,         40,        28,           false,       Head::Visor, 36,
                    24,           Arms::None, Top::None, Chest::Plain, kAccentDark, kBlockYellow};
        case 16:
            return {Legs::Long, 22,           40,        34,           false, Head::Box,   30,
                    24,         Arms::Wrench, Top::None, Chest::Plain, steel, kBlockOrange};
        case 17:
            return {Legs::Wheels, 16, 34,         40,        true,        Head::Dome,
                    30,           22, Arms::Stub, Top::Coil, Chest::Dial, kBlockYellow.shade(-0.1),
                    kBlockBlue};
        case 21:
            return {Legs::Tracks, 18,           52,  34,         false,
                    Head::Box,    24,           18,  Arms::None, Top::CraneNeck,
                    Chest::Plain, kBlockYellow, kInk};
        case 22:
            return {Legs::Long, 22,          52,        40,           false,        Head::Visor, 40,
                    26,         Arms::Drill, Top::None, Chest::Plain, kBlockOrange, kSteelLight};
        case 23:
            return {Legs::Tracks, 20,         84,        26,          false,      Head::Lens,  26,
                    22,           Arms::None, Top::None, Chest::Belt, kBlockBlue, kBlockYellow};
        case 24:
            return {Legs::Stubby, 16,           48,        42,           true,       Head::Mask, 40,
                    32,           Arms::Welder, Top::None, Chest::Plain, kBlockTeal, kInk};
        case 25:
            return {Legs::Long, 22,          56,        44,           false, Head::Flat, 32,
                    18,         Arms::Press, Top::None, Chest::Plain, kRed,  kSteelLight};
        case 26:
            return {Legs::Walker, 26,         40,        28,           true,        Head::Lens, 44,
                    40,           Arms::Stub, Top::None, Chest::Plain, kSteelLight, kBlockTeal};
        case 31:
            return {Legs::Long, 30,         58,           42,           false,      Head::Box,   36,
                    26,         Arms::Claw, Top::Antenna, Chest::Plain, kBlockBlue, kBlockYellow};
        case 32:
            return {Legs::Gantry, 70,         92,        14,           false,        Head::Box, 30,
                    20,           Arms::Hook, Top::None, Chest::Plain, kBlockOrange, kInk};
        case 33:
            return {Legs::Stubby,  16,         66,          54,         true,
                    Head::Dome,    34,         24,          Arms::Stub, Top::Chimney,
                    Chest::Window, kSteelDark, kBlockOrange};
        case 34:
            return {Legs::Long, 26,           56,        46,           false,      Head::Visor, 34,
                    26,         Arms::Hammer, Top::None, Chest::Plain, kBlockTeal, kSteelDark};
        case 35:
            return {Legs::Tracks, 18,
                    60,           50,
                    true,         Head::Dome,
                    32,           22,
                    Arms::Stub,   Top::TallChimney,
                    Chest::Dial,  kBlockOrange.shade(-0.15),
                    kSteelLight};
        case 36:
            return {Legs::Long, 26, 54,           42,        false,        Head::Box,
                    34,         26, Arms::Magnet, Top::None, Chest::Plain, kBlockBlue.shade(0.2),
                    kRed};
        default:  // 4_1 and anything unknown: the walking factory
            return {Legs::Walker, 22,         90,           36,           false,   Head::Visor, 28,
                    20,           Arms::None, Top::Factory, Chest::Plain, kAccent, kBlockOrange};
    }
}

// The edges of the body box in design units, with y growing downwards, so bodyTop is smaller than
// bodyBottom. drawDesign works them out once, and the part functions attach legs, arms and tops to
// them.
struct Frame {
    double bodyLeft;
    double bodyTop;
    double bodyRight;
    double bodyBottom;
    double headLeft;
    double headTop;
};

// Fills and outlines the path the caller has just laid down. The gradient runs over the whole
// design height, not over the shape, so a part's tone depends on how high it sits on the robot,
// and neighbouring parts blend as if lit together.
void outlineFill(Canvas& c, Rgb color, double width = 2.4) {
    c.fillVertical(color.shade(0.18), color.shade(-0.12), 0, kUnitHeight, 1, true);
    c.stroke(palette::kInk, width);
}

void drawLegs(Canvas& c, const Design& s, const Frame& f) {
    cairo_t* cr = c.cr();
    const double cx = 50;
    // The legs start 2 units inside the body. drawDesign paints the body afterwards, which hides
    // the joint.
    const double top = f.bodyBottom - 2;
    switch (s.legs) {
        case Legs::Stubby:
        case Legs::Long: {
            const double w = s.legs == Legs::Long ? 8 : 11;
            for (int side : {-1, 1}) {
                // The last term turns the leg's centre line into its left edge. A body 40 wide
                // puts the centres of the legs 10.4 to either side of x = 50.
                const double x = cx + side * s.bodyWidth * 0.26 - w / 2;
                // The leg ends at y = 113 while the foot below covers 110 to 118, so the foot
                // hides the leg's lower end.
                c.roundedRect(x, top, w, kGround - top - 5, 2);
                outlineFill(c, palette::kSteel);
                c.roundedRect(x - 4, kGround - 8, w + 8, 8, 3);
                outlineFill(c, s.accent.shade(-0.2));
            }
            break;
        }
        case Legs::Wheels:
            c.roundedRect(cx - s.bodyWidth * 0.4, top, s.bodyWidth * 0.8, 6, 2);
            outlineFill(c, palette::kSteelDark);
            for (int side : {-1, 1}) {
                const double wx = cx + side * s.bodyWidth * 0.28;
                c.circle(wx, kGround - 8, 8);
                outlineFill(c, palette::kInk.shade(0.2));
                c.circle(wx, kGround - 8, 3);
                c.fill(palette::kSteelLight);
            }
            break;
        case Legs::Tracks: {
            const double w = s.bodyWidth + 10;
            c.roundedRect(cx - w / 2, kGround - 16, w, 16, 8);
            outlineFill(c, palette::kInk.shade(0.25));
            for (int i = 0; i < 4; ++i) {
                // The four wheels are spread evenly, 8 units in from each end of the track. For a
                // body 52 wide, w is 62 and the centres run from x = 27 to x = 73.
                c.circle(cx - w / 2 + 8 + i * (w - 16) / 3, kGround - 8, 4);
                c.fill(palette::kSteelLight);
            }
            // The column joining body and track reaches 2 units into the track, so no gap shows
            // between them.
            c.roundedRect(cx - s.bodyWidth * 0.2, top, s.bodyWidth * 0.4, kGround - 16 - top + 2,
                          2);
            outlineFill(c, palette::kSteelDark);
            break;
        }
        case Legs::Spring:
            for (int side : {-1, 1}) {
                const double x = cx + side * s.bodyWidth * 0.25;
                cairo_move_to(cr, x, top);
                const int coils = 5;
                // The spring fills the space between the body and the foot, whose top is at y =
                // 110. With legHeight 30, top is 86 and each of the five coils takes 24 / 5 = 4.8
                // units, swinging right at a quarter of it and left at three quarters.
                const double step = (kGround - 8 - top) / coils;
                for (int i = 0; i < coils; ++i) {
                    cairo_line_to(cr, x + 7, top + step * (i + 0.25));
                    cairo_line_to(cr, x - 7, top + step * (i + 0.75));
                }
                cairo_line_to(cr, x, kGround - 8);
                c.stroke(palette::kInk, 5.5);
                // The same zigzag again, narrower and lighter. Steel 2.5 wide over ink 5.5 wide
                // leaves a dark edge of 1.5 on both sides. Both passes must follow the same
                // points, or the edge turns uneven.
                cairo_move_to(cr, x, top);
                for (int i = 0; i < coils; ++i) {
                    cairo_line_to(cr, x + 7, top + step * (i + 0.25));
                    cairo_line_to(cr, x - 7, top + step * (i + 0.75));
                }
                cairo_line_to(cr, x, kGround - 8);
                c.stroke(palette::kSteelLight, 2.5);
                c.roundedRect(x - 9, kGround - 8, 18, 8, 3);
                outlineFill(c, s.accent);
            }
            break;
        case Legs::Gantry:
            for (int side : {-1, 1}) {
                // The posts stand 6 units inside the ends of the beam: for a width of 92 they are
                // at x = 10 and x = 90.
                const double x = cx + side * (s.bodyWidth / 2 - 6);
                c.polygon(
                    {{x - 4, top}, {x + 4, top}, {x + 7, kGround - 10}, {x - 7, kGround - 10}});
                outlineFill(c, s.main);
                for (int i = 1; i < 4; ++i) {
                    // Three slanted braces at the quarter points of the post. With top at 46 they
                    // start at y = 61.5, 77 and 92.5.
                    const double y = top + i * (kGround - 10 - top) / 4;
                    cairo_move_to(cr, x - 5, y);
                    cairo_line_to(cr, x + 5, y + 6);
                    c.stroke(palette::kInk, 1.5);
                }
                c.roundedRect(x - 12, kGround - 11, 24, 8, 3);
                outlineFill(c, palette::kSteelDark);
                c.circle(x - 6, kGround - 3, 3);
                c.circle(x + 6, kGround - 3, 3);
                c.fill(palette::kInk);
            }
            // The rail runs across nearly the whole design box, whatever the width of the beam,
            // and is drawn after both posts so that it passes in front of their wheels.
            cairo_move_to(cr, 2, kGround - 0.5);
            cairo_line_to(cr, 98, kGround - 0.5);
            c.stroke(palette::kSteelDark, 2);
            break;
        case Legs::Walker: {
            const int n = 4;
            for (int i = 0; i < n; ++i) {
                // The legs are spaced evenly between points 6 units inside the body's edges. A
                // body 90 wide starts at x = 5, which gives legs at 11, 37, 63 and 89.
                const double x = f.bodyLeft + 6 + i * (s.bodyWidth - 12) / (n - 1);
                // The two left knees bend to the left and the two right knees to the right, so the
                // stance is symmetrical.
                const double knee = x + (i < 2 ? -6 : 6);
                cairo_move_to(cr, x, top);
                cairo_line_to(cr, knee, top + (kGround - top) * 0.45);
                cairo_line_to(cr, x, kGround - 5);
                c.stroke(palette::kInk, 7);
                cairo_move_to(cr, x, top);
                cairo_line_to(cr, knee, top + (kGround - top) * 0.45);
                cairo_line_to(cr, x, kGround - 5);
                c.stroke(palette::kSteel, 3.5);
                c.circle(knee, top + (kGround - top) * 0.45, 3.5);
                outlineFill(c, s.accent, 1.5);
                c.roundedRect(x - 6, kGround - 6, 12, 6, 2);
                outlineFill(c, palette::kSteelDark, 1.5);
            }
            break;
        }
    }
}

// Draws one arm, with side -1 for the left and 1 for the right. The arm is a dark line with a
// thinner steel line over it, running from a shoulder just inside the body to a hand point; the
// switch then adds the tool at that point. Tools are placed relative to ex and ey, so moving the
// hand moves the tool with it.
void drawArm(Canvas& c, const Design& s, const Frame& f, int side) {
    cairo_t* cr = c.cr();
    const double sx = side < 0 ? f.bodyLeft + 2 : f.bodyRight - 2;
    // The shoulder sits 30% down the body but at most 10 units: a body 28 high gives 8.4, one 34
    // high gives 10.
    const double sy = f.bodyTop + std::min(10.0, s.bodyHeight * 0.3);
    const double reach = 14;
    double ex = sx + side * reach;
    double ey = sy + 12;
    // A raised hand ends 14 units above the shoulder instead of 12 below it, so the tools of these
    // two kinds are drawn upwards from the hand.
    if (s.arms == Arms::Hammer || s.arms == Arms::Press) {
        ey = sy - 14;  // raised
    }
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    c.stroke(palette::kInk, 7.5);
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, ex, ey);
    c.stroke(palette::kSteel, 4);
    c.circle(sx, sy, 4);
    outlineFill(c, s.accent, 1.5);
    switch (s.arms) {
        case Arms::Stub:
        // drawDesign does not call this function for None or Hook, so in practice the plain ball
        // hand belongs to Stub.
        case Arms::None:
        case Arms::Hook:
            c.circle(ex, ey, 4.5);
            outlineFill(c, s.main, 1.8);
            break;
        case Arms::Claw:
            cairo_move_to(cr, ex - 5, ey + 8);
            cairo_line_to(cr, ex - 4, ey);
            cairo_line_to(cr, ex + 4, ey);
            cairo_line_to(cr, ex + 5, ey + 8);
            c.stroke(palette::kInk, 3.5);
            break;
        case Arms::Drill:
            c.polygon({{ex - 5, ey - 2}, {ex + 5, ey - 2}, {ex, ey + 18}});
            outlineFill(c, palette::kSteelLight, 1.8);
            for (int i = 0; i < 3; ++i) {
                // The grooves shorten with the taper of the bit: the first spans 8 units, the last
                // 2.4.
                cairo_move_to(cr, ex - 4 + i * 1.4, ey + 2 + i * 5);
                cairo_line_to(cr, ex + 4 - i * 1.4, ey + 4 + i * 5);
                c.stroke(palette::kInk, 1.2);
            }
            break;
        case Arms::Wrench:
            cairo_move_to(cr, ex, ey);
            cairo_line_to(cr, ex + side * 2, ey + 12);
            c.stroke(palette::kInk, 5);
            c.circle(ex + side * 2, ey + 15, 6);
            c.fill(palette::kSteelLight, 1, true);
            c.stroke(palette::kInk, 2);
            // The opening of the wrench is painted over its head in the paper colour. It is not a
            // hole, so the background does not show through.
            c.roundedRect(ex + side * 2 - 2.5, ey + 14, 5, 9, 1);
            c.fill(palette::kPaper);
            break;
        case Arms::Hammer:
            // Only the right hand holds the hammer; the left one gets the same ball hand as Stub.
            if (side > 0) {
                cairo_move_to(cr, ex, ey + 4);
                cairo_line_to(cr, ex, ey - 14);
                c.stroke(palette::kInk, 4);
                c.roundedRect(ex - 12, ey - 26, 24, 14, 3);
                outlineFill(c, palette::kSteelDark);
            } else {
                c.circle(ex, ey, 4.5);
                outlineFill(c, s.main, 1.8);
            }
            break;
        case Arms::Magnet:
            // cairo_arc first draws a line from the current point, if there is one, to the start
            // of the arc. Clearing the path keeps such a line out of the magnet.
            cairo_new_path(cr);
            // With y pointing down, angles from 0 to pi trace the lower half of the circle, so the
            // magnet is a U that opens upwards. The two light blocks below cover its ends.
            cairo_arc(cr, ex, ey + 4, 7, 0, kPi);
            c.stroke(palette::kInk, 7);
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey + 4, 7, 0, kPi);
            c.stroke(s.accent, 4);
            c.roundedRect(ex - 9, ey - 2, 5, 5, 1);
            c.roundedRect(ex + 4, ey - 2, 5, 5, 1);
            c.fill(palette::kSteelLight);
            break;
        case Arms::Press:
            c.roundedRect(ex - 9, ey - 10, 18, 10, 3);
            outlineFill(c, s.accent);
            break;
        case Arms::Welder:
            c.roundedRect(ex - 2.5, ey - 2, 5, 12, 2);
            outlineFill(c, palette::kSteelDark, 1.5);
            if (side > 0) {
                for (int i = 0; i < 6; ++i) {
                    // The six sparks fan out below the torch tip, from 0.1 pi to 0.9 pi, that is
                    // from 18 to 162 degrees. They appear at the right hand only.
                    const double a = kPi * (0.1 + i * 0.16);
                    cairo_move_to(cr, ex, ey + 12);
                    cairo_line_to(cr, ex + std::cos(a) * 9, ey + 12 + std::sin(a) * 9);
                    c.stroke(palette::kSpark, 1.8);
                }
            }
            break;
    }
}

void drawBody(Canvas& c, const Design& s, const Frame& f) {
    cairo_t* cr = c.cr();
    const double w = s.bodyWidth;
    const double h = s.bodyHeight;
    // A round body takes its corner radius from the shorter side, so a 46 x 34 body gets 15.3. At
    // 0.45 the radius stays under half of that side and a short straight edge remains.
    c.roundedRect(f.bodyLeft, f.bodyTop, w, h, s.roundBody ? std::min(w, h) * 0.45 : 5);
    outlineFill(c, s.main, 2.6);
    c.roundedRect(f.bodyLeft + 4, f.bodyTop + 3, w * 0.35, 3, 1.5);
    c.fill(palette::kPaper, 0.45);
    const double cx = (f.bodyLeft + f.bodyRight) / 2;
    const double cy = (f.bodyTop + f.bodyBottom) / 2;
    switch (s.chest) {
        case Chest::Plain:
            // A body lower than 20 units has no room for the panel. Among the designs this leaves
            // out the gantry, whose beam is 14 high.
            if (h >= 20) {
                c.roundedRect(cx - w * 0.2, cy - h * 0.15, w * 0.4, h * 0.35, 3);
                c.fill(s.accent, 1, true);
                c.stroke(palette::kInk, 1.6);
            }
            break;
        case Chest::Gear:
            c.colouredGear(cx, cy + 2, h * 0.32, 9, s.accent);
            break;
        case Chest::Dial:
            c.circle(cx, cy, h * 0.24);
            c.fill(palette::kPaper, 1, true);
            c.stroke(palette::kInk, 2);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + h * 0.14, cy - h * 0.14);
            c.stroke(palette::kRed, 2);
            break;
        case Chest::Belt:
            c.roundedRect(f.bodyLeft + 4, f.bodyTop + 3, w - 8, 8, 4);
            c.fill(palette::kInk, 1);
            for (int i = 0; i < 6; ++i) {
                // The rollers are centred on the belt, which covers 3 to 11 units below the top of
                // the body, and spread from end to end. For a body 84 wide they run from x = 17 to
                // x = 83.
                c.circle(f.bodyLeft + 9 + i * (w - 18) / 5, f.bodyTop + 7, 2.2);
                c.fill(palette::kSteelLight);
            }
            for (int i = 0; i < 3; ++i) {
                // Each crate is 10 high and starts 7 above the body, so it rests exactly on the
                // belt's upper edge. The step of 20 is fixed and does not follow the body's width.
                c.roundedRect(f.bodyLeft + 12 + i * 20, f.bodyTop - 7, 12, 10, 2);
                outlineFill(c, palette::kBlockOrange.shade(0.2), 1.5);
            }
            break;
        case Chest::Window:
            c.roundedRect(cx - w * 0.22, cy - h * 0.12, w * 0.44, h * 0.36, 6);
            c.fillVertical(palette::kSpark, palette::kBlockOrange, cy - h * 0.12, cy + h * 0.24, 1,
                           true);
            c.stroke(palette::kInk, 2.4);
            // Two bars split the window into three equal panes; their ends match the upper and
            // lower edges of the glass.
            for (int i = 1; i < 3; ++i) {
                cairo_move_to(cr, cx - w * 0.22 + i * w * 0.44 / 3, cy - h * 0.12);
                cairo_line_to(cr, cx - w * 0.22 + i * w * 0.44 / 3, cy + h * 0.24);
                c.stroke(palette::kInk, 2);
            }
            break;
    }
    // The screws come last so that no chest detail covers them.
    c.screw(f.bodyLeft + 5, f.bodyBottom - 5, 2, 0.5);
    c.screw(f.bodyRight - 5, f.bodyBottom - 5, 2, 1.5);
}

// Draws a pair of eyes placed spread to either side of cx. Both pupils are shifted to the right by
// a fifth of the radius, so the robot looks that way: with r = 5 the pupil is 2.5 in radius and
// sits 1 unit off centre.
void drawEyes(Canvas& c, double cx, double cy, double spread, double r) {
    for (int side : {-1, 1}) {
        c.circle(cx + side * spread, cy, r);
        c.fill(palette::kPaper, 1, true);
        c.stroke(palette::kInk, 1.4);
        c.circle(cx + side * spread + r * 0.2, cy, r * 0.5);
        c.fill(palette::kInk);
    }
}

void drawHead(Canvas& c, const Design& s, double left, double top) {
    cairo_t* cr = c.cr();
    const double w = s.headWidth;
    const double h = s.headHeight;
    const double cx = left + w / 2;
    const double cy = top + h / 2;
    switch (s.head) {
        case Head::Box:
        // Box and Flat share one drawing; they differ only by the sizes in the table. The eyes
        // grow with the head up to a radius of 5, which a height of 26 reaches and one of 18 does
        // not (3.96).
        case Head::Flat:
            c.roundedRect(left, top, w, h, 5);
            outlineFill(c, s.main.shade(0.1));
            drawEyes(c, cx, cy, w * 0.2, std::min(5.0, h * 0.22));
            break;
        case Head::Dome:
            cairo_new_path(cr);
            // The dome is the upper half of a circle standing on the lower edge of the head box.
            // Its height therefore comes from the width: a 38 x 28 head gives a dome 19 high, and
            // headHeight only sets where its base and the eyes lie.
            cairo_arc(cr, cx, top + h, w / 2, kPi, 2 * kPi);
            cairo_close_path(cr);
            outlineFill(c, s.main.shade(0.15));
            drawEyes(c, cx, top + h * 0.62, w * 0.18, std::min(5.0, h * 0.2));
            break;
        case Head::Visor:
            c.roundedRect(left, top, w, h, h * 0.4);
            outlineFill(c, s.main.shade(0.1));
            c.roundedRect(left + 4, cy - h * 0.2, w - 8, h * 0.4, h * 0.2);
            c.fill(palette::kInk, 1);
            c.roundedRect(left + w * 0.55, cy - h * 0.12, w * 0.2, h * 0.24, 2);
            c.fill(palette::kBlockTeal.shade(0.4));
            break;
        case Head::Lamp:
            c.roundedRect(cx - w * 0.3, top + h * 0.72, w * 0.6, h * 0.28, 3);
            outlineFill(c, palette::kSteelDark);
            // The pale glow reaches from the top of the head box to 0.84 of its height. The bulb
            // drawn over it ends at 0.76, just past the upper edge of the socket at 0.72, so the
            // two stay joined.
            c.circle(cx, top + h * 0.42, h * 0.42);
            c.fill(palette::kSpark, 0.35);
            c.circle(cx, top + h * 0.42, h * 0.34);
            c.fill(palette::kBlockYellow.shade(0.55), 1, true);
            c.stroke(palette::kInk, 2.2);
            c.circle(cx, top + h * 0.42, h * 0.12);
            c.fill(palette::kBlockOrange);
            drawEyes(c, cx, top + h * 0.85, w * 0.16, 2.5);
            break;
        case Head::Lens:
            c.roundedRect(left, top, w, h, 6);
            outlineFill(c, s.main);
            // The lens is sized by the shorter side so that it fits any head: 44 x 40 gives a
            // radius of 14.4. The small light spot to the upper left is placed by the same
            // measure.
            c.circle(cx, cy, std::min(w, h) * 0.36);
            c.fill(palette::kInk, 1, true);
            c.stroke(s.accent, 2.5);
            c.circle(cx, cy, std::min(w, h) * 0.18);
            c.fill(s.accent.shade(0.3));
            c.circle(cx - std::min(w, h) * 0.12, cy - std::min(w, h) * 0.12, std::min(w, h) * 0.07);
            c.fill(palette::kPaper);
            break;
        case Head::Mask:
            c.roundedRect(left, top, w, h, 8);
            outlineFill(c, palette::kSteelDark);
            c.roundedRect(left + 5, cy - h * 0.18, w - 10, h * 0.3, 3);
            c.fill(palette::kInk);
            c.roundedRect(left + 7, cy - h * 0.12, w * 0.25, h * 0.08, 1);
            c.fill(palette::kBlockTeal.shade(0.5));
            break;
    }
}

// Draws whatever stands on the head or the body. It runs before drawBody and drawHead, so the
// lower ends of these parts may overlap the robot and are covered later. Antenna, Coil and Bolt
// assume a head centred on x = 50; a design whose head is moved sideways needs a top that does not
// depend on it.
void drawTop(Canvas& c, const Design& s, const Frame& f, double headTop) {
    cairo_t* cr = c.cr();
    const double cx = 50;
    switch (s.top) {
        case Top::None:
            break;
        case Top::Antenna:
            cairo_move_to(cr, cx, headTop);
            cairo_line_to(cr, cx, headTop - 10);
            c.stroke(palette::kInk, 2.4);
            c.circle(cx, headTop - 12, 3.5);
            outlineFill(c, palette::kRed, 1.5);
            break;
        case Top::WindKey:
            // The key sticks out of the robot's right side at a fixed depth below the top of the
            // body, independent of the head.
            cairo_move_to(cr, f.bodyRight - 2, f.bodyTop + 12);
            cairo_line_to(cr, f.bodyRight + 8, f.bodyTop + 12);
            c.stroke(palette::kInk, 3);
            for (int side : {-1, 1}) {
                c.circle(f.bodyRight + 12, f.bodyTop + 12 + side * 6, 5);
                outlineFill(c, s.accent, 1.8);
            }
            break;
        case Top::Coil:
            cairo_move_to(cr, cx, headTop);
            for (int i = 0; i < 6; ++i) {
                // Odd steps go right and even ones left, each 3.5 higher than the last. The sixth
                // point lies 20.5 above the head, just under the ball.
                cairo_line_to(cr, cx + (i % 2 ? 6 : -6), headTop - 3 - i * 3.5);
            }
            c.stroke(palette::kGold.shade(-0.2), 2.6);
            c.circle(cx, headTop - 26, 4);
            outlineFill(c, palette::kBlockBlue, 1.5);
            break;
        case Top::Bolt:
            c.roundedRect(cx - 3, headTop - 8, 6, 8, 1);
            outlineFill(c, palette::kSteelLight, 1.5);
            c.regularPolygon(cx, headTop - 11, 8, 6, kPi / 6);
            outlineFill(c, palette::kSteelLight, 1.8);
            break;
        case Top::Chimney:
        case Top::TallChimney: {
            const double h = s.top == Top::TallChimney ? 30 : 16;
            const double x = f.bodyRight - 14;
            // The extra 4 units of height put the foot of the chimney inside the body, where
            // drawBody covers it.
            c.roundedRect(x, f.bodyTop - h, 9, h + 4, 1.5);
            outlineFill(c, palette::kSteelDark, 2);
            c.circle(x + 6, f.bodyTop - h - 6, 6);
            c.circle(x + 14, f.bodyTop - h - 12, 5);
            // Both puffs go into one fill. Their centres are 10 apart with radii of 6 and 5, so
            // they overlap slightly, and a fill for each would make the overlap denser.
            c.fill(palette::kSteelLight, 0.85);
            break;
        }
        case Top::CraneNeck: {
            const double baseX = f.bodyLeft + 10;
            cairo_move_to(cr, baseX, f.bodyTop);
            // The tip of the neck is fixed at (78, 14) in the design box, whatever the size of the
            // body. The cable and the hook repeat its x, and the hook's centre lies 4 below the
            // cable's end at y = 40, so these numbers have to change together.
            cairo_line_to(cr, 78, 14);
            c.stroke(palette::kInk, 7);
            cairo_move_to(cr, baseX, f.bodyTop);
            cairo_line_to(cr, 78, 14);
            c.stroke(s.main, 3.5);
            cairo_move_to(cr, 78, 14);
            cairo_line_to(cr, 78, 40);
            c.stroke(palette::kInk, 1.4);
            cairo_new_path(cr);
            cairo_arc(cr, 78, 44, 4, -kPi * 0.2, kPi * 1.1);
            c.stroke(palette::kInk, 2.5);
            break;
        }
        case Top::Factory: {
            const double base = f.bodyTop;
            // The saw-tooth roof: each of the three teeth rises straight up by 12 and then slopes
            // down over 20 units. With bodyLeft at 5 the outline runs from x = 11 to x = 71. The
            // offsets are fixed lengths meant for a body about 90 wide, as in the default design.
            std::vector<Point2> roof{{f.bodyLeft + 6, base}, {f.bodyLeft + 6, base - 24}};
            for (int i = 0; i < 3; ++i) {
                roof.push_back({f.bodyLeft + 6 + i * 20, base - 36});
                roof.push_back({f.bodyLeft + 26 + i * 20, base - 24});
            }
            roof.push_back({f.bodyLeft + 66, base});
            c.polygon(roof);
            outlineFill(c, s.accent);
            for (int i = 0; i < 3; ++i) {
                c.roundedRect(f.bodyLeft + 12 + i * 18, base - 18, 9, 8, 1.5);
                c.fill(palette::kSpark, 1, true);
                c.stroke(palette::kInk, 1.4);
            }
            // The stack stands to the right of the roof's last edge and reaches 2 units into the
            // body, which is painted over its foot.
            c.roundedRect(f.bodyLeft + 70, base - 46, 10, 48, 1.5);
            outlineFill(c, palette::kSteelDark);
            c.circle(f.bodyLeft + 77, base - 52, 6);
            c.circle(f.bodyLeft + 86, base - 58, 5);
            c.fill(palette::kSteelLight, 0.85);
            break;
        }
    }
}

void drawHook(Canvas& c, const Frame& f) {
    cairo_t* cr = c.cr();
    // The cable hangs 16 units right of the middle, which keeps it clear of the gantry's cab: the
    // cab covers x = 26 to 56 and the cable is at 66. The hook and its load hang at fixed
    // distances below the beam.
    const double x = (f.bodyLeft + f.bodyRight) / 2 + 16;
    cairo_move_to(cr, x, f.bodyBottom);
    cairo_line_to(cr, x, f.bodyBottom + 26);
    c.stroke(palette::kInk, 1.4);
    cairo_new_path(cr);
    cairo_arc(cr, x, f.bodyBottom + 30, 4, -kPi * 0.2, kPi * 1.1);
    c.stroke(palette::kInk, 2.5);
    c.roundedRect(x - 12, f.bodyBottom + 36, 24, 8, 2);
    c.fill(palette::kBlockTeal, 1, true);
    c.stroke(palette::kInk, 1.6);
}

// Lays out the robot from the ground up and paints it from back to front. A design with legs 14,
// body 34 and head 28 high puts the body between y = 104 and y = 70 and the top of the head at 45.
// The 3 units added there sink the head into the body, so no neck gap shows.
void drawDesign(Canvas& c, const Design& s) {
    Frame f{};
    f.bodyLeft = 50 - s.bodyWidth / 2;
    f.bodyRight = 50 + s.bodyWidth / 2;
    f.bodyBottom = kGround - s.legHeight;
    f.bodyTop = f.bodyBottom - s.bodyHeight;
    double headLeft = 50 - s.headWidth / 2;
    double headTop = f.bodyTop - s.headHeight + 3;
    if (s.legs == Legs::Gantry) {
        headLeft = 26;  // the cab hangs under the beam's left end
        headTop = f.bodyBottom - 2;
    }
    // The factory roof takes up the left part of the body, so the head moves to the right end and
    // overhangs it by 6.
    if (s.top == Top::Factory) {
        headLeft = f.bodyRight - s.headWidth + 6;
        headTop = f.bodyTop - s.headHeight + 4;
    }
    // Only the sideways position changes here: the head becomes a cab at the left end of the body,
    // beside the foot of the neck.
    if (s.top == Top::CraneNeck) {
        headLeft = f.bodyLeft - 4;
    }
    drawLegs(c, s, f);
    // The left arm goes behind the body and the right arm, drawn last, in front of it. Changing
    // this order would bring the left shoulder joint into view.
    if (s.arms != Arms::None && s.arms != Arms::Hook) {
        drawArm(c, s, f, -1);
    }
    drawTop(c, s, f, headTop);
    drawBody(c, s, f);
    if (s.arms == Arms::Hook) {
        drawHook(c, f);
    }
    drawHead(c, s, headLeft, headTop);
    if (s.arms != Arms::None && s.arms != Arms::Hook) {
        drawArm(c, s, f, 1);
    }
}

// Picture sizes grow with the type: small, medium, large, huge.
void pictureSize(RobotId r, bool big, int& w, int& h) {
    static const int sizes[4][2] = {{100, 120}, {130, 150}, {160, 180}, {190, 200}};
    // Types outside 1 to 4 take the nearest row instead of reading past the table. A big picture
    // of type 2 is 260 x 300; the casts below drop any fraction.
    const int t = std::clamp(r.type, 1, 4) - 1;
    const double scale = big ? (t == 3 ? 2.3 : 2.0) : 1.0;
    w = static_cast<int>(sizes[t][0] * scale);
    h = static_cast<int>(sizes[t][1] * scale);
}

// The pattern must hold exactly two %d, type first and id second. The result is cut off at 63
// characters, which the patterns used here do not reach.
std::string nameOf(const char* pattern, RobotId r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, r.type, r.id);
    return buffer;
}

}  // namespace

const std::vector<RobotId>& allRobots() {
    static const std::vector<RobotId> robots = [] {
        std::vector<RobotId> list;
        // The number of variants for each type, 20 robots in all. These counts have to agree with
        // the cases in designOf: a variant added only there is missing from this list, and one
        // added only here is drawn as the walking factory.
        const int variants[4] = {7, 6, 6, 1};
        for (int t = 1; t <= 4; ++t) {
            for (int i = 1; i <= variants[t - 1]; ++i) {
                list.push_back({t, i});
            }
        }
        return list;
    }();
    return robots;
}

// Fits the design box into the given rectangle without distortion, centred sideways and resting on
// the lower edge. In a 130 x 150 rectangle the scale is min(1.3, 1.25) = 1.25, so the robot's box
// is 125 wide and starts 2.5 from the left.
void drawRobot(Canvas& c, RobotId robot, double x, double y, double w, double h) {
    const double scale = std::min(w / kUnitWidth, h / kUnitHeight);
    cairo_save(c.cr());
    cairo_translate(c.cr(), x + (w - kUnitWidth * scale) / 2, y + h - kUnitHeight * scale);
    cairo_scale(c.cr(), scale, scale);
    // Soft ground shadow, then the robot.
    cairo_save(c.cr());
    cairo_translate(c.cr(), 50, kGround - 1);
    // Flattens a circle of radius 42 into an ellipse about 7.6 units high on either side of its
    // centre. The inner save and restore keep this squeeze away from the robot itself.
    cairo_scale(c.cr(), 1, 0.18);
    c.circle(0, 0, 42);
    c.fill(palette::kInk, 0.16);
    cairo_restore(c.cr());
    drawDesign(c, designOf(robot));
    cairo_restore(c.cr());
}

Picture robot(RobotId r, bool big) {
    int w = 0;
    int h = 0;
    pictureSize(r, big, w, h);
    // The drawing function holds copies of the robot and the size, so it does not depend on this
    // call's local variables.
    return {nameOf(big ? "robot_%d_%d_big.png" : "robot_%d_%d.png", r), w, h,
            [r, w, h](Canvas& c) { drawRobot(c, r, 0, 0, w, h); }};
}

Picture nameTag(RobotId r, const std::string& name) {
    // An empty name, which is what RobotNames returns for a robot it lacks, shows as question
    // marks instead of a blank tag.
    const std::string shown = name.empty() ? "？？？" : name;
    return {nameOf("tag_robot_%d_%d.png", r), 220, 50, [shown, r](Canvas& c) {
                const Rgb colours[4] = {palette::kBlockTeal, palette::kBlockBlue,
                                        palette::kBlockOrange, palette::kGold};
                // The clamp keeps the index inside the four colours, so an unknown type gets the
                // tint of the nearest one.
                const Rgb tint = colours[std::clamp(r.type, 1, 4) - 1];
                c.softShadow(3, 3, 214, 42, 21, 4, 2, 0.14);
                c.roundedRect(3, 3, 214, 42, 21);
                c.fill(palette::kPaper, 1, true);
                c.stroke(tint, 3);
                c.circle(26, 24, 11);
                c.fill(tint);
                c.circle(26, 24, 4);
                c.fill(palette::kPaper);
                TextStyle style{Face::Rounded, 24, palette::kInk, Align::Center};
                c.textCentered(shown, 124, 24, 170, style, 168);
            }};
}

Picture unknownRobot() {
    return {"robot_unknown.png", 110, 130, [](Canvas& c) {
                cairo_save(c.cr());
                // The robot is drawn into a temporary group, of which only the opacity is used:
                // painting steel through it as a mask gives a silhouette in one colour. The faint
                // ground shadow is part of the group and so comes out as faint steel.
                cairo_push_group(c.cr());
                drawRobot(c, {1, 1}, 0, 4, 110, 126);
                cairo_pattern_t* shape = cairo_pop_group(c.cr());
                cairo_set_source_rgba(c.cr(), palette::kSteel.r, palette::kSteel.g,
                                      palette::kSteel.b, 1);
                cairo_mask(c.cr(), shape);
                // cairo_pop_group hands over ownership of the pattern, so it has to be released
                // here.
                cairo_pattern_destroy(shape);
                cairo_restore(c.cr());
                TextStyle style{Face::Display, 56, palette::kPaper,
                                Align::Center, 3,  palette::kSteelDark};
                // Drawn after the group is finished; inside it, the question mark would merge into
                // the silhouette.
                c.textCentered("?", 55, 62, 80, style);
            }};
}

}  // namespace robot_pictures
