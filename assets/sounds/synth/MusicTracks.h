#pragma once

#include "synth/Song.h"

namespace synth {

// The two background tunes, written down. Both are cheerful workshop tunes in 4/4 that loop
// on a bar boundary; they differ in key, tempo, lead voice and groove so that the alternation
// between games is heard.
class MusicTracks {
  public:
    // 120 beats per minute, C major, 16 bars (32 s): a marimba tune over off-beat plucks,
    // a bouncing bass and anvil clanks.
    static Song tinkering();
    // 140 beats per minute, F major, 20 bars (about 34 s): a square-wave lead over a driving
    // bass and four-on-the-floor kick, ending in four bars of machine arpeggio.
    static Song assemblyLine();
};

}  // namespace synth
