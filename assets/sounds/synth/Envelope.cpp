/*
 * Computes a note's level at one moment from the two times alone, with no stored state, so moments
 * may be asked for in any order.
 */
#include "synth/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kMinimumAttack = 0.002;

// Falls from 1 to 0 over [0, 1] along an exponential curve pinned to zero at the end.
double fall(double x) {
    constexpr double kSteepness = 5.0;
    const double floor = std::exp(-kSteepness);
    // Halfway along, at x = 0.5, the curve is already down to about 0.076.
    return (std::exp(-kSteepness * std::clamp(x, 0.0, 1.0)) - floor) / (1.0 - floor);
}

}  // namespace

float Envelope::level(double t, double held) const {
    if (t < 0.0 || t >= end(held)) {
        return 0.0f;
    }
    const double rise = std::max(attack, kMinimumAttack);
    auto untilRelease = [&](double time) {
        if (time < rise) {
            return 0.5 - 0.5 * std::cos(std::numbers::pi * time / rise);
        }
        if (decay <= 0.0) {
            return sustain;
        }
        return sustain + (1.0 - sustain) * fall((time - rise) / decay);
    };
    if (t < held) {
        return static_cast<float>(untilRelease(t));
    }
    // A note let go early falls from the level it had reached: released 1 ms into a 2 ms rise, it
    // starts down from 0.5.
    const double atRelease = untilRelease(held);
    return static_cast<float>(atRelease * fall((t - held) / std::max(release, 1e-6)));
}

}  // namespace synth
