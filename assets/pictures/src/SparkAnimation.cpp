/*
 * Draws single frames of a looping spark burst. The sparks are computed once, on first use, and
 * kept as a shared read-only list. A frame takes nothing over from the one before: it works out
 * each spark's age as frame number minus birth, and its place from that age, so frames can be
 * drawn in any order. liveSparks applies the same age test as frame, and the two have to stay
 * alike for its count to hold.
 */
#include "SparkAnimation.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace spark_animation {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Spark {
    double birth;  // frame number it leaves the centre (may be negative: from the loop before)
    double angle;
    double speed;  // pixels per frame
    double life;   // frames
    double width;
};

// Bursts every 6 frames; each spark lives 12 to 24 frames. Sparks born in the last frames of the
// loop are repeated one loop earlier, so frame 1 already shows them in flight.
const std::vector<Spark>& sparks() {
    static const std::vector<Spark> all = [] {
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<Spark> list;
        // With 134 frames this gives 23 bursts, starting at frames 0 to 132, of 7 to 12 sparks
        // each.
        for (int burst = 0; burst * 6 < kFrames; ++burst) {
            const int count = 7 + static_cast<int>(unit(random) * 6);
            for (int i = 0; i < count; ++i) {
                Spark s{};
                // The random draws must keep their order: all come from one seeded sequence, so an
                // extra one changes every spark after it.
                s.birth = burst * 6 + unit(random) * 3;
                s.angle = unit(random) * 2 * kPi;
                s.speed = 2.2 + unit(random) * 2.4;
                s.life = 12 + unit(random) * 12;
                s.width = 2.2 + unit(random) * 1.8;
                list.push_back(s);
                Spark wrapped = s;
                // A spark born at 130.5 with a life of 20 ends at 150.5, past the last frame; its
                // copy, born at -3.5, finishes the flight in frames 1 to 16. Copies that end
                // before frame 1 just fail the age test.
                wrapped.birth -= kFrames;
                list.push_back(wrapped);
            }
        }
        return list;
    }();
    return all;
}

struct Position {
    double x;
    double y;
};

// y grows downwards, so the squared term acts as gravity: at angle 0, speed 3 and age 10 the spark
// is at (90, 66).
Position positionAt(const Spark& s, double age) {
    const double c = kSize / 2.0;
    return {c + std::cos(s.angle) * s.speed * age,
            c + std::sin(s.angle) * s.speed * age + 0.06 * age * age};
}

}  // namespace

int liveSparks(int number) {
    int live = 0;
    for (const Spark& s : sparks()) {
        const double age = number - s.birth;
        if (age >= 0 && age <= s.life) {
            ++live;
        }
    }
    return live;
}

Picture frame(int number) {
    return {"frame_" + std::to_string(number) + ".png", kSize, kSize, [number](Canvas& c) {
                cairo_t* cr = c.cr();
                const double centre = kSize / 2.0;
                const double flicker = 0.6 + 0.4 * std::fabs(std::sin(number * 1.7));
                cairo_pattern_t* glow = cairo_pattern_create_radial(centre, centre, 0, centre,
                                                                    centre, 34 * flicker + 10);
                cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.95, 1);
                cairo_pattern_add_color_stop_rgba(glow, 0.3, 1, 0.9, 0.45, 0.85);
                cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.55, 0.2, 0);
                cairo_set_source(cr, glow);
                cairo_paint(cr);
                cairo_pattern_destroy(glow);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                for (const Spark& s : sparks()) {
                    const double age = number - s.birth;
                    if (age < 0 || age > s.life) {
                        continue;
                    }
                    const double t = age / s.life;  // 0 hot and bright .. 1 cooled and gone
                    const Position head = positionAt(s, age);
                    // Without the limit at 0, a spark younger than 2.5 frames would get a tail on
                    // the far side of the centre.
                    const Position tail = positionAt(s, std::max(0.0, age - 2.5));
                    const double alpha = 1.0 - t * t;
                    cairo_set_source_rgba(cr, 1.0, 0.75 - 0.35 * t, 0.2, alpha * 0.55);
                    cairo_set_line_width(cr, s.width * 2.8);
                    cairo_move_to(cr, tail.x, tail.y);
                    cairo_line_to(cr, head.x, head.y);
                    cairo_stroke(cr);
                    cairo_set_source_rgba(cr, 1.0, 1.0 - 0.25 * t, 0.85 - 0.6 * t, alpha);
                    cairo_set_line_width(cr, s.width);
                    cairo_move_to(cr, tail.x, tail.y);
                    cairo_line_to(cr, head.x, head.y);
                    cairo_stroke(cr);
                    cairo_arc(cr, head.x, head.y, s.width * 0.9, 0, 2 * kPi);
                    cairo_set_source_rgba(cr, 1, 1, 0.9, alpha);
                    cairo_fill(cr);
                }
            }};
}

}  // namespace spark_animation
