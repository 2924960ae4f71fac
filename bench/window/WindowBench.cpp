// The quorvel program in a real window on a private Xvfb display (Mesa's software GL), measured
// from outside against the floor program (an SDL2 window presented once) in the same run:
//
// - start: from starting the process to its first presented frame, floor and game interleaved
//   run by run, with the resident memory at that frame and the game's start trace (the median
//   moment of each mark, written to $QUORVEL_TRACE_OUT when set);
// - idle: the share of a core the game uses while its board waits for the player;
// - memory: the peak resident memory of twenty autoplayed games, the pictures uploaded to
//   Mesa's GL as in the window and at its size (the frames themselves are not drawn);
// - frames: the wall time of every frame drawn over one whole game the bot plays in the window
//   (p50, p99, max), the program writing them to $QUORVEL_FRAME_TIMES; `tour` has the bot
//   visit every screen around the game between its moves.
//
// QUORVEL_PROGRAM_BEFORE, when set, names an earlier build of the program: it is measured in the
// same way in the same run, for before-and-after ratios. QUORVEL_PINNED=1 starts every program,
// and the X server they draw on, under `taskset` on two cores with Mesa's rasteriser on two
// threads: cores 0 and 1, or the list in QUORVEL_PINNED_CORES (such as "2,3").

#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "engine/platform/SettingsStore.h"
#include "main/WindowFit.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kStartRuns = 15;
constexpr int kStartAttempts = 3;

bool pinned() {
    const char* value = std::getenv("QUORVEL_PINNED");
    return value && std::string(value) == "1";
}

std::string pinnedCores() {
    const char* cores = std::getenv("QUORVEL_PINNED_CORES");
    return cores && *cores ? cores : "0,1";
}

fs::path workFolder(const std::string& name) {
    // One per process: two runs of the benchmark may overlap.
    fs::path folder = fs::temp_directory_path() /
                      ("quorvel-window-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A display number no X server uses now.
int freeDisplay() {
    for (int display = 90; display < 190; ++display) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(display)) &&
            !fs::exists("/tmp/.X" + std::to_string(display) + "-lock")) {
            return display;
        }
    }
    return -1;
}

std::vector<std::string> command(std::vector<std::string> arguments) {
    if (pinned()) {
        arguments.insert(arguments.begin(), {"/usr/bin/taskset", "-c", pinnedCores()});
    }
    return arguments;
}

// One Xvfb for the whole run, stopped when the program ends. Pinned runs put it on the same two
// cores as the programs, as on a machine of two cores.
const std::string& display() {
    static std::optional<ChildProcess> server;
    static std::string name;
    if (!name.empty()) {
        return name;
    }
    const int number = freeDisplay();
    if (number < 0) {
        return name;
    }
    const std::string candidate = ":" + std::to_string(number);
    server = ChildProcess::start(
        command({"/usr/bin/Xvfb", candidate, "-screen", "0",
                 std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                 "-nolisten", "tcp"}));
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int wait = 0; server && wait < 100 && !fs::exists(socket); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fs::exists(socket)) {
        name = candidate;
    }
    return name;
}

std::vector<std::string> windowEnvironment(const fs::path& trace) {
    std::vector<std::string> environment{"DISPLAY=" + display(), "SDL_VIDEODRIVER=x11",
                                         "SDL_AUDIODRIVER=dummy",
                                         "QUORVEL_START_TRACE=" + trace.string()};
    if (pinned()) {
        environment.emplace_back("LP_NUM_THREADS=2");
    }
    return environment;
}

// A data directory whose player is past the first launch and the tutorial, so the board shows.
void seasonedPlayer(const fs::path& data) {
    fs::remove_all(data);
    engine::SettingsStore store(data.string());
    store.setBool("key_first_launch", false);
    store.setBool("user_did_finish_tutorial", true);
}

struct Mark {
    double ms = 0;
    long residentKb = 0;
    std::string what;
};

std::vector<Mark> readTrace(const fs::path& trace, Clock::time_point begin) {
    std::vector<Mark> marks;
    std::ifstream in(trace);
    std::string line;
    const auto origin = std::chrono::nanoseconds(begin.time_since_epoch()).count();
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        long long ns = 0;
        Mark mark;
        if (fields >> ns >> mark.residentKb && std::getline(fields >> std::ws, mark.what)) {
            mark.ms = static_cast<double>(ns - origin) / 1e6;
            marks.push_back(mark);
        }
    }
    return marks;
}

// Done at the first present; a program that showed a frame drawn before its renderer ("early
// frame drawn", then shown) is followed on to its renderer's own first present.
bool presented(const fs::path& trace) {
    std::ifstream in(trace);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto has = [&text](const char* line) { return text.find(line) != std::string::npos; };
    if (has(" early frame drawn\n") && !has(" early frame not shown\n")) {
        return has(" renderer's first present\n");
    }
    return has(" first present\n");
}

// One start of a program to its first present: every mark it wrote, the present among them.
std::optional<std::vector<Mark>> startOnce(const std::vector<std::string>& arguments,
                                           const fs::path& folder) {
    const fs::path trace = folder / "trace.txt";
    fs::remove(trace);
    const auto begin = Clock::now();
    // What the program says goes to a file beside the trace, where a failed start can be read.
    auto child = ChildProcess::start(command(arguments), (folder / "output.txt").string(),
                                     windowEnvironment(trace));
    if (!child) {
        return std::nullopt;
    }
    const auto limit = begin + std::chrono::seconds(20);
    while (child->running() && !presented(trace) && Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    child->kill(SIGTERM);
    child->wait();
    std::vector<Mark> marks = readTrace(trace, begin);
    const bool shown = std::any_of(marks.begin(), marks.end(),
                                   [](const Mark& mark) { return mark.what == "first present"; });
    if (!shown) {
        return std::nullopt;
    }
    return marks;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The runs of one program: the median moment and resident memory of every mark, in the order
// of the first run.
class StartRuns {
  public:
    void add(const std::vector<Mark>& marks) {
        if (order_.empty()) {
            for (const Mark& mark : marks) {
                order_.push_back(mark.what);
            }
        }
        for (const Mark& mark : marks) {
            ms_[mark.what].push_back(mark.ms);
            kb_[mark.what].push_back(static_cast<double>(mark.residentKb));
        }
    }
    double presentMs() const { return medianOf(ms_, "first present"); }
    double presentMb() const { return medianOf(kb_, "first present") / 1024.0; }
    std::string table(const std::string& title) const {
        std::ostringstream out;
        out << "### " << title << "\n\n| mark | ms from exec | step ms | resident MB |\n"
            << "|---|---|---|---|\n";
        double before = 0;
        for (const std::string& what : order_) {
            const double ms = medianOf(ms_, what);
            out << "| " << what << " | " << static_cast<int>(ms + 0.5) << " | "
                << static_cast<int>(std::max(0.0, ms - before) + 0.5) << " | "
                << static_cast<int>(medianOf(kb_, what) / 1024.0 + 0.5) << " |\n";
            before = ms;
        }
        return out.str() + "\n";
    }

  private:
    static double medianOf(const std::map<std::string, std::vector<double>>& values,
                           const std::string& what) {
        const auto found = values.find(what);
        return found == values.end() ? 0 : median(found->second);
    }

    std::vector<std::string> order_;
    std::map<std::string, std::vector<double>> ms_;
    std::map<std::string, std::vector<double>> kb_;
};

std::string beforeProgram() {
    const char* path = std::getenv("QUORVEL_PROGRAM_BEFORE");
    return path && fs::exists(path) ? path : "";
}

// The window the game opens on this screen, which the floor opens too.
engine::Size gameWindow() {
    return WindowFit::initialSize(
        {750, 1334}, {static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
}

void writeTraces(const std::map<std::string, StartRuns>& runs) {
    const char* out = std::getenv("QUORVEL_TRACE_OUT");
    if (!out) {
        return;
    }
    std::ofstream file(out);
    file << "Start traces, " << (pinned() ? "pinned to cores " + pinnedCores() : "on all cores")
         << ": medians of " << kStartRuns << " runs each.\n\n";
    for (const auto& [name, program] : runs) {
        file << program.table(name);
    }
}

void BM_StartToFirstPresent(benchmark::State& state) {
    if (display().empty()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const fs::path folder = workFolder("start");
    const engine::Size size = gameWindow();
    std::map<std::string, std::vector<std::string>> programs{
        {"floor",
         {QUORVEL_FLOOR_PROGRAM, std::to_string(static_cast<int>(size.width)),
          std::to_string(static_cast<int>(size.height))}},
        {"after", {QUORVEL_PROGRAM, "--data-dir", (folder / "data").string()}}};
    if (!beforeProgram().empty()) {
        programs["before"] = {beforeProgram(), "--data-dir", (folder / "data").string()};
    }
    std::map<std::string, StartRuns> runs;
    std::map<std::string, int> failedStarts;
    for (auto _ : state) {
        for (int run = 0; run < kStartRuns; ++run) {
            for (const auto& [name, arguments] : programs) {
                // A start that shows no frame (the earlier build's SDL sometimes finds no X11
                // when it starts its video the second or third time) is tried again, and counted.
                std::optional<std::vector<Mark>> marks;
                for (int attempt = 0; attempt < kStartAttempts && !marks; ++attempt) {
                    seasonedPlayer(folder / "data");
                    marks = startOnce(arguments, folder);
                    failedStarts[name] += marks ? 0 : 1;
                }
                if (!marks) {
                    std::ifstream output(folder / "output.txt");
                    const std::string said((std::istreambuf_iterator<char>(output)),
                                           std::istreambuf_iterator<char>());
                    state.SkipWithError(("no first present from " + name + ": " + said).c_str());
                    return;
                }
                runs[name].add(*marks);
            }
        }
    }
    const double floor = runs["floor"].presentMs();
    for (const auto& [name, program] : runs) {
        state.counters[name + " ms"] = program.presentMs();
        state.counters[name + " MB"] = program.presentMb();
        state.counters[name + " failed starts"] = failedStarts[name];
        if (name != "floor") {
            state.counters[name + "/floor"] = program.presentMs() / floor;
        }
    }
    writeTraces(runs);
    fs::remove_all(folder);
}
BENCHMARK(BM_StartToFirstPresent)->Unit(benchmark::kSecond)->Iterations(1);

// The share of one core the program uses in its window while the board waits, sampled over
// twenty seconds once the splash and the tray have settled: the whole process, and of it SDL's
// audio thread (mixing the music as it decodes it).
struct IdleShare {
    double process = -1;
    double audio = -1;
};

IdleShare idleShare(const std::string& program, const fs::path& folder) {
    seasonedPlayer(folder / "data");
    auto child = ChildProcess::start(command({program, "--data-dir", (folder / "data").string()}),
                                     "", windowEnvironment(folder / "trace.txt"));
    if (!child) {
        return {};
    }
    std::this_thread::sleep_for(std::chrono::seconds(7));
    const double before = child->cpuSecondsSoFar();
    const double audioBefore = child->threadCpuSecondsSoFar("SDLAudio");
    const auto begin = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(20));
    const double used = child->cpuSecondsSoFar() - before;
    const double audio = child->threadCpuSecondsSoFar("SDLAudio") - audioBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
    child->kill(SIGTERM);
    child->wait();
    return {used / wall, audio / wall};
}

void BM_IdleBoardInWindow(benchmark::State& state) {
    if (display().empty()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const fs::path folder = workFolder("idle");
    for (auto _ : state) {
        const IdleShare after = idleShare(QUORVEL_PROGRAM, folder);
        state.counters["after % of a core"] = 100 * after.process;
        state.counters["after audio % of a core"] = 100 * after.audio;
        if (!beforeProgram().empty()) {
            const IdleShare before = idleShare(beforeProgram(), folder);
            state.counters["before % of a core"] = 100 * before.process;
            state.counters["before audio % of a core"] = 100 * before.audio;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_IdleBoardInWindow)->Unit(benchmark::kSecond)->Iterations(1);

// Peak resident memory of twenty autoplayed games whose pictures go to Mesa's GL through SDL's
// "opengl" renderer on the offscreen video driver, in a frame of the window's size (pictures
// are held at the size that window shows them).
double twentyGamesPeakMb(const std::string& program, const fs::path& folder) {
    const engine::Size window = gameWindow();
    const std::string frameSize = std::to_string(static_cast<int>(window.width)) + "x" +
                                  std::to_string(static_cast<int>(window.height));
    fs::remove_all(folder / "data");
    std::vector<std::string> environment{"SDL_RENDER_DRIVER=opengl", "SDL_AUDIODRIVER=dummy"};
    if (pinned()) {
        environment.emplace_back("LP_NUM_THREADS=2");
    }
    auto child = ChildProcess::start(
        command({program, "--headless", "--autoplay", "--games", "20", "--seed", "12",
                 "--frame-size", frameSize, "--data-dir", (folder / "data").string()}),
        "", environment);
    if (!child) {
        return -1;
    }
    const auto exit = child->wait();
    if (!exit.exited || exit.code != 0) {
        return -1;
    }
    return static_cast<double>(exit.maxResidentKb) / 1024.0;
}

void BM_PeakMemoryTwentyGames(benchmark::State& state) {
    const fs::path folder = workFolder("memory");
    for (auto _ : state) {
        state.counters["after peak MB"] = twentyGamesPeakMb(QUORVEL_PROGRAM, folder);
        if (!beforeProgram().empty()) {
            state.counters["before peak MB"] = twentyGamesPeakMb(beforeProgram(), folder);
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_PeakMemoryTwentyGames)->Unit(benchmark::kSecond)->Iterations(1);

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

// The drawn frames of one autoplayed game in the window, in milliseconds; empty when the game
// did not end cleanly.
std::vector<double> windowGameFrames(const std::string& program, const std::string& mode,
                                     const fs::path& folder) {
    seasonedPlayer(folder / "data");
    const fs::path times = folder / "frames.txt";
    fs::remove(times);
    std::vector<std::string> environment = windowEnvironment(folder / "trace.txt");
    environment.push_back("QUORVEL_FRAME_TIMES=" + times.string());
    auto child =
        ChildProcess::start(command({program, "--autoplay=" + mode, "--games", "1", "--seed", "12",
                                     "--data-dir", (folder / "data").string()}),
                            "", environment);
    if (!child) {
        return {};
    }
    const auto exit = child->wait();
    std::vector<double> frames;
    std::ifstream in(times);
    unsigned long number = 0;
    double ms = 0;
    while (exit.exited && in >> number >> ms) {
        frames.push_back(ms);
    }
    return frames;
}

void reportWindowFrames(benchmark::State& state, const std::string& name,
                        const std::vector<double>& frames) {
    state.counters[name + " frames"] = static_cast<double>(frames.size());
    state.counters[name + " p50 ms"] = percentile(frames, 0.50);
    state.counters[name + " p99 ms"] = percentile(frames, 0.99);
    state.counters[name + " max ms"] = percentile(frames, 1.0);
    state.counters[name + " over 16.7 ms"] = static_cast<double>(
        std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; }));
}

void autoplayedGameInWindow(benchmark::State& state, const std::string& mode) {
    if (display().empty()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const fs::path folder = workFolder("frames-" + mode);
    for (auto _ : state) {
        reportWindowFrames(state, "after", windowGameFrames(QUORVEL_PROGRAM, mode, folder));
        if (!beforeProgram().empty()) {
            reportWindowFrames(state, "before", windowGameFrames(beforeProgram(), mode, folder));
        }
    }
    fs::remove_all(folder);
}

void BM_AutoplayedGameFramesInWindow(benchmark::State& state) {
    autoplayedGameInWindow(state, "play");
}
BENCHMARK(BM_AutoplayedGameFramesInWindow)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TouredGameFramesInWindow(benchmark::State& state) {
    autoplayedGameInWindow(state, "tour");
}
BENCHMARK(BM_TouredGameFramesInWindow)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
