/*
 * Sums sounds into one buffer at positions given in beats, which the tempo turns into frames.
 * Taking the result moves the buffer out and leaves a silent one of loop length, so the timeline
 * can be filled again.
 */
#include "synth/Timeline.h"

#include <cmath>
#include <utility>

namespace synth {

Timeline::Timeline(int channels, double bpm, int beatsPerBar, int bars)
    : bpm_(bpm), beatsPerBar_(beatsPerBar), bars_(bars), mix_(channels, 0) {
    mix_.resize(loopFrames());
}

std::size_t Timeline::frameAt(double beat) const {
    return Buffer::framesFor(beat * secondsPerBeat());
}

std::size_t Timeline::loopFrames() const {
    return frameAt(static_cast<double>(beatsPerBar_) * bars_);
}

void Timeline::place(double beat, const Buffer& sound, float gain, float pan) {
    mix_.mix(sound, frameAt(beat), gain, pan);
}

Buffer Timeline::takeLoop() {
    Buffer result = std::move(mix_);
    result.foldTail(loopFrames());
    // The channel count is read from `result` because `mix_` has just been moved from.
    mix_ = Buffer(result.channels(), loopFrames());
    return result;
}

Buffer Timeline::takeAll() {
    Buffer result = std::move(mix_);
    mix_ = Buffer(result.channels(), loopFrames());
    return result;
}

}  // namespace synth
