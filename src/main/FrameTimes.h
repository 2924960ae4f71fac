#pragma once

#include <memory>
#include <string>
#include <vector>

// The wall time of every drawn frame of a run (the step and its present), for measuring how
// smooth the game is in its window from outside: kept in memory while the game runs and written
// to the file named by $QUORVEL_FRAME_TIMES when the run ends, one frame a line, "<frame number>
// <milliseconds>".
class FrameTimes {
  public:
    // Nothing when the variable is not set.
    static std::unique_ptr<FrameTimes> fromEnvironment();
    explicit FrameTimes(std::string path) : path_(std::move(path)) {}
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    void add(unsigned long frame, double milliseconds);

  private:
    struct Frame {
        unsigned long number;
        double milliseconds;
    };

    std::string path_;
    std::vector<Frame> frames_;
};
