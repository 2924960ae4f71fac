#pragma once

#include <cstdio>
#include <string>

#include "main/SavedGameWatch.h"

// The --move-log file: one line per stored move with the four stored values of the unfinished
// game exactly as stored, separated by tabs, a newline in a value written as "\n" and a
// backslash as "\\". Each line is on disk (flushed) when `append` returns.
class MoveLog {
  public:
    // Appends to `path`; `isOpen()` tells whether the file could be opened.
    explicit MoveLog(const std::string& path);
    ~MoveLog();
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void append(const SavedGameWatch::Values& values);

    static std::string escaped(const std::string& value);
    static std::string line(const SavedGameWatch::Values& values);

  private:
    std::FILE* file_ = nullptr;
};
