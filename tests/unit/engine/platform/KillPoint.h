#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A pipe between a test and a child it has forked, so the test can kill the child with SIGKILL
// at the exact point the child chooses: nothing in the child gets a chance to close or flush
// after that point. Make it before fork(); the child calls reached(), the test
// killWhenReached(child). Each side closes only what the other does not use.
class KillPoint {
  public:
    struct Outcome {
        bool reported = false;        // the child reached its point (and did not exit before)
        bool killedBySignal = false;  // it died by the kill, not by an exit of its own
    };

    // False when the pipe cannot be made; then nothing may be forked on it.
    bool open() { return pipe(channel_) == 0; }

    // In the child: tells the test the point is reached and waits there to be killed.
    [[noreturn]] void reached() const {
        char done = 1;
        if (write(channel_[1], &done, 1) != 1) {
            _exit(2);
        }
        while (true) {
            pause();
        }
    }

    // In the test: waits for the child's report (or its end), then kills and reaps it.
    Outcome killWhenReached(pid_t child) {
        close(channel_[1]);
        char done = 0;
        Outcome outcome;
        outcome.reported = read(channel_[0], &done, 1) == 1;
        close(channel_[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        outcome.killedBySignal = WIFSIGNALED(status);
        return outcome;
    }

  private:
    int channel_[2] = {-1, -1};
};
