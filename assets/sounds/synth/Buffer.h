#pragma once

#include <cstddef>
#include <vector>

namespace synth {

// A block of floating-point audio at the synthesiser's one sample rate, interleaved by frame
// (mono or stereo). Samples are nominally in [-1, 1]; a mix may go beyond that until the
// loudness stage scales it down. Buffers are plain values: whoever holds one owns its samples.
class Buffer {
  public:
    static constexpr int kSampleRate = 44100;

    Buffer(int channels, std::size_t frames);

    static std::size_t framesFor(double seconds);

    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
    bool empty() const { return samples_.empty(); }

    float sample(std::size_t frame, int channel) const;
    float& at(std::size_t frame, int channel);
    const std::vector<float>& samples() const { return samples_; }

    // Grows (with silence) or cuts the buffer to `frames`.
    void resize(std::size_t frames);
    void scale(float gain);

    // Adds `source` starting at `offsetFrame`, growing this buffer when the source runs past
    // its end. A mono source mixed into stereo is panned with equal power: pan −1 is hard
    // left, 0 the centre (both sides at −3 dB), +1 hard right. Mono into mono ignores pan.
    void mix(const Buffer& source, std::size_t offsetFrame, float gain = 1.0f, float pan = 0.0f);

    // Folds everything past `loopFrames` back onto the start and cuts the buffer there, so that
    // playing [0, loopFrames) over and over sounds like one unbroken performance: a note that
    // rings across the loop point goes on ringing at the start of the next pass.
    void foldTail(std::size_t loopFrames);

    // For material that is not periodic (noise beds): cuts the buffer to `loopFrames` and
    // blends the first `fadeFrames` from what follows the loop point into what was rendered
    // there, with equal power, so the seam carries on from the last frame. Needs at least
    // loopFrames + fadeFrames frames.
    void crossfadeLoop(std::size_t loopFrames, std::size_t fadeFrames);

  private:
    int channels_;
    std::vector<float> samples_;
};

}  // namespace synth
