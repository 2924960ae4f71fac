#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "main/StatusFile.h"
#include "unit/engine/platform/TempDirectory.h"
#include "window/OtherWindow.h"
#include "window/ProgramRun.h"
#include "window/WindowClose.h"

namespace {

namespace fs = std::filesystem;

// A child process started with arguments and extra environment entries; stopped (SIGTERM,
// then SIGKILL) when the object goes, unless it already ended.
class Child {
  public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
        // The given entries take the place of inherited ones of the same name.
        std::vector<std::string> entries = environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string inherited = *entry;
            const std::string name = inherited.substr(0, inherited.find('=') + 1);
            if (std::none_of(environment.begin(), environment.end(),
                             [&](const std::string& e) { return e.rfind(name, 0) == 0; })) {
                entries.push_back(inherited);
            }
        }
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        envp.reserve(entries.size() + 1);
        for (const std::string& entry : entries) {
            envp.push_back(const_cast<char*>(entry.c_str()));
        }
        envp.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGTERM);
            if (!waitFor(std::chrono::seconds(5))) {
                kill(pid_, SIGKILL);
                waitFor(std::chrono::seconds(5));
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The exit status once the child has ended within `limit`; -1 when it did not end or died
    // of a signal.
    int waitFor(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!status_ && std::chrono::steady_clock::now() < until) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return status_ ? *status_ : -1;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

std::string savedBoard(const std::string& dataDir) {
    const auto stored = storedValues(dataDir + "/settings.db");
    const auto found = stored.find("key_saved_board_data");
    return found == stored.end() ? std::string() : found->second.substr(2);
}

// The day counter of a stored board (its first line is score, days, torch blocks).
int storedDays(const std::string& board) {
    const auto comma = board.find(',');
    return comma == std::string::npos ? -1 : std::atoi(board.c_str() + comma + 1);
}

// The processor time (user and system, in clock ticks) a process has used, from /proc.
long processorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::atol(field.c_str());
        } else if (index == 15) {
            system = std::atol(field.c_str());
            break;
        }
    }
    return user + system;
}

}  // namespace

// The real window on a virtual X server, driven by synthetic mouse events through xdotool: a
// game played for a few moves survives closing the window and comes back on the next start.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool")) {
            GTEST_SKIP() << "Xvfb and xdotool are needed";
        }
        // Past the first launch, so no how-to-play pages cover the board.
        {
            engine::SettingsStore store(data.path());
            store.setBool("key_first_launch", false);
            store.setBool("user_did_finish_tutorial", true);
        }
        // Xvfb picks a free display itself and writes its number to the pipe once it listens:
        // window tests run side by side, and no two of them may guess the same number.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                     "1280x1024x24", "-nolisten", "tcp"},
            std::vector<std::string>{});
        close(ready[1]);
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        ASSERT_TRUE(server->started());
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display = ":" + number;
    }

    void TearDown() override {
        game.reset();
        manager.reset();
        server.reset();
    }

    // Minimising and moving the focus need a window manager; false when there is none.
    bool startWindowManager() {
        if (!fs::exists("/usr/bin/openbox")) {
            return false;
        }
        manager = std::make_unique<Child>(std::vector<std::string>{"openbox", "--sm-disable"},
                                          std::vector<std::string>{"DISPLAY=" + display});
        return manager->started();
    }

    unsigned long activeWindow() const {
        return std::strtoul(xdotool("getactivewindow").c_str(), nullptr, 10);
    }

    // The program's status file (--status-file) and one of its values.
    std::string statusFile() const { return data.file("status.txt"); }
    std::string status(const std::string& name) const {
        std::ifstream in(statusFile());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        return StatusFile::valueOf(text, name);
    }
    long statusTime() const { return std::atol(status("time").c_str()); }
    bool waitForScreen(const std::string& screen, std::chrono::seconds limit) const {
        return waitUntil([&] { return status("screen") == screen; }, limit);
    }

    void click(unsigned long window, int x, int y) const {
        xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                std::to_string(y) + " click 1");
    }

    // Clicks the window points in turn, a second apart, until `screen` is on the stage; a click
    // that came while a screen was still moving in is tried again.
    bool clickUntil(unsigned long window, const std::vector<std::pair<int, int>>& points,
                    const std::string& screen) const {
        for (int attempt = 0; attempt < 5; ++attempt) {
            for (const auto& [x, y] : points) {
                click(window, x, y);
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
            if (waitForScreen(screen, std::chrono::seconds(10))) {
                return true;
            }
        }
        return false;
    }

    // From the game to the rewarded video's countdown, as a player goes there in a 375 x 667
    // window: the menu button, then the centre parts' button, a locked part and the video
    // button of the question it asks.
    bool openTheVideo(unsigned long window) const {
        return waitForScreen("game", std::chrono::seconds(90)) &&
               clickUntil(window, {{337, 38}}, "menu") &&
               clickUntil(window, {{260, 385}}, "centre parts") &&
               clickUntil(window, {{275, 210}, {187, 332}}, "rewarded video");
    }

    void closeGame(unsigned long window) {
        ASSERT_TRUE(askWindowToClose(display, window));
        EXPECT_EQ(game->waitFor(std::chrono::seconds(20)), 0) << "closing the window ends cleanly";
        game.reset();
    }

    // The system's D-Bus library, which SDL's X11 video loads, keeps a buffer for the life of
    // the process; that is not the program's leak.
    std::string leakSuppressions() const {
        data.write("lsan.supp", "leak:libdbus-1.so\n");
        return data.file("lsan.supp");
    }

    // Bounded: a window manager that never answers must fail the test, not hang the suite.
    std::string xdotool(const std::string& arguments) const {
        return ProgramRun::of(arguments, "timeout 20 xdotool", "DISPLAY=" + display).output;
    }

    // Starts the game in a 375 x 667 window (half the design size) and answers its X window id.
    unsigned long startGame() {
        const unsigned long window = openWindow({});
        // The splash (2.4 s) and the tray coming in, with room for a slow debug build.
        std::this_thread::sleep_for(std::chrono::seconds(6));
        return window;
    }

    // Starts the program with `extra` arguments and answers its window once the game is up in
    // it. SDL may make the X window again when it sets up the renderer, so the window is looked
    // for only after the status file says the game has come up, and the id found stays valid.
    unsigned long openWindow(const std::vector<std::string>& extra,
                             const std::vector<std::string>& environment = {}) {
        std::vector<std::string> arguments{QUORVEL_PROGRAM, "--frame-size", "375x667",
                                           "--data-dir",    data.path(),    "--status-file",
                                           statusFile()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        fs::remove(statusFile());
        std::vector<std::string> entries{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                         "LSAN_OPTIONS=suppressions=" + leakSuppressions()};
        entries.insert(entries.end(), environment.begin(), environment.end());
        game = std::make_unique<Child>(arguments, entries);
        EXPECT_TRUE(game->started());
        unsigned long window = 0;
        waitUntil(
            [&] {
                if (status("screen").empty()) {
                    return false;
                }
                window = std::strtoul(xdotool("search --name '^Quorvel$'").c_str(), nullptr, 10);
                return window != 0;
            },
            // Generous: a sanitizer build on a busy machine can take long to map its window.
            std::chrono::seconds(90));
        return window;
    }

    // A finger drag with the mouse, in window points.
    void drag(unsigned long window, int fromX, int fromY, int toX, int toY) const {
        const std::string w = std::to_string(window);
        xdotool("mousemove --window " + w + " " + std::to_string(fromX) + " " +
                std::to_string(fromY));
        xdotool("mousedown 1");
        for (int step = 1; step <= 8; ++step) {
            const int x = fromX + (toX - fromX) * step / 8;
            const int y = fromY + (toY - fromY) * step / 8;
            xdotool("mousemove --window " + w + " " + std::to_string(x) + " " + std::to_string(y));
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        xdotool("mouseup 1");
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }

    // Tries each tray slot over a few places on the board until the stored game changes (a
    // shape does not fit where blocks already lie).
    bool playAMove(unsigned long window) const {
        const std::string before = savedBoard(data.path());
        // Tray slot centres and drop points over the board, in window points.
        const int slots[][2] = {{65, 540}, {187, 540}, {310, 540}};
        const int drops[][2] = {{187, 420}, {110, 330}, {260, 330}, {110, 460}, {260, 460}};
        for (const auto& drop : drops) {
            for (const auto& slot : slots) {
                drag(window, slot[0], slot[1], drop[0], drop[1]);
                if (savedBoard(data.path()) != before) {
                    return true;
                }
            }
        }
        return false;
    }

    std::string display;
    TempDirectory data;
    std::unique_ptr<Child> server;
    std::unique_ptr<Child> manager;
    std::unique_ptr<Child> game;
};

TEST_F(WindowTest, AGameClosedMidwayComesBackOnTheNextStart) {
    const unsigned long window = startGame();
    ASSERT_NE(window, 0u) << "no window called Quorvel";
    const std::string geometry = xdotool("getwindowgeometry " + std::to_string(window));
    EXPECT_NE(geometry.find("375x667"), std::string::npos) << geometry;

    ASSERT_TRUE(playAMove(window)) << "no drag with the mouse stored a move";
    ASSERT_TRUE(playAMove(window));
    const std::string stored = savedBoard(data.path());
    const int days = storedDays(stored);
    EXPECT_GE(days, 2);

    ASSERT_TRUE(askWindowToClose(display, window));
    EXPECT_EQ(game->waitFor(std::chrono::seconds(20)), 0) << "closing the window ends cleanly";
    EXPECT_EQ(savedBoard(data.path()), stored) << "closing loses nothing and adds nothing";

    // The next start restores the game: another move counts on from the stored days.
    const unsigned long again = startGame();
    ASSERT_NE(again, 0u);
    ASSERT_TRUE(playAMove(again));
    EXPECT_EQ(storedDays(savedBoard(data.path())), days + 1);

    // F12 keeps a picture of the restored game.
    xdotool("key --window " + std::to_string(again) + " F12");
    const fs::path shots = fs::path(data.path()) / "screenshots";
    ASSERT_TRUE(waitUntil([&] { return fs::exists(shots) && !fs::is_empty(shots); },
                          std::chrono::seconds(10)));
    if (const char* keep = std::getenv("QUORVEL_KEEP_WINDOW_SCREENSHOT")) {
        fs::copy_file(fs::directory_iterator(shots)->path(), keep,
                      fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(askWindowToClose(display, again));
    EXPECT_EQ(game->waitFor(std::chrono::seconds(20)), 0);
}

// Minimised, the game is in the background: the splash stands still (a run of 2.3 s of game time
// is still running long after), the process sleeps, and restored it goes on from where it was:
// the run ends with the splash still up.
// The splash's first picture is put into the window as soon as the window exists, before the
// renderer and its shaders come up; the renderer's own first frame follows it.
TEST_F(WindowTest, TheSplashIsInTheWindowBeforeTheRendererIsMade) {
    const std::string trace = data.file("start-trace.txt");
    ASSERT_NE(openWindow({"--seconds", "1"}, {"QUORVEL_START_TRACE=" + trace}), 0u)
        << "no window called Quorvel";
    EXPECT_EQ(game->waitFor(std::chrono::seconds(60)), 0);
    std::vector<std::string> marks;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        // "<ns> <kB> <what>"
        const auto second = line.find(' ', line.find(' ') + 1);
        marks.push_back(second == std::string::npos ? line : line.substr(second + 1));
    }
    const auto at = [&](const std::string& what) {
        return std::find(marks.begin(), marks.end(), what) - marks.begin();
    };
    const auto none = static_cast<std::ptrdiff_t>(marks.size());
    EXPECT_EQ(at("early frame not shown"), none);
    ASSERT_LT(at("first present"), none) << "no early frame";
    EXPECT_LT(at("first present"), at("renderer and GL context"));
    EXPECT_LT(at("renderer and GL context"), at("renderer's first present"));
    EXPECT_LT(at("renderer's first present"), none);
}

TEST_F(WindowTest, MinimisedTheSplashStandsStillAndTheProcessSleeps) {
    if (!fs::exists("/usr/bin/openbox")) {
        GTEST_SKIP() << "minimising needs a window manager (openbox)";
    }
    Child manager({"openbox", "--sm-disable"}, {"DISPLAY=" + display});
    ASSERT_TRUE(manager.started());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string shot = data.file("splash.png");
    const unsigned long window = openWindow({"--seconds", "2.3", "--screenshot", shot});
    ASSERT_NE(window, 0u) << "no window called Quorvel";
    const std::string id = std::to_string(window);
    xdotool("windowminimize " + id);
    ASSERT_TRUE(
        waitUntil([&] { return xdotool("search --onlyvisible --name '^Quorvel$'").empty(); },
                  std::chrono::seconds(10)));
    if (game->waitFor(std::chrono::milliseconds(100)) != -1) {
        GTEST_SKIP() << "the splash was over before the window could be minimised (a busy machine)";
    }

    const long before = processorTicks(game->pid());
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const long used = processorTicks(game->pid()) - before;
    EXPECT_EQ(game->waitFor(std::chrono::milliseconds(100)), -1)
        << "2.3 s of game time went by while the window was minimised";
    std::cout << "processor time used in 6 s minimised: " << used * 1000 / sysconf(_SC_CLK_TCK)
              << " ms\n";

    xdotool("windowactivate " + id);
    EXPECT_EQ(game->waitFor(std::chrono::seconds(60)), 0) << "restored, the run goes on and ends";
    EXPECT_TRUE(fs::exists(shot));
    if (const char* keep = std::getenv("QUORVEL_KEEP_SPLASH_SCREENSHOT")) {
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    }
}

// Minimised during the rewarded video, the countdown stands still however long the window stays
// away (longer than the whole countdown here); restored, it counts down the seconds it had left:
// the video ends only after that much more game time.
TEST_F(WindowTest, MinimisedDuringTheVideoTheCountdownWaits) {
    if (!startWindowManager()) {
        GTEST_SKIP() << "minimising needs a window manager (openbox)";
    }
    const unsigned long window = openWindow({"--ads", "instant"});
    ASSERT_NE(window, 0u) << "no window called Quorvel";
    ASSERT_TRUE(openTheVideo(window))
        << "no rewarded video came up; on the stage: " << status("screen");
    const std::string id = std::to_string(window);
    xdotool("windowminimize " + id);
    ASSERT_TRUE(waitUntil([&] { return status("background") == "yes"; }, std::chrono::seconds(20)));
    const std::string left = status("countdown");
    if (left.empty()) {
        GTEST_SKIP() << "the video was over before the window could be minimised (a busy machine)";
    }
    const long awayAt = statusTime();
    const long before = processorTicks(game->pid());
    std::this_thread::sleep_for(std::chrono::seconds(7));
    std::cout << "processor time used in 7 s minimised: "
              << (processorTicks(game->pid()) - before) * 1000 / sysconf(_SC_CLK_TCK) << " ms\n";
    EXPECT_EQ(status("countdown"), left) << "the countdown went on while minimised";
    EXPECT_EQ(statusTime(), awayAt) << "game time passed while minimised";
    EXPECT_EQ(status("screen"), "rewarded video");

    xdotool("windowactivate " + id);
    ASSERT_TRUE(waitUntil([&] { return status("background") == "no"; }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitUntil([&] { return status("countdown").empty(); }, std::chrono::seconds(60)))
        << "restored, the countdown never ended";
    EXPECT_EQ(status("screen"), "rewarded video") << "the video waits for its close button";
    EXPECT_GE(statusTime() - awayAt, std::atol(left.c_str()) - 1)
        << "the countdown did not take up where it was: " << left << " s were left";
    closeGame(window);
}

// With the focus-loss option on, a second X client's window taking the focus stops the game's
// frames and time, and giving the focus back lets them go on; with the option off the game goes
// on without the focus.
TEST_F(WindowTest, LosingTheFocusPausesTheGameOnlyWithTheOption) {
    if (!startWindowManager()) {
        GTEST_SKIP() << "moving the focus needs a window manager (openbox)";
    }
    struct Row {
        const char* option;
        bool pauses;
    };
    for (const Row& row : {Row{"on", true}, Row{"off", false}}) {
        SCOPED_TRACE(std::string("--background-on-focus-loss ") + row.option);
        const unsigned long window = openWindow({"--background-on-focus-loss", row.option});
        ASSERT_NE(window, 0u) << "no window called Quorvel";
        ASSERT_TRUE(waitForScreen("game", std::chrono::seconds(90)));
        ASSERT_TRUE(waitUntil([&] { return activeWindow() == window; }, std::chrono::seconds(30)))
            << "the window manager never focused the game";

        OtherWindow other(display, "Elsewhere");
        ASSERT_NE(other.id(), 0u);
        ASSERT_TRUE(waitUntil(
            [&] {
                xdotool("windowactivate " + std::to_string(other.id()));
                return activeWindow() == other.id();
            },
            std::chrono::seconds(20)))
            << "the other window never got the focus";
        if (row.pauses) {
            ASSERT_TRUE(
                waitUntil([&] { return status("background") == "yes"; }, std::chrono::seconds(20)));
            const long awayAt = statusTime();
            const long before = processorTicks(game->pid());
            std::this_thread::sleep_for(std::chrono::seconds(4));
            std::cout << "processor time used in 4 s without the focus: "
                      << (processorTicks(game->pid()) - before) * 1000 / sysconf(_SC_CLK_TCK)
                      << " ms\n";
            EXPECT_EQ(statusTime(), awayAt) << "game time passed without the focus";
            EXPECT_EQ(status("background"), "yes");
        } else {
            const long unfocusedAt = statusTime();
            EXPECT_TRUE(waitUntil([&] { return statusTime() >= unfocusedAt + 3; },
                                  std::chrono::seconds(60)))
                << "game time stood still without the focus";
            EXPECT_EQ(status("background"), "no");
            EXPECT_EQ(activeWindow(), other.id()) << "the focus went back by itself";
        }

        const long focusedAt = statusTime();
        xdotool("windowactivate " + std::to_string(window));
        EXPECT_TRUE(
            waitUntil([&] { return status("background") == "no" && statusTime() > focusedAt; },
                      std::chrono::seconds(30)))
            << "given the focus back, the game does not go on";
        closeGame(window);
    }
}

// Dragged to 1200 x 600, the window takes back the design's aspect, but never grows past the
// display (1280 x 1024 here): kept at 1200 wide it would be 2134 high.
TEST_F(WindowTest, AWindowResizedWideKeepsTheAspectWithinTheDisplay) {
    const unsigned long window = startGame();
    ASSERT_NE(window, 0u) << "no window called Quorvel";
    const std::string id = std::to_string(window);
    xdotool("windowsize " + id + " 1200 600");
    int width = 0;
    int height = 0;
    const bool settled = waitUntil(
        [&] {
            const std::string geometry = xdotool("getwindowgeometry " + id);
            const std::size_t at = geometry.find("Geometry: ");
            if (at == std::string::npos ||
                std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height) != 2) {
                return false;
            }
            return width != 1200 || height != 600;
        },
        std::chrono::seconds(20));
    ASSERT_TRUE(settled) << "the window stayed 1200 x 600";
    EXPECT_LE(height, 1024);
    EXPECT_LE(width, 1280);
    EXPECT_NEAR(static_cast<double>(width) / height, 750.0 / 1334.0, 0.01)
        << width << "x" << height;
    ASSERT_TRUE(askWindowToClose(display, window));
    EXPECT_EQ(game->waitFor(std::chrono::seconds(20)), 0);
}
