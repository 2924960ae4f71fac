#pragma once

#include <functional>
#include <string>

// The --status-file: a few lines saying what the program shows, for programs that watch it
// from outside (the kill test, the window tests):
//
//   screen <name>          the screen on the stage, or the advertisement over it
//   background yes|no      whether the app is in the background (no frames, no game time)
//   time <seconds>         whole seconds of game time so far
//   countdown <seconds>    the rewarded video's seconds left, while it counts down
//
// `refresh` asks `describe` for the text and, when it differs from the last one written,
// replaces the file with it (engine::FileReplacement), so a reader (or a kill at any moment)
// finds a whole file, the old one or the new one. The first write that fails is said on
// stderr; later ones are tried again at the next change.
class StatusFile {
  public:
    StatusFile(std::string path, std::function<std::string()> describe);

    // False when the file could not be written.
    bool refresh();

    // The value of the line starting with `name` in a status text; "" without one.
    static std::string valueOf(const std::string& text, const std::string& name);

  private:
    bool write(const std::string& text) const;

    std::string path_;
    std::function<std::string()> describe_;
    std::string written_;
    bool writtenOnce_ = false;
    bool failureSaid_ = false;
};
