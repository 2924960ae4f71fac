#pragma once

#include <cstdint>
#include <vector>

#include "synth/Buffer.h"

namespace synth {

// The voices that every effect and both tunes are played on. Each call renders one note or
// hit into a new mono buffer that starts and ends at silence, with a peak of about 1; the
// caller scales, pans and places it. Lengths are in seconds, frequencies in hertz. Random
// parts (noise) take a seed, so a sound renders the same on every build.
class Instruments {
  public:
    // Drums.
    static Buffer kick(double length = 0.38);
    static Buffer snare(std::uint32_t seed, double length = 0.22);
    static Buffer hat(std::uint32_t seed, double length = 0.05);
    static Buffer crash(std::uint32_t seed, double length = 1.4);

    // Workshop noises: an anvil-like clank, a gear tooth's tick, a short spark crackle.
    static Buffer clank(double frequency, double length = 0.35);
    static Buffer tick(std::uint32_t seed, double frequency, double length = 0.02);
    static Buffer sparks(std::uint32_t seed, double length);

    // Pitched voices for a note held `length` seconds (rings a little past that).
    static Buffer marimba(double frequency, double length);
    static Buffer bell(double frequency, double length);
    static Buffer pluck(double frequency, double length);
    static Buffer lead(double frequency, double length, double vibrato = 0.15);
    static Buffer bass(double frequency, double length);
    static Buffer brass(const std::vector<double>& frequencies, double length);

    // A tone gliding from one frequency to another (exponentially) over its length.
    static Buffer glide(double from, double to, double length, double brightness = 0.3);
    // Band-passed noise whose centre sweeps from one frequency to another.
    static Buffer whoosh(std::uint32_t seed, double from, double to, double length);
};

}  // namespace synth
