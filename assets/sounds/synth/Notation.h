#pragma once

#include <string_view>
#include <vector>

namespace synth {

// One note of a written line: where it starts and how long it lasts, in beats.
struct Note {
    double beat = 0.0;
    int pitch = 60;  // MIDI note number: 60 is middle C, 69 the A at 440 Hz
    double beats = 1.0;
};

// A chord of a progression: its root (MIDI number, in the octave below middle C) and the
// intervals above the root, in semitones.
struct Chord {
    int root = 48;
    std::vector<int> intervals{0, 4, 7};
};

// The compact text forms in which the tunes are written down.
//
// A line is a list of "pitch:beats" tokens separated by spaces, for instance
// "E5:1 G5:0.5 -:0.5 C#6:2": a letter A–G, an optional # or b, an octave (C4 is middle C),
// and the length in beats; "-" is a rest. Notes follow each other without gaps.
// A progression is a list of chord names, one per bar: a root letter with optional # or b,
// then nothing (major), "m" (minor) or "7" (dominant seventh), as in "C G Am F G7".
// Malformed tokens are skipped, so a typo costs a note, not the tune.
class Notation {
  public:
    static std::vector<Note> line(std::string_view text, double startBeat = 0.0);
    static std::vector<Chord> progression(std::string_view text);
    static double frequency(double pitch);
};

}  // namespace synth
