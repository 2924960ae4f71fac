/*
 * Checks on disk that the asset root is a folder and that the score table found through the search
 * paths can be read and pays for some chain. The root is checked first and the table only when
 * that passes, so a missing folder is reported as such and not as a missing table. Each check
 * answers with a message for the user, and an empty string means it passed.
 */
#include "game/RuleTables.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/Files.h"
#include "game/CSVParse.h"

namespace {

namespace fs = std::filesystem;

// Chain sizes a super chain can have on the 6 x 6 board.
constexpr int kLargestChain = 36;

std::string rootProblem(const std::string& root) {
    std::error_code error;
    const fs::file_status status = fs::status(root, error);
    if (!fs::exists(status)) {
        return "the asset root " + root + " does not exist";
    }
    if (!fs::is_directory(status)) {
        return "the asset root " + root + " is not a folder";
    }
    return {};
}

// Whether some row of the table pays points for a chain size the board can hold.
bool paysForSomeChain(const std::string& text) {
    CSVParse parser(",");
    parser.parseString(text, "\n");
    for (unsigned row = 0; row < parser.table.size(); ++row) {
        const int size = std::atoi(parser.getData(row, 0));
        // Text that is not a number reads as 0, so a heading line fails the size test and is
        // passed over. A row "3,50" counts; "40,500" does not, since no chain has 40 blocks, and
        // "3,0" pays nothing.
        if (size >= 1 && size <= kLargestChain && std::atoi(parser.getData(row, 1)) != 0) {
            return true;
        }
    }
    return false;
}

std::string tableProblem(const char* name) {
    auto& files = engine::Files::shared();
    const std::string path = files.fullPath(name);
    if (path.empty()) {
        return std::string(name) + " is missing from the asset root " + files.assetRoot();
    }
    std::error_code error;
    // Asked before opening, because on some systems a folder opens as a stream and fails only at
    // the first read.
    if (fs::is_directory(path, error)) {
        return path + " cannot be read (it is a folder)";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return path + " cannot be read (" + std::strerror(errno) + ")";
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return path + " cannot be read (" + std::strerror(errno) + ")";
    }
    // The reader stops at a NUL, as CSVParse does.
    text.resize(std::min(text.size(), text.find('\0')));
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return path + " is empty";
    }
    if (!paysForSomeChain(text)) {
        return path + " holds no points for any chain size";
    }
    return {};
}

}  // namespace

std::string RuleTables::problem() {
    if (std::string problem = rootProblem(engine::Files::shared().assetRoot()); !problem.empty()) {
        return problem;
    }
    return tableProblem(kScoreTable);
}
