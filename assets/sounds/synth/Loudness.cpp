/*
 * Measures a buffer's level and rewrites the buffer in place to meet level and edge rules. Both
 * normalising methods pair an RMS with the peak, let one shared helper pick the gain and scale the
 * whole buffer by it. Trimming can leave an abrupt end, so a fade belongs after it, not before.
 */
#include "synth/Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Takes the smaller of two gains so that neither limit is passed. With an RMS of 0.05, a peak of
// 0.8, a target of -20 dB and a ceiling of 0 dB the gains are 2 and 1.25, so 1.25 is used. Silence
// gives 1, which avoids a division by zero.
float gainFor(float measured, float peak, double targetDb, double ceilingDb) {
    if (measured <= 0.0f || peak <= 0.0f) {
        return 1.0f;
    }
    const double toTarget = Loudness::fromDb(targetDb) / measured;
    const double toCeiling = Loudness::fromDb(ceilingDb) / peak;
    return static_cast<float>(std::min(toTarget, toCeiling));
}

// The caller keeps first + count within the buffer and count above zero, as the mean divides by
// it.
double windowRms(const Buffer& buffer, std::size_t first, std::size_t count) {
    double sum = 0.0;
    for (std::size_t f = first; f < first + count; ++f) {
        for (int c = 0; c < buffer.channels(); ++c) {
            const double v = buffer.sample(f, c);
            sum += v * v;
        }
    }
    return std::sqrt(sum /
                     static_cast<double>(count * static_cast<std::size_t>(buffer.channels())));
}

}  // namespace

double Loudness::toDb(double amplitude) {
    // The floor turns silence into -240 dB instead of minus infinity.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double Loudness::fromDb(double decibels) {
    return std::pow(10.0, decibels / 20.0);
}

float Loudness::peak(const Buffer& buffer) {
    float result = 0.0f;
    for (float s : buffer.samples()) {
        result = std::max(result, std::abs(s));
    }
    return result;
}

float Loudness::rms(const Buffer& buffer) {
    if (buffer.empty()) {
        return 0.0f;
    }
    return static_cast<float>(windowRms(buffer, 0, buffer.frames()));
}

float Loudness::shortTermRms(const Buffer& buffer, double windowSeconds) {
    const std::size_t window = std::max<std::size_t>(1, Buffer::framesFor(windowSeconds));
    if (buffer.frames() <= window) {
        return rms(buffer);
    }
    double loudest = 0.0;
    for (std::size_t first = 0; first + window <= buffer.frames(); first += window / 2) {
        loudest = std::max(loudest, windowRms(buffer, first, window));
    }
    return static_cast<float>(loudest);
}

float Loudness::normalise(Buffer& buffer, double targetDb, double ceilingDb) {
    const float gain = gainFor(shortTermRms(buffer), peak(buffer), targetDb, ceilingDb);
    buffer.scale(gain);
    return gain;
}

float Loudness::normaliseRms(Buffer& buffer, double targetDb, double ceilingDb) {
    const float gain = gainFor(rms(buffer), peak(buffer), targetDb, ceilingDb);
    buffer.scale(gain);
    return gain;
}

void Loudness::fadeEdges(Buffer& buffer, double fadeIn, double fadeOut) {
    const std::size_t frames = buffer.frames();
    const std::size_t in = std::min(frames, Buffer::framesFor(fadeIn));
    const std::size_t out = std::min(frames, Buffer::framesFor(fadeOut));
    auto shape = [](std::size_t i, std::size_t n) {
        return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                                       static_cast<double>(n)));
    };
    for (std::size_t f = 0; f < in; ++f) {
        for (int c = 0; c < buffer.channels(); ++c) {
            buffer.at(f, c) *= shape(f, in);
        }
    }
    for (std::size_t i = 0; i < out; ++i) {
        // Counts back from the end, so shape(0) = 0 lands on the last frame. If the buffer is
        // shorter than both fades together, they overlap and multiply.
        const std::size_t f = frames - 1 - i;
        for (int c = 0; c < buffer.channels(); ++c) {
            buffer.at(f, c) *= shape(i, out);
        }
    }
}

void Loudness::trimTail(Buffer& buffer, double thresholdDb) {
    // The threshold is relative to the peak: -60 dB on a peak of 0.5 is 0.0005.
    const float threshold = static_cast<float>(fromDb(thresholdDb) * peak(buffer));
    std::size_t last = 0;
    for (std::size_t f = 0; f < buffer.frames(); ++f) {
        for (int c = 0; c < buffer.channels(); ++c) {
            if (std::abs(buffer.sample(f, c)) > threshold) {
                // One past the latest loud frame, so quiet gaps before it are kept; a silent
                // buffer never gets here and ends up empty.
                last = f + 1;
            }
        }
    }
    buffer.resize(last);
}

}  // namespace synth
