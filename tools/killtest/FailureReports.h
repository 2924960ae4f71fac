#pragma once

#include <string>
#include <vector>

// The lines of a program's output that tell of a fault: a sanitizer report, an uncaught
// exception or a failed assertion.
std::vector<std::string> failureReportsIn(const std::string& output);
