#pragma once

#include "synth/Buffer.h"

namespace synth {

// Every sound effect of the game, each rendered as a mono buffer. One-shots start and end at
// silence and are scaled to a common short-term loudness (quieter for the small interface
// ticks) with their peak at least 1 dB below full scale. The two loops are exactly one period
// long and carry their ringing tails over their loop point, so they repeat without a seam.
class Effects {
  public:
    // Interface.
    static Buffer buttonTap();  // a soft, bright pop (about 0.06 s)
    static Buffer cancel();     // two falling blips (about 0.17 s)

    // The board.
    static Buffer shapePlaced();       // a block set down: a thump and a click (about 0.15 s)
    static Buffer blocksMerging();     // blocks flying together: a rising whoosh (about 0.3 s)
    static Buffer superBlockAppear();  // a quick rising chime (about 0.8 s)
    static Buffer blocksRotating();    // gears turning: a 1.6 s loop of teeth and hum

    // Robots.
    static Buffer robotBuildingPopup();  // a questioning two-note bell (about 0.9 s)
    static Buffer robotBuilding();       // hammering, ratchets and sparks: a 1.2 s loop
    static Buffer smallRobotRelease();   // a chirpy arpeggio (about 0.6 s)
    static Buffer mediumRobotRelease();  // arpeggio and a brass chord (about 1 s)
    static Buffer bigRobotRelease();     // a fanfare with drum and cymbal (about 1.5 s)

    // Torch blocks and the end of the game.
    static Buffer torchBlockBonus();   // a bright reward jingle (about 1 s)
    static Buffer torchBlockRunOut();  // a buzzy "no" of two falling notes (about 0.4 s)
    static Buffer gameOver();          // a falling, friendly close with a power-down (about 2 s)
};

}  // namespace synth
