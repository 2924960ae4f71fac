#pragma once

// The splash of a launch hands over to the game screen, whose pictures decode while it shows.
class SplashHandOver {
  public:
    // Makes the game screen the one every splash from now on hands over to; the programs call it
    // before they launch.
    static void toGameScreen();
};
