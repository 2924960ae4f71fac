#pragma once

#include <string>
#include <vector>

#include "synth/Buffer.h"

namespace synth {

class Timeline;

// One part of a background tune written as text, and its arrangement for melody, bass,
// chords, an arpeggio and drums with workshop percussion. Patterns are sixteen steps per bar
// (four per beat, in 4/4): '.' is silence; drums and ticks sound on 'x' and louder on 'X'; the
// bass plays the chord's root on 'R', its fifth on '5' and the octave on 'O', each held
// until the next step that is not '.'; stabs and arpeggio notes sound on 'x'. The drum
// patterns marked "fill" replace the usual ones in every fourth bar.
class Song {
  public:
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

    // Lays the part out on `timeline` from bar `firstBar` on.
    void arrange(Timeline& timeline, int firstBar) const;
};

// A background tune: its parts played one after another at one tempo. `render` answers a
// stereo loop exactly `bars()` bars long, whose last notes ring on into its start, normalised
// for background play.
class Tune {
  public:
    double bpm = 120.0;
    std::vector<Song> parts;

    int bars() const;
    Buffer render() const;
};

}  // namespace synth
