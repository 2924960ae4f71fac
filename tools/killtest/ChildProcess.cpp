#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(std::vector<char*>& argv, std::vector<char*>& environment, int output) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (output > STDERR_FILENO) {
        close(output);
    }
    execve(argv[0], argv.data(), environment.data());
    _exit(127);
}

// The current environment with `added` ("NAME=value") replacing entries of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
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

std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// User and system CPU seconds in a /proc "stat" file of a process or a thread.
double cpuSecondsIn(const std::string& statPath) {
    std::ifstream stat(statPath);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces; the fields counted after it are plain.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            utime = std::atoll(field.c_str());
        } else if (index == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

std::optional<ChildProcess> ChildProcess::start(const std::vector<std::string>& arguments,
                                                const std::string& outputFile,
                                                const std::vector<std::string>& environment) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = mergedEnvironment(environment);
    std::vector<char*> argv = pointersTo(argumentTexts);
    std::vector<char*> envp = pointersTo(environmentTexts);
    const char* target = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    const int output = open(target, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (output < 0) {
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execChild(argv, envp, output);
    }
    close(output);
    if (pid < 0) {
        return std::nullopt;
    }
    return ChildProcess(pid);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), exit_(other.exit_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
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
        reap(0);
    }
    return exit_.value_or(Exit{});
}

void ChildProcess::reap(int options) {
    int status = 0;
    rusage usage{};
    const pid_t done = wait4(pid_, &status, options, &usage);
    if (done == 0 || (done < 0 && errno == EINTR)) {
        return;
    }
    Exit exit;
    if (done == pid_) {
        exit.exited = WIFEXITED(status);
        exit.code = exit.exited ? WEXITSTATUS(status) : -1;
        exit.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        exit.maxResidentKb = usage.ru_maxrss;
        exit.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    exit_ = exit;
}

double ChildProcess::cpuSecondsSoFar() const {
    return cpuSecondsIn("/proc/" + std::to_string(pid_) + "/stat");
}

double ChildProcess::threadCpuSecondsSoFar(const std::string& prefix) const {
    namespace fs = std::filesystem;
    double total = 0.0;
    std::error_code error;
    for (const auto& thread :
         fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream comm(thread.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) {
            total += cpuSecondsIn((thread.path() / "stat").string());
        }
    }
    return total;
}
