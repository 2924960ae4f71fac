/*
 * Writes the text from describe_ to a file, but only when it differs from the last text written
 * successfully. refresh updates written_ only after write has succeeded, so a failed text is tried
 * again at the next call, even unchanged.
 */
#include "main/StatusFile.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "engine/base/FileReplacement.h"

StatusFile::StatusFile(std::string path, std::function<std::string()> describe)
    : path_(std::move(path)), describe_(std::move(describe)) {}

bool StatusFile::refresh() {
    std::string text = describe_();
    // written_ starts empty, so without writtenOnce_ an empty first text would pass as already
    // written.
    if (writtenOnce_ && text == written_) {
        return true;
    }
    if (!write(text)) {
        if (!failureSaid_) {
            std::fprintf(stderr, "quorvel: cannot write the status file %s\n", path_.c_str());
            failureSaid_ = true;
        }
        return false;
    }
    written_ = std::move(text);
    writtenOnce_ = true;
    return true;
}

bool StatusFile::write(const std::string& text) const {
    engine::FileReplacement replacement(path_);
    std::FILE* file = std::fopen(replacement.temporaryPath().c_str(), "w");
    if (!file) {
        return false;
    }
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so the file is closed even after a short write, and a failed flush
    // prevents the commit.
    return std::fclose(file) == 0 && whole && replacement.commit();
}

std::string StatusFile::valueOf(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // The space must follow directly: "time" finds 12 in "time 12" but skips "timer 12".
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
            line[name.size()] == ' ') {
            return line.substr(name.size() + 1);
        }
    }
    return "";
}
