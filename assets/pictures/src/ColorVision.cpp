/*
 * Takes sRGB colours to linear light, and from there either through a 3 x 3 matrix and back to
 * sRGB, or on to Lab, where difference is a straight-line distance and lightness is the first
 * coordinate.
 */
#include "ColorVision.h"

#include <algorithm>
#include <cmath>

namespace {

double toLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Clamps first, because the matrix can leave 0..1: pure blue gets a linear red of about -0.228,
// which becomes 0.
double toGamma(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

double labCurve(double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}

struct Lab {
    double l;
    double a;
    double b;
};

// Dividing x and z by the white point brings white to about 1 on all three, so it gets l 100 and a
// and b near 0.
Lab toLab(Rgb c) {
    const double r = toLinear(c.r);
    const double g = toLinear(c.g);
    const double b = toLinear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labCurve(x);
    const double fy = labCurve(y);
    const double fz = labCurve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

}  // namespace

Rgb ColorVision::deuteranopia(Rgb c) {
    const double r = toLinear(c.r);
    const double g = toLinear(c.g);
    const double b = toLinear(c.b);
    return Rgb{toGamma(0.367322 * r + 0.860646 * g - 0.227968 * b),
               toGamma(0.280085 * r + 0.672501 * g + 0.047413 * b),
               toGamma(-0.011820 * r + 0.042940 * g + 0.968881 * b)};
}

double ColorVision::difference(Rgb a, Rgb b) {
    const Lab p = toLab(a);
    const Lab q = toLab(b);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) +
                     (p.b - q.b) * (p.b - q.b));
}

double ColorVision::lightness(Rgb color) {
    return toLab(color).l;
}
