/*
 * Takes a non-blocking exclusive flock on a file in the folder and keeps the descriptor open,
 * because closing it is what releases the lock. The state stays Unavailable unless the lock is
 * gained or found to be held elsewhere.
 */
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

namespace {

pid_t pidIn(int fd) {
    char text[32] = {};
    // One byte is left unread so the text stays zero-terminated for atol.
    const ssize_t count = pread(fd, text, sizeof text - 1, 0);
    return count > 0 ? static_cast<pid_t>(std::atol(text)) : 0;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::string& directory) {
    const std::string file = (std::filesystem::path(directory) / kFileName).string();
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock also works on a read-only descriptor; the process id is then not written.
    if (fd_ < 0) {
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) {
        return;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            state_ = State::HeldByAnother;
            holder_ = pidIn(fd_);
        }
        return;
    }
    state_ = State::Held;
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, so a shorter id leaves no digits of a longer one behind.
    if (ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace engine
