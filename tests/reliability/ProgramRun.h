#pragma once

#include <string>
#include <vector>

#include "ChildProcess.h"

// One run of the quorvel program to its end, with everything it printed.
struct ProgramRun {
    ChildProcess::Exit exit;
    std::string output;

    // Runs the program with `arguments`; `outputFile` keeps what it printed. `prefix` goes in
    // front of the program (a command that runs it, such as setpriv), `environment` entries
    // ("NAME=value") are added to its environment.
    static ProgramRun of(const std::vector<std::string>& arguments, const std::string& outputFile,
                         const std::vector<std::string>& prefix = {},
                         const std::vector<std::string>& environment = {});
};
