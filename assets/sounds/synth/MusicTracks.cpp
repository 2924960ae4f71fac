#include "synth/MusicTracks.h"

namespace synth {

Song MusicTracks::tinkering() {
    Song song;
    song.bpm = 120.0;
    song.bars = 16;
    song.marimbaLead = true;
    song.progression = "C G Am F | C G F G | Am F C G | F G C G";
    song.melody =
        "E5:1 G5:0.5 E5:0.5 C5:1 D5:0.5 E5:0.5 | D5:1.5 B4:0.5 G4:1 -:1 |"
        "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 | F5:1 A5:0.5 G5:0.5 F5:1 E5:0.5 D5:0.5 |"
        "E5:1 G5:0.5 E5:0.5 C6:1 B5:0.5 A5:0.5 | G5:1.5 D5:0.5 B4:1 D5:1 |"
        "C5:0.5 F5:0.5 A5:1 G5:0.5 F5:0.5 A5:1 | G5:2 -:1 D5:0.5 F5:0.5 |"
        "E5:1 A5:1 C6:1 B5:0.5 A5:0.5 | A5:1 F5:1 C5:1 F5:0.5 G5:0.5 |"
        "E5:0.5 G5:0.5 C6:1 G5:0.5 E5:0.5 G5:1 | D5:1.5 G5:0.5 B5:1 -:1 |"
        "A5:1 C6:0.5 A5:0.5 F5:1 A5:1 | G5:1 B5:0.5 D6:0.5 B5:1 G5:1 |"
        "C6:1.5 G5:0.5 E5:1 C5:1 | D5:0.5 E5:0.5 F5:0.5 G5:0.5 B4:1 -:1";
    song.bass = "R.....5.R...5.O.";
    song.stabs = "..x...x...x...x.";
    song.arpeggio = "";
    song.kick = "X.......x.x.....";
    song.snare = "....X.......X...";
    song.hat = "X.x.X.x.X.x.X.x.";
    song.clank = ".......x......x.";
    song.ticks = ".x.x.x.x.x.x.x.x";
    song.kickFill = "X.......x.x.x...";
    song.snareFill = "....X.......X.xx";
    return song;
}

Song MusicTracks::assemblyLine() {
    Song song;
    song.bpm = 140.0;
    song.bars = 20;
    song.marimbaLead = false;
    song.progression = "F Dm Bb C | F Dm Bb F | Bb C Am Dm | Bb C Bb C7 | F F Bb C7";
    song.melody =
        "C5:0.5 F5:0.5 A5:0.5 F5:0.5 G5:0.5 A5:0.5 -:0.5 C6:0.5 |"
        "A5:1 F5:0.5 D5:0.5 -:1 A4:0.5 D5:0.5 |"
        "D5:0.5 F5:0.5 Bb5:1 A5:0.5 G5:0.5 F5:1 | E5:1 G5:0.5 C6:0.5 Bb5:1 G5:1 |"
        "C5:0.5 F5:0.5 A5:0.5 F5:0.5 C6:1 A5:1 | D6:1 C6:0.5 A5:0.5 F5:1 D5:1 |"
        "Bb5:1 A5:0.5 G5:0.5 F5:1 D5:1 | F5:2 -:1 C5:0.5 E5:0.5 |"
        "F5:1 D5:0.5 F5:0.5 Bb5:1 F5:1 | G5:1 E5:0.5 G5:0.5 C6:1 G5:1 |"
        "A5:0.5 G5:0.5 E5:1 C5:1 E5:1 | F5:1.5 E5:0.5 D5:1 A4:1 |"
        "Bb4:0.5 D5:0.5 F5:0.5 A5:0.5 Bb5:1 F5:1 | G5:0.5 C6:0.5 E6:1 D6:0.5 C6:0.5 Bb5:1 |"
        "D6:1 C6:0.5 Bb5:0.5 F5:1 D5:1 | E5:1 G5:1 C6:2 |"
        "-:16";
    song.bass = "R.R.O.R.R.R.O.5.";
    song.stabs = "";
    song.arpeggio = "x.xxx.xxx.xxx.xx";
    song.kick = "X...x...X...x...";
    song.snare = "....X.......X...";
    song.hat = "..x...X...x...X.";
    song.clank = "...x.....x...x..";
    song.ticks = "x.x.x.x.x.x.x.x.";
    song.kickFill = "X...x...X...x.x.";
    song.snareFill = "....X.......X.XX";
    return song;
}

}  // namespace synth
