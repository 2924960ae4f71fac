#pragma once

namespace synth {

enum class Waveform { Sine, Triangle, Saw, Square };

// A free-running oscillator. Each call to `next` answers one sample at the given frequency
// and advances the phase, so a frequency may change from sample to sample (glides, vibrato)
// without a jump in the wave. Saw and square have their steps smoothed over one sample on
// each side (polynomial band-limiting), which keeps high notes from aliasing into hiss.
class Oscillator {
  public:
    explicit Oscillator(Waveform waveform, double phase = 0.0)
        : waveform_(waveform), phase_(phase) {}

    float next(double frequency);

  private:
    Waveform waveform_;
    double phase_;
};

}  // namespace synth
