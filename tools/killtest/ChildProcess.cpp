/*
 * Runs a program through fork and execve and follows it until the kernel hands over its exit
 * status. `pid_` and `exit_` carry the state: while `exit_` is empty the child has not been
 * reaped, and `reap` is where it is first filled. `running`, `wait`, the destructor and move
 * assignment all lead there, without blocking or with it. Once `exit_` is set no signal is sent,
 * since the system may have given the pid to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(std::vector<char*>& argv, std::vector<char*>& environment, int output) {
    // The copies made by `dup2` do not inherit close-on-exec, so the output stays open in the new
    // program although the original descriptor closes.
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (output > STDERR_FILENO) {
        close(output);
    }
    execve(argv[0], argv.data(), environment.data());
    // Reached only when `execve` fails. `_exit` skips exit handlers and does not flush the stdio
    // buffers copied from the parent, which would print their text twice. The parent learns of the
    // failure as exit code 127.
    _exit(127);
}

// The current environment with `added` ("NAME=value") replacing entries of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The name keeps its '=', so an added "PATH=/x" replaces "PATH=..." but leaves
        // "PATHEXT=..." alone.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& extra : added) {
            replaced |= extra.rfind(name, 0) == 0;
        }
        if (!replaced) {
            merged.push_back(text);
        }
    }
    merged.insert(merged.end(), added.begin(), added.end());
    return merged;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged. The closing null
// marks the end of the list for `execve`.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The CPU seconds a thread has run, to the nanosecond, from its /proc "schedstat" file (the
// "stat" file counts in clock ticks of 10 ms, a twentieth of an idle window's use).
double threadCpuSecondsIn(const std::filesystem::path& thread) {
    std::ifstream schedstat(thread / "schedstat");
    long long nanoseconds = 0;
    // The first number in the file is the time spent on the CPU. A thread that has ended meanwhile
    // has no file and counts as 0.
    return schedstat >> nanoseconds ? static_cast<double>(nanoseconds) / 1e9 : 0.0;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                                const std::string& outputFile,
                                                const std::vector<std::string>& environment) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    // The texts and pointer arrays are built before the fork, because the child must not allocate
    // memory between fork and exec.
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = mergedEnvironment(environment);
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(environmentTexts);
    const char* target = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    // Appending keeps what an existing file already holds.
    const int output = open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (output < 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execChild(argv, envp, output);
    }
    // The child has its own copy of the descriptor, so the parent closes this one whether or not
    // the fork succeeded.
    close(output);
    if (pid < 0) {
        return std::nullopt;
    }
    return ChildProcess(pid);
}

// The source is left with pid -1, so its destructor neither kills nor waits for the child that
// moved here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exit_(other.exit_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended and reaped first; overwriting its pid would leave nobody
        // to do so.
        if (pid_ > 0 && !exit_) {
            kill(SIGKILL);
            wait();
        }
        pid_ = std::exchange(other.pid_, -1);
        exit_ = other.exit_;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exit_) {
        kill(SIGKILL);
        wait();
    }
}

bool ChildProcess::running() {
    if (!exit_) {
        reap(WNOHANG);
    }
    return !exit_;
}

void ChildProcess::kill(int signal) {
    if (pid_ > 0 && !exit_) {
        ::kill(pid_, signal);
    }
}

ChildProcess::Exit ChildProcess::wait() {
    while (!exit_ && pid_ > 0) {
        // An interrupted call returns with `exit_` still empty, hence the loop.
        reap(0);
    }
    return exit_.value_or(Exit{});
}

void ChildProcess::reap(int options) {
    int status = 0;
    rusage usage{};
    const pid_t done = wait4(pid_, &status, options, &usage);
    // 0 means that `WNOHANG` found the child still running; `EINTR` means that a signal broke the
    // call off. Neither is an end, so `exit_` stays empty.
    if (done == 0 || (done < 0 && errno == EINTR)) {
        return;
    }
    Exit exit;
    if (done == pid_) {
        exit.exited = WIFEXITED(status);
        // A child that returns 3 gives code 3 and signal 0; one ended by SIGKILL gives code -1 and
        // signal 9.
        exit.code = exit.exited ? WEXITSTATUS(status) : -1;
        exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        exit.maxResidentKb = usage.ru_maxrss;
        exit.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // Also set when `wait4` fails for another reason, with the default values, so that `wait`
    // cannot loop forever.
    exit_ = exit;
}

// The process's CPU clock: every thread's time to the nanosecond, those that ended included.
double ChildProcess::cpuSecondsSoFar() const {
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid_, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return 0.0;
    }
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

double ChildProcess::threadCpuSecondsSoFar(const std::string& prefix) const {
    namespace fs = std::filesystem;
    double total = 0.0;
    std::error_code error;
    for (const auto& thread :
         fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream comm(thread.path() / "comm");
        std::string name;
        // Linux cuts thread names to 15 characters, so a longer prefix matches nothing.
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) {
            total += threadCpuSecondsIn(thread.path());
        }
    }
    return total;
}
