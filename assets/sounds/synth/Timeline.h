#pragma once

#include <cstddef>

#include "synth/Buffer.h"

namespace synth {

// A mix laid out in beats: sounds are placed at a beat and summed. A timeline is `bars` bars
// of `beatsPerBar` beats long; what rings past its end is either folded back onto its start
// (`takeLoop`, for tunes and loops that repeat without a seam) or kept (`takeAll`).
class Timeline {
  public:
    Timeline(int channels, double bpm, int beatsPerBar, int bars);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    std::size_t frameAt(double beat) const;
    std::size_t loopFrames() const;

    void place(double beat, const Buffer& sound, float gain, float pan = 0.0f);

    Buffer takeLoop();
    Buffer takeAll();

  private:
    double bpm_;
    int beatsPerBar_;
    int bars_;
    Buffer mix_;
};

}  // namespace synth
