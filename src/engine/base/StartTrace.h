#pragma once

#include <string>

namespace engine {

// Marks of the way from the process start to its first presented frame, for finding where the
// start-up time goes. Off unless `open` was given a file: each `mark` then appends one line,
// "<steady clock ns> <resident kB> <what was just done>", and `finish` (called after the first
// present) closes the file, so marking costs nothing afterwards. The steady clock is the
// system's monotonic one, so a parent that reads it before starting the process can take the
// lines as offsets from its own start.
class StartTrace {
  public:
    static void open(const std::string& path);
    static bool active();
    static void mark(const std::string& what);
    static void finish(const std::string& what);
    // Whether "first present" has been marked (a frame shown before the renderer's first).
    static bool presented();
};

}  // namespace engine
