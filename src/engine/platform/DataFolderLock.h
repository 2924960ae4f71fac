#pragma once

#include <sys/types.h>

#include <string>

namespace engine {

// An advisory lock on "quorvel.lock" in a data folder, held while the object lives (and let go
// by the system when the process ends, however it ends), so that one program at a time writes
// to the folder. The file holds the process id of its holder.
class DataFolderLock {
  public:
    enum class State { Held, HeldByAnother, Unavailable };

    static constexpr const char* kFileName = "quorvel.lock";

    explicit DataFolderLock(const std::string& directory);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // The holder's process id when another holds the lock; 0 when it is not known.
    pid_t holder() const { return holder_; }

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    pid_t holder_ = 0;
};

}  // namespace engine
