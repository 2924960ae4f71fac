/*
 * Turns a cutoff and a Q into biquad coefficients and runs samples through them one at a time,
 * with two stored values as the only memory of earlier input.
 */
#include "synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth/Buffer.h"

namespace synth {

Filter::Filter(Kind kind, double cutoff, double q) : kind_(kind) {
    set(cutoff, q);
}

void Filter::set(double cutoff, double q) {
    // At half the sample rate sin(w), and so alpha, would be zero and the feedback undamped; the
    // cap stays short of that.
    const double nyquistSafe = 0.45 * Buffer::kSampleRate;
    const double w =
        2.0 * std::numbers::pi * std::clamp(cutoff, 10.0, nyquistSafe) / Buffer::kSampleRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double cosw = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (kind_) {
        case Kind::LowPass:
            b0_ = (1.0 - cosw) / 2.0;
            b1_ = 1.0 - cosw;
            b2_ = b0_;
            break;
        case Kind::HighPass:
            b0_ = (1.0 + cosw) / 2.0;
            b1_ = -(1.0 + cosw);
            b2_ = b0_;
            break;
        case Kind::BandPass:
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
            break;
    }
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Filter::process(float input) {
    const double x = input;
    const double y = b0_ * x + z1_;
    // z1_ takes in the old z2_, so it must be updated first.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

}  // namespace synth
