/*
 * Computes a wave one sample at a time from a phase counted in turns. Each sample is read at the
 * current phase, and only then does the phase advance by frequency over sample rate and wrap below
 * 1.
 */
#include "synth/Oscillator.h"

#include <cmath>
#include <numbers>

#include "synth/Buffer.h"

namespace synth {

namespace {

// Correction added around a unit step of a wave at phase t, for a phase step of dt.
double stepSmoothing(double t, double dt) {
    // Just after the step the correction runs from -1 up to 0; just before it, from 0 up to 1.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double frequency) {
    const double dt = frequency / Buffer::kSampleRate;
    const double t = phase_;
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Waveform::Triangle:
            value = 1.0 - 4.0 * std::abs(t - 0.5);
            break;
        case Waveform::Saw:
            value = 2.0 * t - 1.0 - stepSmoothing(t, dt);
            break;
        case Waveform::Square:
            // A square steps up at phase 0 and down at 0.5, so the second correction is shifted
            // half a turn and subtracted.
            value = (t < 0.5 ? 1.0 : -1.0) + stepSmoothing(t, dt) -
                    stepSmoothing(std::fmod(t + 0.5, 1.0), dt);
            break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

}  // namespace synth
