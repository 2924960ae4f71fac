#pragma once

#include "synth/Song.h"

namespace synth {

// The two background tunes, written down. Both are cheerful workshop tunes in 4/4, long
// enough (over 90 s) and varied enough (a tune, a second theme, a change of groove, the tune
// again) that a long game does not wear them out. Each loops on a bar boundary whose last bar
// leads into its first, so the loop point is heard as the next bar, not as a stop. They differ
// in key, tempo, lead voice and groove so that the alternation between games is heard.
class MusicTracks {
  public:
    // 120 beats per minute, C major, 48 bars (96 s): a marimba tune over off-beat plucks, a
    // bouncing bass and anvil clanks; a calmer second theme in A minor over half-time drums
    // and bells; the tune again with the bells.
    static Tune tinkering();
    // 140 beats per minute, F major, 60 bars (about 103 s): a square-wave lead over a driving
    // bass and four-on-the-floor kick, twelve bars of machine arpeggio, a second theme in
    // D minor, and the first theme again over plucked chords.
    static Tune assemblyLine();
};

}  // namespace synth
