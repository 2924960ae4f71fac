/*
 * Picks out, in their order, the output lines that contain one of a few fixed marks, matched with
 * upper and lower case distinct; a line with several marks is kept once.
 */
#include "FailureReports.h"

#include <sstream>

std::vector<std::string> failureReportsIn(const std::string& output) {
    static const char* const marks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                        "runtime error:", "terminate called", "Assertion"};
    std::vector<std::string> reports;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : marks) {
            if (line.find(mark) != std::string::npos) {
                reports.push_back(line);
                break;
            }
        }
    }
    return reports;
}
