/*
 * Keeps interleaved samples in one flat vector and does the arithmetic that layers sounds and
 * turns them into loops. mix() grows its target, so a piece can start at zero frames. foldTail()
 * and crossfadeLoop() read what lies past the loop point first and cut it off with resize() last.
 */
#include "synth/Buffer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace synth {

Buffer::Buffer(int channels, std::size_t frames)
    : channels_(channels), samples_(frames * static_cast<std::size_t>(channels), 0.0f) {
    assert(channels == 1 || channels == 2);
}

// Negative times give zero frames; others round to the nearest frame, so 0.0005 s (22.05 frames)
// becomes 22.
std::size_t Buffer::framesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

float Buffer::sample(std::size_t frame, int channel) const {
    return samples_[frame * static_cast<std::size_t>(channels_) +
                    static_cast<std::size_t>(channel)];
}

float& Buffer::at(std::size_t frame, int channel) {
    return samples_[frame * static_cast<std::size_t>(channels_) +
                    static_cast<std::size_t>(channel)];
}

void Buffer::resize(std::size_t frames) {
    samples_.resize(frames * static_cast<std::size_t>(channels_), 0.0f);
}

void Buffer::scale(float gain) {
    for (float& s : samples_) {
        s *= gain;
    }
}

void Buffer::mix(const Buffer& source, std::size_t offsetFrame, float gain, float pan) {
    if (offsetFrame + source.frames() > frames()) {
        resize(offsetFrame + source.frames());
    }
    // Maps pan to an angle from 0 to π/2; the centre gives π/4 and about 0.707 per side, whose
    // squares add up to 1.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const float sideGain[2] = {static_cast<float>(std::cos(angle)) * gain,
                               static_cast<float>(std::sin(angle)) * gain};
    for (std::size_t f = 0; f < source.frames(); ++f) {
        // Pan plays no part here, and a mono target takes channel 0 of a stereo source.
        if (channels_ == 1 || source.channels() == 2) {
            for (int c = 0; c < channels_; ++c) {
                at(offsetFrame + f, c) +=
                    source.sample(f, std::min(c, source.channels() - 1)) * gain;
            }
        } else {
            const float v = source.sample(f, 0);
            at(offsetFrame + f, 0) += v * sideGain[0];
            at(offsetFrame + f, 1) += v * sideGain[1];
        }
    }
}

void Buffer::foldTail(std::size_t loopFrames) {
    assert(loopFrames > 0);
    const std::size_t total = frames();
    if (total < loopFrames) {
        resize(loopFrames);
        return;
    }
    // Wraps as often as needed: with a loop of 100 frames, frame 250 lands on frame 50. Writes
    // stay below loopFrames, so the tail being read is never altered.
    for (std::size_t f = loopFrames; f < total; ++f) {
        for (int c = 0; c < channels_; ++c) {
            at(f % loopFrames, c) += sample(f, c);
        }
    }
    resize(loopFrames);
}

void Buffer::crossfadeLoop(std::size_t loopFrames, std::size_t fadeFrames) {
    assert(frames() >= loopFrames + fadeFrames && fadeFrames <= loopFrames);
    for (std::size_t f = 0; f < fadeFrames; ++f) {
        const double x = (static_cast<double>(f) + 0.5) / static_cast<double>(fadeFrames);
        const float fadeIn = static_cast<float>(std::sin(x * std::numbers::pi / 2.0));
        const float fadeOut = static_cast<float>(std::cos(x * std::numbers::pi / 2.0));
        for (int c = 0; c < channels_; ++c) {
            // Frame 0 is almost wholly the frame at loopFrames, the natural successor of the
            // loop's last frame.
            at(f, c) = sample(f, c) * fadeIn + sample(loopFrames + f, c) * fadeOut;
        }
    }
    resize(loopFrames);
}

}  // namespace synth
