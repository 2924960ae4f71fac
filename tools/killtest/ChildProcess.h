#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// One program started as a child process: its standard output and error go to a file (or are
// discarded), and it is waited for exactly once. The object owns the child: destroying it while
// the child still runs kills it with SIGKILL and reaps it, so no test leaves a process behind.
class ChildProcess {
  public:
    struct Exit {
        bool exited = false;  // ended by itself (then `code`), otherwise by `signal`
        int code = -1;
        int signal = 0;
        long maxResidentKb = 0;   // peak resident memory of the child
        double cpuSeconds = 0.0;  // user and system time of the child
    };

    // Starts `arguments[0]` (a path) with the rest as its arguments and `environment` entries
    // ("NAME=value") added to the current environment. Output goes to `outputFile`, or nowhere
    // when it is empty. Empty when the program could not be started.
    static std::optional<ChildProcess> start(const std::vector<std::string>& arguments,
                                             const std::string& outputFile = "",
                                             const std::vector<std::string>& environment = {});

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // True while the child has not ended; never blocks.
    bool running();
    void kill(int signal);
    // Blocks until the child ends (at once when it already has).
    Exit wait();
    // CPU seconds the running child has used so far, to the nanosecond (its CPU clock).
    double cpuSecondsSoFar() const;
    // The same for those of its threads whose name begins with `prefix` (from /proc), while
    // they run.
    double threadCpuSecondsSoFar(const std::string& prefix) const;

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    void reap(int options);

    pid_t pid_ = -1;
    std::optional<Exit> exit_;
};
