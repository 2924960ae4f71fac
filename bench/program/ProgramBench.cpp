// The quorvel program as a user starts it, measured from outside: the time from starting the
// process to its first drawn frame on disk, the peak resident memory over a whole autoplayed
// game, and the CPU an idle board costs on the real clock.

#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "engine/platform/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path workFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("quorvel-program-bench-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A data directory whose player is past the first launch and the tutorial, so the board shows.
void seasonedPlayer(const fs::path& data) {
    engine::SettingsStore store(data.string());
    store.setBool("key_first_launch", false);
    store.setBool("user_did_finish_tutorial", true);
}

// From fork to the first frame's screenshot written in full (a run of no game time captures
// the first frame and ends); the PNG encoding of that frame is included.
void BM_StartToFirstFrame(benchmark::State& state) {
    const fs::path folder = workFolder("first-frame");
    for (auto _ : state) {
        const fs::path shot = folder / "first.png";
        fs::remove(shot);
        const auto begin = Clock::now();
        auto child =
            ChildProcess::start({QUORVEL_PROGRAM, "--headless", "--seconds", "0", "--screenshot",
                                 shot.string(), "--data-dir", (folder / "data").string()});
        if (!child) {
            state.SkipWithError("cannot start the program");
            return;
        }
        while (child->running() && !fs::exists(shot)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const auto end = Clock::now();
        child->wait();
        if (!fs::exists(shot)) {
            state.SkipWithError("no first frame was written");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak resident memory of a process that plays one whole game through the screens, drawn
// offscreen, from start to exit.
void BM_PeakMemoryOverAGame(benchmark::State& state) {
    const fs::path folder = workFolder("peak-memory");
    double peakMb = 0;
    for (auto _ : state) {
        fs::remove_all(folder / "data");
        auto child =
            ChildProcess::start({QUORVEL_PROGRAM, "--headless", "--autoplay", "--games", "1",
                                 "--seed", "12", "--data-dir", (folder / "data").string()});
        if (!child) {
            state.SkipWithError("cannot start the program");
            return;
        }
        const auto exit = child->wait();
        if (!exit.exited || exit.code != 0) {
            state.SkipWithError("the autoplayed game did not end cleanly");
            return;
        }
        peakMb = std::max(peakMb, static_cast<double>(exit.maxResidentKb) / 1024.0);
    }
    state.counters["peak MB"] = peakMb;
    fs::remove_all(folder);
}
BENCHMARK(BM_PeakMemoryOverAGame)->Unit(benchmark::kSecond)->Iterations(1);

// The share of one core that the program uses while the board waits for the player, on the real
// clock: sampled over five seconds once the splash is over.
void BM_IdleBoardCpu(benchmark::State& state) {
    const fs::path folder = workFolder("idle");
    seasonedPlayer(folder / "data");
    double share = 0;
    for (auto _ : state) {
        auto child = ChildProcess::start(
            {QUORVEL_PROGRAM, "--headless", "--data-dir", (folder / "data").string()});
        if (!child) {
            state.SkipWithError("cannot start the program");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double before = child->cpuSecondsSoFar();
        const auto begin = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const double used = child->cpuSecondsSoFar() - before;
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        child->kill(SIGTERM);
        child->wait();
        share = used / wall;
    }
    state.counters["% of a core"] = share * 100.0;
    fs::remove_all(folder);
}
BENCHMARK(BM_IdleBoardCpu)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
