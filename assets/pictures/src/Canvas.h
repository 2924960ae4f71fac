#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "Palette.h"

// A drawing surface for one picture: the Cairo context of that picture plus the shapes the
// pictures are built from (rounded panels, gears, bolts, stars) and text in the game's two faces.
// Coordinates are picture pixels, origin top-left, y down. The canvas borrows the context; the
// caller owns the surface behind it.

enum class Face {
    Rounded,  // the rounded Japanese face of the labels
    Display,  // the condensed face for digits and Latin capitals
};

enum class Align { Left, Center };

struct TextStyle {
    Face face = Face::Rounded;
    double size = 24;  // pixels
    Rgb color = palette::kTextGrey;
    Align align = Align::Center;
    double outline = 0;  // outline width in pixels, drawn under the fill
    Rgb outlineColor = palette::kInk;
};

struct Point2 {
    double x = 0;
    double y = 0;
};

class Canvas {
  public:
    explicit Canvas(cairo_t* cr) : cr_(cr) {}

    cairo_t* cr() const { return cr_; }

    // Paths: each starts a new path.
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(double cx, double cy, double r);
    void polygon(const std::vector<Point2>& points);
    // A gear: `teeth` trapezoid teeth between `rootRadius` and `tipRadius`.
    void gear(double cx, double cy, double rootRadius, double tipRadius, int teeth,
              double phase = 0);
    void star(double cx, double cy, double outer, double inner, int points, double phase = 0);
    void regularPolygon(double cx, double cy, double r, int sides, double phase = 0);

    // Painting the current path (kept for a following stroke when `keep`).
    void fill(Rgb color, double alpha = 1, bool keep = false);
    void stroke(Rgb color, double width, double alpha = 1, bool keep = false);
    // Vertical gradient from `top` to `bottom` over y0..y1.
    void fillVertical(Rgb top, Rgb bottom, double y0, double y1, double alpha = 1,
                      bool keep = false);

    // A soft drop shadow under a rounded panel: stacked translucent rounded rectangles.
    void softShadow(double x, double y, double w, double h, double radius, double blur, double dy,
                    double alpha = 0.18);
    // A white-faced panel with a soft shadow and a thin edge, the base of most popups.
    void panel(double x, double y, double w, double h, double radius, Rgb face = palette::kPaper,
               Rgb edge = palette::kSteelLight);
    // A pill-shaped button face with a darker lip under it.
    void buttonFace(double x, double y, double w, double h, Rgb color);
    // A round screw head with a slot, as on the metal panels.
    void screw(double cx, double cy, double r, double angle);
    // A lightning bolt filling the box (x, y, w, h); it leans right so a mirror image differs.
    void lightning(double x, double y, double w, double h, Rgb color, Rgb edge);
    // A check mark in the box.
    void checkMark(double x, double y, double w, double h, Rgb color, double lineWidth);
    // A coloured gear with hub, as drawn on blocks and badges.
    void colouredGear(double cx, double cy, double r, int teeth, Rgb color, double phase = 0);

    // Text laid out in a box of width `boxWidth` whose top-left is (x, y); lines break at "\n"
    // and where the box is too narrow. The text shrinks until its widest line fits `maxWidth`
    // when that is given. Returns the laid-out height.
    double text(const std::string& text, double x, double y, double boxWidth,
                const TextStyle& style, double maxWidth = 0);
    // The same, centred vertically on `cy`.
    double textCentered(const std::string& text, double cx, double cy, double boxWidth,
                        const TextStyle& style, double maxWidth = 0);

  private:
    cairo_t* cr_;
};
