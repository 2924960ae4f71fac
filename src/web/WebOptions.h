#pragma once

#include <string>

#include "main/ProgramOptions.h"

// What the page's address asks of the browser build: the program's options (`seed`, `autoplay`,
// `games`, `ads`, as --seed, --autoplay, --games and --ads) and the browser's own two, `record`
// (record the input, as --record does into a file) and `steps` (fixed 1/60 s steps per browser
// frame: the tests' fast clock, drawn once per frame).
struct WebOptions {
    ProgramOptions program;
    bool record = false;
    int stepsPerFrame = 1;
    // Fixed 1/60 s steps instead of the time between frames.
    bool fixedSteps = false;

    // `query` is the address's search part ("?seed=3&autoplay=1", the "?" optional). A value the
    // program cannot use is reported in `error` and left at its default.
    static WebOptions fromQuery(const std::string& query, std::string& error);
};
