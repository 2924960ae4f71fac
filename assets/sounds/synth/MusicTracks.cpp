/*
 * Holds two tunes as plain data: a tempo and an ordered list of parts, each with its chords,
 * melody and rhythms written as text. Helper functions build a fresh part on each call, so a tune
 * can change its copy without touching another. In the melodies the lengths after the colons add
 * up to 4 in each bar, and each rhythm or bass pattern that is not empty has 16 characters; an
 * edit should keep both counts.
 */
#include "synth/MusicTracks.h"

#include <string>

namespace synth {

namespace {

// The first theme of "tinkering", 16 bars; its last bar comes in two endings.
const std::string kTinkeringTheme =
    "E5:1 G5:0.5 E5:0.5 C5:1 D5:0.5 E5:0.5 | D5:1.5 B4:0.5 G4:1 -:1 |"
    "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 | F5:1 A5:0.5 G5:0.5 F5:1 E5:0.5 D5:0.5 |"
    "E5:1 G5:0.5 E5:0.5 C6:1 B5:0.5 A5:0.5 | G5:1.5 D5:0.5 B4:1 D5:1 |"
    "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 A5:1 | G5:2 -:1 D5:0.5 F5:0.5 |"
    "E5:1 A5:1 C6:1 B5:0.5 A5:0.5 | A5:1 F5:1 C5:1 F5:0.5 G5:0.5 |"
    "E5:0.5 G5:0.5 C6:1 G5:0.5 E5:0.5 G5:1 | D5:1.5 G5:0.5 B5:1 -:1 |"
    "A5:1 C6:0.5 A5:0.5 F5:1 A5:1 | G5:1 B5:0.5 D6:0.5 B5:1 G5:1 |"
    "C6:1.5 G5:0.5 E5:1 C5:1 |";
// One chord per bar, 16 in all. The strokes here mark groups of four bars, while in a melody they
// mark single bars.
const std::string kTinkeringProgression = "C G Am F | C G F G | Am F C G | F G C G";

// Builds the theme around the bar it is given. The stored melody has 15 bars and already ends in a
// stroke, so lastBar must be exactly one bar, with lengths adding up to 4 and no stroke in front.
Song tinkeringTheme(const std::string& lastBar) {
    Song part;
    part.bars = 16;
    part.marimbaLead = true;
    part.progression = kTinkeringProgression;
    part.melody = kTinkeringTheme + lastBar;
    part.bass = "R.....5.R...5.O.";
    part.stabs = "..x...x...x...x.";
    part.kick = "X.......x.x.....";
    part.snare = "....X.......X...";
    part.hat = "X.x.X.x.X.x.X.x.";
    part.clank = ".......x......x.";
    part.ticks = ".x.x.x.x.x.x.x.x";
    // The fills are the regular patterns with hits added near the end: the kick gains step 13, the
    // snare steps 15 and 16.
    part.kickFill = "X.......x.x.x...";
    part.snareFill = "....X.......X.xx";
    return part;
}

// A sparser contrast to the first theme: the snare pattern has one hit instead of two, and an
// arpeggio on every other step is set where the first theme sets stabs. The melody is complete
// here, with all 16 bars.
Song tinkeringSecondTheme() {
    Song part;
    part.bars = 16;
    part.marimbaLead = true;
    part.progression = "Am F C G | Dm G C C | F G Em Am | Dm F G G";
    part.melody =
        "A4:1.5 C5:0.5 E5:1 A5:1 | G5:1 F5:1 C5:2 | E5:1.5 G5:0.5 C6:1 G5:1 | D5:2 -:1 B4:1 |"
        "A4:1 D5:1 F5:1 A5:1 | G5:1.5 F5:0.5 D5:1 B4:1 | C5:3 -:1 |"
        "E5:0.5 D5:0.5 C5:0.5 D5:0.5 E5:1 G5:1 |"
        "A5:1.5 G5:0.5 F5:1 A5:1 | B5:1 A5:0.5 G5:0.5 D5:2 | E5:1 G5:1 B5:1 G5:1 |"
        "A5:2 E5:1 C5:1 | D5:1 F5:0.5 A5:0.5 D6:1 C6:1 | A5:1.5 G5:0.5 F5:1 C5:1 |"
        "D5:1 G5:1 B5:1 D6:1 | D6:1 B5:0.5 G5:0.5 D5:1 G5:1";
    part.bass = "R.......5...R...";
    part.arpeggio = "x.x.x.x.x.x.x.x.";
    part.kick = "X.........x.....";
    part.snare = "........X.......";
    part.hat = "..x...x...x...x.";
    part.clank = "...............x";
    part.ticks = "x...x...x...x...";
    part.kickFill = "X.........x...x.";
    part.snareFill = "........X...x.xx";
    return part;
}

// The first theme of "assembly line", 16 bars; its last bar comes in two endings.
const std::string kAssemblyTheme =
    "C5:0.5 F5:0.5 A5:0.5 F5:0.5 G5:0.5 A5:0.5 -:0.5 C6:0.5 |"
    "A5:1 F5:0.5 D5:0.5 -:1 A4:0.5 D5:0.5 |"
    "D5:0.5 F5:0.5 Bb5:1 A5:0.5 G5:0.5 F5:1 | E5:1 G5:0.5 C6:0.5 Bb5:1 G5:1 |"
    "C5:0.5 F5:0.5 A5:0.5 F5:0.5 C6:1 A5:1 | D6:1 C6:0.5 A5:0.5 F5:1 D5:1 |"
    "Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | F5:2 -:1 C5:0.5 E5:0.5 |"
    "F5:1 D5:0.5 F5:0.5 Bb5:1 F5:1 | G5:1 E5:0.5 G5:0.5 C6:1 G5:1 |"
    "A5:0.5 G5:0.5 E5:1 C5:1 E5:1 | F5:1.5 E5:0.5 D5:1 A4:1 |"
    "Bb4:0.5 D5:0.5 F5:0.5 A5:0.5 Bb5:1 F5:1 | G5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 Bb5:1 |"
    "D6:1 C6:0.5 Bb5:0.5 F5:1 D5:1 |";
// The closing C7 is the dominant of F, so it leads back to the F chord that opens this progression
// and the break.
const std::string kAssemblyProgression = "F Dm Bb C | F Dm Bb F | Bb C Am Dm | Bb C Bb C7";

// Both the last bar and the stabs come from the caller, so the theme can return with a fuller
// accompaniment; an empty stabs string gives the part no stab pattern.
Song assemblyTheme(const std::string& lastBar, const std::string& stabs) {
    Song part;
    part.bars = 16;
    part.marimbaLead = false;
    part.progression = kAssemblyProgression;
    part.melody = kAssemblyTheme + lastBar;
    part.bass = "R.R.O.R.R.R.O.5.";
    part.stabs = stabs;
    part.kick = "X...x...X...x...";
    part.snare = "....X.......X...";
    part.hat = "..x...X...x...X.";
    part.clank = "...x.....x...x..";
    part.ticks = "x.x.x.x.x.x.x.x.";
    part.kickFill = "X...x...X...x.x.";
    part.snareFill = "....X.......X.XX";
    return part;
}

Song assemblyMachineBreak() {
    Song part;
    part.bars = 12;
    part.marimbaLead = false;
    part.progression = "F F Bb C7 | Dm Dm Bb C | Bb Bb C C7";
    // One rest for the whole part: 12 bars of 4 make 48. It has to change along with the bar
    // count.
    part.melody = "-:48";
    part.bass = "R...R...O...R.5.";
    part.arpeggio = "x.xxx.xxx.xxx.xx";
    part.kick = "X.......X.......";
    part.snare = "....x.......x...";
    part.hat = "x.x.x.x.x.x.x.x.";
    part.clank = "...x..x....x..x.";
    part.ticks = ".x.x.x.x.x.x.x.x";
    part.kickFill = "X.......X...x.x.";
    // The fill turns the last four steps into an unbroken run of strong hits, where the regular
    // pattern has a single weaker one.
    part.snareFill = "....x.......XXXX";
    return part;
}

// The melody carries all 16 bars itself, matching the 16 chords, and the arpeggio of the break
// before it is left out.
Song assemblySecondTheme() {
    Song part;
    part.bars = 16;
    part.marimbaLead = false;
    part.progression = "Dm Bb F C | Dm Bb C C | Bb F C Dm | Bb C F C7";
    part.melody =
        "D5:0.5 F5:0.5 A5:0.5 F5:0.5 D6:1 A5:1 | Bb5:1 F5:0.5 D5:0.5 F5:1 Bb5:1 |"
        "A5:0.5 C6:0.5 A5:0.5 F5:0.5 C5:1 F5:1 | E5:1 G5:1 C6:1 -:1 |"
        "F5:0.5 E5:0.5 D5:0.5 E5:0.5 F5:1 A5:1 | D6:1.5 C6:0.5 Bb5:1 F5:1 |"
        "G5:1 E5:0.5 G5:0.5 C6:1 Bb5:1 | G5:2 -:1 C5:0.5 E5:0.5 |"
        "F5:1 D5:0.5 F5:0.5 Bb5:1 D6:1 | C6:1 A5:0.5 F5:0.5 C5:1 A4:1 |"
        "G4:0.5 C5:0.5 E5:0.5 G5:0.5 C6:1 E6:1 | D6:1.5 A5:0.5 F5:1 D5:1 |"
        "Bb5:0.5 A5:0.5 G5:0.5 F5:0.5 D5:1 F5:1 | E5:1 G5:0.5 Bb5:0.5 C6:1 G5:1 |"
        "A5:1 F5:1 C6:1 A5:1 | G5:1 Bb5:1 C6:1 E5:1";
    part.bass = "R..R..O.R..R..5.";
    part.arpeggio = "";
    part.kick = "X..x..x.X..x....";
    part.snare = "....X.......X...";
    part.hat = "x.x.x.x.x.x.x.x.";
    part.clank = ".......x.......x";
    part.ticks = "..x...x...x...x.";
    part.kickFill = "X..x..x.X..x.x.x";
    part.snareFill = "....X.......X.XX";
    return part;
}

}  // namespace

Tune MusicTracks::tinkering() {
    Tune tune;
    tune.bpm = 120.0;
    // The returning theme ends on a B5 of length 2, where the first pass has a B4 of 1 and a rest
    // of 1; both fill the bar. Only this copy gets the arpeggio, on top of the stabs it already
    // has.
    Song bells = tinkeringTheme("D5:0.5 E5:0.5 F5:0.5 G5:0.5 B5:2");
    bells.arpeggio = "..x...x...x...x.";
    tune.parts = {tinkeringTheme("D5:0.5 E5:0.5 F5:0.5 G5:0.5 B4:1 -:1"), tinkeringSecondTheme(),
                  bells};
    return tune;
}

Tune MusicTracks::assemblyLine() {
    Tune tune;
    tune.bpm = 140.0;
    // The parts run 16, 12, 16 and 16 bars, 60 in all. The outer two share melody and ending and
    // differ only in the stabs, which the last one adds on the third step of every four.
    tune.parts = {assemblyTheme("E5:1 G5:1 C6:2", ""), assemblyMachineBreak(),
                  assemblySecondTheme(), assemblyTheme("E5:1 G5:1 C6:2", "..x...x...x...x.")};
    return tune;
}

}  // namespace synth
