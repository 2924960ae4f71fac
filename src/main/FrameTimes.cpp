/*
 * Gathers timings in memory through add and leaves the file work to the destructor, so writing the
 * file costs no measured frame.
 */
#include "main/FrameTimes.h"

#include <cstdio>
#include <cstdlib>

std::unique_ptr<FrameTimes> FrameTimes::fromEnvironment() {
    const char* path = std::getenv("QUORVEL_FRAME_TIMES");
    // A variable set to an empty text counts as not set.
    if (!path || !*path) {
        return nullptr;
    }
    return std::make_unique<FrameTimes>(path);
}

FrameTimes::~FrameTimes() {
    std::FILE* file = std::fopen(path_.c_str(), "w");
    if (!file) {
        std::fprintf(stderr, "warning: frame times \"%s\" cannot be written\n", path_.c_str());
        return;
    }
    for (const Frame& frame : frames_) {
        std::fprintf(file, "%lu %.3f\n", frame.number, frame.milliseconds);
    }
    std::fclose(file);
}

void FrameTimes::add(unsigned long frame, double milliseconds) {
    frames_.push_back({frame, milliseconds});
}
