#pragma once

#include <string>

#include "synth/Buffer.h"

namespace synth {

// A looping background tune written as text, and its arrangement for melody, bass, chords,
// an arpeggio and drums with workshop percussion. Patterns are sixteen steps per bar (four
// per beat, in 4/4): '.' is silence; drums and ticks sound on 'x' and louder on 'X'; the
// bass plays the chord's root on 'R', its fifth on '5' and the octave on 'O', each held
// until the next step that is not '.'; stabs and arpeggio notes sound on 'x'. The drum
// patterns marked "fill" replace the usual ones in every fourth bar.
//
// `render` answers a stereo loop exactly `bars` bars long, whose last notes ring on into
// its start, normalised for background play.
class Song {
  public:
    double bpm = 120.0;
    int bars = 16;
    std::string progression;
    std::string melody;
    bool marimbaLead = true;
    std::string bass;
    std::string stabs;
    std::string arpeggio;
    std::string kick;
    std::string snare;
    std::string hat;
    std::string clank;
    std::string ticks;
    std::string kickFill;
    std::string snareFill;

    Buffer render() const;
};

}  // namespace synth
