/*
 * Runs the program as a child process, waits for its end and reads back the file that holds its
 * output.
 */
#include "ProgramRun.h"

#include <filesystem>
#include <fstream>
#include <iterator>

ProgramRun ProgramRun::of(const std::vector<std::string>& arguments, const std::string& outputFile,
                          const std::vector<std::string>& prefix,
                          const std::vector<std::string>& environment) {
    // Clears an earlier run's output, which could otherwise be read as this run's if the child
    // does not start.
    std::filesystem::remove(outputFile);
    std::vector<std::string> command = prefix;
    command.push_back(QUORVEL_PROGRAM);
    command.insert(command.end(), arguments.begin(), arguments.end());
    ProgramRun run;
    if (auto child = ChildProcess::start(command, outputFile, environment)) {
        run.exit = child->wait();
    }
    std::ifstream file(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return run;
}
