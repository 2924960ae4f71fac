#include "synth/Instruments.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "synth/Envelope.h"
#include "synth/Filter.h"
#include "synth/Noise.h"
#include "synth/Oscillator.h"

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Renders `seconds` of sound from a function of the time since the note began.
Buffer render(double seconds, const std::function<float(double)>& voice) {
    Buffer out(1, Buffer::framesFor(seconds));
    for (std::size_t f = 0; f < out.frames(); ++f) {
        out.at(f, 0) = voice(static_cast<double>(f) / Buffer::kSampleRate);
    }
    return out;
}

// A hit: 1 ms rise, then an exponential fall reaching silence at `length`.
float hit(double t, double length) {
    return Envelope{0.001, length, 0.0, 0.0}.level(t, length);
}

// Damped sine partials: (ratio to the fundamental, amplitude, decay time in seconds).
struct Partial {
    double ratio;
    double amplitude;
    double decay;
};

// Partials above this are left out: they would be barely audible, and near the Nyquist
// frequency they would fold back as inharmonic whistles.
constexpr double kHighestPartial = 18000.0;

Buffer partials(double frequency, double length, const std::vector<Partial>& parts) {
    return render(length, [&](double t) {
        double sum = 0.0;
        for (const Partial& p : parts) {
            if (frequency * p.ratio > kHighestPartial) {
                continue;
            }
            sum +=
                p.amplitude * std::exp(-t / p.decay) * std::sin(kTwoPi * frequency * p.ratio * t);
        }
        return static_cast<float>(sum) * hit(t, length);
    });
}

}  // namespace

Buffer Instruments::kick(double length) {
    return render(length, [length](double t) {
        // The pitch falls fast from a knock to a low thump; its phase is the integral of
        // 48 + 110·e^(−t/0.035) Hz.
        const double phase = kTwoPi * (48.0 * t + 110.0 * 0.035 * (1.0 - std::exp(-t / 0.035)));
        const double body = std::sin(phase) * std::exp(-t / 0.16);
        return static_cast<float>(body) * hit(t, length);
    });
}

Buffer Instruments::snare(std::uint32_t seed, double length) {
    Noise noise(seed);
    Filter band(Filter::Kind::BandPass, 2600.0, 0.7);
    Filter low(Filter::Kind::HighPass, 900.0);
    return render(length, [&](double t) {
        const double tone = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.04) * 0.6;
        const double rattle = band.process(low.process(noise.next())) * std::exp(-t / 0.07) * 2.2;
        return static_cast<float>(tone + rattle) * hit(t, length);
    });
}

Buffer Instruments::hat(std::uint32_t seed, double length) {
    Noise noise(seed);
    Filter high(Filter::Kind::HighPass, 7500.0, 0.9);
    return render(length,
                  [&](double t) { return high.process(noise.next()) * 1.6f * hit(t, length); });
}

Buffer Instruments::crash(std::uint32_t seed, double length) {
    Noise noise(seed);
    Filter high(Filter::Kind::HighPass, 4000.0, 0.6);
    Filter low(Filter::Kind::LowPass, 12000.0, 0.6);
    return render(length, [&](double t) {
        const double swell = std::exp(-t / (length * 0.3));
        return low.process(high.process(noise.next())) * static_cast<float>(swell) *
               Envelope{0.004, length, 0.0, 0.0}.level(t, length);
    });
}

Buffer Instruments::clank(double frequency, double length) {
    // Inharmonic partials of a struck steel bar.
    return partials(frequency, length,
                    {{1.0, 1.0, 0.12}, {2.76, 0.6, 0.07}, {5.40, 0.4, 0.04}, {8.93, 0.25, 0.025}});
}

Buffer Instruments::tick(std::uint32_t seed, double frequency, double length) {
    Noise noise(seed);
    Filter ring(Filter::Kind::BandPass, frequency, 6.0);
    return render(length, [&](double t) {
        const float burst = t < 0.002 ? noise.next() : 0.0f;
        return ring.process(burst) * 9.0f * hit(t, length);
    });
}

Buffer Instruments::sparks(std::uint32_t seed, double length) {
    Noise noise(seed);
    Noise spacing(seed * 7919u + 1u);
    Filter high(Filter::Kind::HighPass, 3000.0, 0.7);
    double crackle = 0.0;
    return render(length, [&](double t) {
        // Sparse random pops, each decaying over about a millisecond.
        if (spacing.next() > 0.997f) {
            crackle = 0.6 + 0.4 * std::abs(spacing.next());
        }
        crackle *= 0.975;
        // Steady from start to end (it is cut into loops), with 5 ms edges.
        return high.process(noise.next() * static_cast<float>(crackle)) *
               Envelope{0.005, 0.0, 1.0, 0.005}.level(t, length - 0.005);
    });
}

Buffer Instruments::marimba(double frequency, double length) {
    const double ring = std::min(0.9, std::max(0.25, length * 1.5));
    return partials(frequency, ring,
                    {{1.0, 1.0, ring * 0.35}, {3.99, 0.35, 0.03}, {10.1, 0.08, 0.008}});
}

Buffer Instruments::bell(double frequency, double length) {
    // A struck chime: the fundamental rings longest, the upper partials (the octave, a
    // twelfth and two inharmonic ones) give the strike its shimmer and die away first.
    const double ring = std::max(length, 0.4) + 0.4;
    return partials(frequency, ring,
                    {{1.0, 1.0, ring * 0.3},
                     {2.0, 0.45, ring * 0.18},
                     {3.0, 0.2, 0.1},
                     {4.2, 0.18, 0.05},
                     {5.4, 0.1, 0.03}});
}

Buffer Instruments::pluck(double frequency, double length) {
    Oscillator saw(Waveform::Saw);
    Filter low(Filter::Kind::LowPass, frequency * 8.0, 0.9);
    const double ring = length + 0.12;
    const Envelope shape{0.002, 0.25, 0.35, 0.1};
    return render(ring, [&](double t) {
        low.set(frequency * (1.5 + 7.0 * std::exp(-t / 0.05)), 0.9);
        return low.process(saw.next(frequency)) * shape.level(t, length);
    });
}

Buffer Instruments::lead(double frequency, double length, double vibrato) {
    Oscillator square(Waveform::Square);
    Oscillator saw(Waveform::Saw, 0.25);
    Filter low(Filter::Kind::LowPass, frequency * 4.0, 0.8);
    const Envelope shape{0.008, 0.12, 0.7, 0.07};
    return render(shape.end(length), [&](double t) {
        // Vibrato fades in after the attack, as a player would add it to a held note.
        const double depth = vibrato * std::min(1.0, std::max(0.0, (t - 0.12) / 0.2));
        const double f = frequency * std::pow(2.0, depth * std::sin(kTwoPi * 5.5 * t) / 12.0);
        const float raw = 0.6f * square.next(f) + 0.4f * saw.next(f * 1.003);
        return low.process(raw) * shape.level(t, length);
    });
}

Buffer Instruments::bass(double frequency, double length) {
    Oscillator saw(Waveform::Saw);
    Oscillator sub(Waveform::Sine);
    Filter low(Filter::Kind::LowPass, frequency * 5.0, 1.1);
    const Envelope shape{0.004, 0.18, 0.6, 0.04};
    return render(shape.end(length), [&](double t) {
        low.set(frequency * (2.5 + 4.0 * std::exp(-t / 0.06)), 1.1);
        return (0.55f * low.process(saw.next(frequency)) + 0.6f * sub.next(frequency)) *
               shape.level(t, length);
    });
}

Buffer Instruments::brass(const std::vector<double>& frequencies, double length) {
    std::vector<Oscillator> voices;
    for (std::size_t i = 0; i < frequencies.size() * 2; ++i) {
        voices.emplace_back(Waveform::Saw, 0.37 * static_cast<double>(i));
    }
    Filter low(Filter::Kind::LowPass, 800.0, 0.8);
    const Envelope shape{0.03, 0.2, 0.75, 0.25};
    const double scale = 0.5 / static_cast<double>(frequencies.size());
    return render(shape.end(length), [&](double t) {
        // The filter opens with the attack, which is what makes a saw chord sound blown.
        low.set(700.0 + 2600.0 * std::min(1.0, t / 0.06) * (0.6 + 0.4 * std::exp(-t / 0.3)), 0.8);
        double sum = 0.0;
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            sum += voices[2 * i].next(frequencies[i] * 0.997) +
                   voices[2 * i + 1].next(frequencies[i] * 1.003);
        }
        return low.process(static_cast<float>(sum * scale)) * shape.level(t, length);
    });
}

Buffer Instruments::glide(double from, double to, double length, double brightness) {
    Oscillator sine(Waveform::Sine);
    Oscillator triangle(Waveform::Triangle);
    const Envelope shape{0.004, length, 0.0, 0.0};
    return render(length, [&](double t) {
        const double f = from * std::pow(to / from, t / length);
        const double mixed = (1.0 - brightness) * sine.next(f) + brightness * triangle.next(f);
        return static_cast<float>(mixed) * shape.level(t, length);
    });
}

Buffer Instruments::whoosh(std::uint32_t seed, double from, double to, double length) {
    Noise noise(seed);
    Filter band(Filter::Kind::BandPass, from, 2.5);
    return render(length, [&](double t) {
        const double x = t / length;
        band.set(from * std::pow(to / from, x), 2.5);
        // Swells to its middle and fades away again.
        const double swell = std::sin(std::numbers::pi * x);
        return band.process(noise.next()) * static_cast<float>(swell * swell) * 3.0f;
    });
}

}  // namespace synth
