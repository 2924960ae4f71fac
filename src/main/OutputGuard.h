#pragma once

#include <string>

struct ProgramOptions;

// The files a run writes besides the store (the recording, the screenshot, the move log, the
// status file) must never be a file of the store: one that resolves to the data folder's
// settings.db, its -wal, -shm or -journal, or quorvel.lock (through links, also a link to
// nothing yet, through "..", or as a hard link to the same file) would destroy what the player
// has stored, so the run is refused before anything is written.
class OutputGuard {
  public:
    // The first output flag whose file is a store file, as a message naming the flag and the
    // file; empty when none is.
    static std::string problem(const ProgramOptions& options, const std::string& dataDirectory);
    // The store file of `dataDirectory` that `path` names; empty when it names none.
    static std::string storeFileNamedBy(const std::string& path, const std::string& dataDirectory);
};
