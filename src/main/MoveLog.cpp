/*
 * Joins the stored values into one escaped line and appends it to a file held open for the
 * object's life; when the open fails, append does nothing.
 */
#include "main/MoveLog.h"

MoveLog::MoveLog(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

MoveLog::~MoveLog() {
    if (file_) {
        std::fclose(file_);
    }
}

std::string MoveLog::escaped(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        // Without doubling, a stored backslash followed by the letter n would read the same as an
        // escaped newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string MoveLog::line(const SavedGameWatch::Values& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i ? "\t" : "") + escaped(values[i]);
    }
    return text + '\n';
}

void MoveLog::append(const SavedGameWatch::Values& values) {
    if (!file_) {
        return;
    }
    const std::string text = line(values);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}
