#include "main/DesktopRun.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/GameApp.h"
#include "app/UtilsRandom.h"
#include "engine/audio/LateAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/FileReplacement.h"
#include "engine/base/RefPtr.h"
#include "engine/base/StartTrace.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplayer.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Files.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/View.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sdl/SdlEventPump.h"
#include "engine/sdl/SdlMixerAudio.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "game/RuleTables.h"
#include "main/CaptureOnlyRenderer.h"
#include "main/DesktopKeys.h"
#include "main/FrameLoop.h"
#include "main/MoveLog.h"
#include "main/OutputGuard.h"
#include "main/RedrawingAdPresenter.h"
#include "main/SavedGameWatch.h"
#include "main/StatusFile.h"
#include "main/WindowFit.h"
#include "platform/AdsController.h"
#include "platform/desktop/DesktopAdOverlay.h"
#include "platform/desktop/DesktopAdService.h"
#include "platform/desktop/DesktopHost.h"
#include "scenes/AutoPlayer.h"
#include "scenes/SplashHandOver.h"
#include "scenes/StageScreen.h"

namespace {

constexpr const char* kBackgroundOnFocusLossKey = "desktop_background_on_focus_loss";
constexpr int kNotSavedStatus = 4;
constexpr int kFolderInUseStatus = 5;
constexpr int kRulesCannotPlayStatus = 6;

// volatile: an optimised build would otherwise drop the store, and the kept window would look lost.
engine::SdlWindow* volatile windowKeptUntilExit = nullptr;

void onStopSignal(int) {
    FrameLoop::requestStop();
}

// SDL's video, started once for the whole run: a real display is one whose driver shows windows
// (SDL falls back to its offscreen or dummy drivers when there is none). It stays up for the
// window, so the display connection is made once.
bool displayAvailable() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

// The design screen scaled down to fit the usable part of the main display, unless the frame
// size was given. Video is up (displayAvailable).
engine::Size windowSizeFor(const ProgramOptions& options) {
    SDL_Rect usable{};
    if (options.frameSizeGiven || SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return options.frameSize;
    }
    return WindowFit::initialSize(options.frameSize,
                                  {static_cast<float>(usable.w), static_cast<float>(usable.h)});
}

void setWindowIcon(engine::SdlWindow& window) {
    const std::string path = engine::Files::shared().fullPath("quorvel-icon.png");
    if (path.empty()) {
        return;
    }
    // Read as every other picture is, within its size bound.
    std::optional<engine::Image> image = engine::Image::load(path);
    if (!image) {
        return;
    }
    if (SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(image->data(), image->width(), image->height(), 32,
                                               image->width() * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(static_cast<SDL_Window*>(window.sdlWindow()), icon);
        SDL_FreeSurface(icon);
    }
}

// Work the first frame does not need (SDL_mixer and the audio device) waits until that frame is
// on screen: a task posted before the first frame runs at its start, one it posts runs at the
// start of the second.
void afterFirstFrame(std::function<void()> work) {
    engine::Runtime::shared().runOnMainThread([work = std::move(work)]() mutable {
        engine::Runtime::shared().runOnMainThread(std::move(work));
    });
}

// The options of the recorded run, taken over for its replay; a message when they cannot be.
std::string applyRecordedOptions(const engine::InputRecording& recording, ProgramOptions& options) {
    auto parsed = ProgramOptions::fromRecordingHeader(recording.header);
    if (!parsed.options) {
        return "the recording's header cannot be used: " + parsed.error;
    }
    options.seed = parsed.options->seed;
    options.density = parsed.options->density;
    options.ads = parsed.options->ads;
    if (!options.frameSizeGiven) {
        options.frameSize = parsed.options->frameSize;
    }
    if (recording.headerValue("version") != QUORVEL_VERSION) {
        std::fprintf(stderr, "quorvel: the recording was made by version %s, this is %s\n",
                     recording.headerValue("version").c_str(), QUORVEL_VERSION);
    }
    return "";
}

// A seed for a run that records without one, so that its replay draws the same numbers.
std::uint32_t freshSeed() {
    std::random_device device;
    return device();
}

// The input a run records or replays, opened before anything starts. The recording is written
// under a temporary name and put in place when the run ends.
struct InputFiles {
    std::optional<engine::FileReplacement> recordFile;
    std::ofstream recordStream;
    std::optional<engine::InputReplayer> replayer;
    std::string error;

    // Puts the finished recording in place; false when it cannot be written.
    bool keepRecording() {
        if (!recordFile) {
            return true;
        }
        recordStream.close();
        return !recordStream.fail() && recordFile->commit();
    }
};

void reportIdleTailCut(const engine::InputReplayer& replayer) {
    if (!replayer.cutsIdleTail()) {
        return;
    }
    const auto& events = replayer.recording().events;
    std::fprintf(stderr,
                 "quorvel: the recording ends at frame %lu, long after its last event (frame "
                 "%lu); the replay stops at frame %lu\n",
                 replayer.recording().endFrame, events.empty() ? 0UL : events.back().frame,
                 replayer.lastFrame());
}

InputFiles openInputFiles(ProgramOptions& options) {
    InputFiles files;
    if (!options.replayFile.empty()) {
        std::ifstream in(options.replayFile);
        std::optional<engine::InputRecording> recording;
        if (!in) {
            files.error = "cannot read the recording " + options.replayFile;
        } else if (!(recording = engine::InputRecording::read(in, files.error))) {
            files.error = options.replayFile + ": " + files.error;
        } else {
            files.error = applyRecordedOptions(*recording, options);
            files.replayer.emplace(std::move(*recording));
            if (files.error.empty()) {
                reportIdleTailCut(*files.replayer);
            }
        }
    }
    if (!options.recordFile.empty()) {
        if (!options.seed) {
            options.seed = freshSeed();
        }
        // Refused before the file is made: a recording its replay would start differently from.
        if (files.error = options.recordingHeaderProblem(); !files.error.empty()) {
            return files;
        }
        files.recordFile.emplace(options.recordFile);
        files.recordStream.open(files.recordFile->temporaryPath(), std::ios::out | std::ios::trunc);
        if (!files.recordStream) {
            files.error = "cannot write the recording " + options.recordFile;
        }
    }
    return files;
}

// Whether losing the focus pauses the game: the stored choice, or the one given now (then kept).
bool backgroundOnFocusLoss(const ProgramOptions& options) {
    auto& store = engine::SettingsStore::shared();
    if (options.backgroundOnFocusLoss) {
        store.setBool(kBackgroundOnFocusLossKey, *options.backgroundOnFocusLoss);
    }
    return store.getBool(kBackgroundOnFocusLossKey, false);
}

// What the program hands the frame loop and the bot besides the window and the input files.
struct RunHooks {
    // Runs before every step with the step's length (the ad service's clock).
    std::function<void(double)> beforeStep;
    // How long the ad service is sure to change nothing.
    std::function<double()> quietSeconds;
    // Switches the stand-in rewarded video between the run's fill and no fill.
    ScreenTour::FillSwitch fillSwitch;
    // The status file's text (StatusFile).
    std::function<std::string()> describeStatus;
};

// The status file's text: the advertisement over everything, or else the screen on the stage.
std::string describeStatus(const DesktopAdOverlay& overlay) {
    const auto& runtime = engine::Runtime::shared();
    const std::string& advertisement = overlay.fullScreenName();
    std::string text =
        "screen " +
        (advertisement.empty() ? std::string(StageScreen::nameOf(runtime.runningScene()))
                               : advertisement) +
        "\nbackground " + (engine::Application::inBackground() ? "yes" : "no") + "\ntime " +
        std::to_string(static_cast<long>(runtime.time())) + "\n";
    if (overlay.countdownSecondsLeft() >= 0) {
        text += "countdown " + std::to_string(overlay.countdownSecondsLeft()) + "\n";
    }
    return text;
}

// The launched game's frame loop with the recorder, the replayer, the bot, the move log and the
// status file the options ask for. Answers the exit status.
int playLaunchedGame(const ProgramOptions& options, engine::SdlWindow* window, InputFiles& input,
                     RunHooks hooks) {
    auto& runtime = engine::Runtime::shared();
    DesktopKeys keys(runtime, engine::Files::shared().writableDirectory());
    runtime.setKeyHandler([&keys](engine::Key key) { keys.handle(key); });

    SavedGameWatch watch(engine::SettingsStore::shared());
    std::optional<MoveLog> moveLog;
    if (!options.moveLog.empty()) {
        moveLog.emplace(options.moveLog);
        if (!moveLog->isOpen()) {
            std::fprintf(stderr, "quorvel: cannot write the move log %s\n",
                         options.moveLog.c_str());
            return 2;
        }
    }
    std::optional<StatusFile> statusFile;
    if (!options.statusFile.empty()) {
        statusFile.emplace(options.statusFile, std::move(hooks.describeStatus));
        if (!statusFile->refresh()) {
            return 2;
        }
    }
    std::optional<engine::InputRecorder> recorder;
    if (input.recordStream.is_open()) {
        recorder.emplace(
            input.recordStream, runtime, [&runtime] { return runtime.frameCount() + 1; },
            options.recordingHeader());
    }
    std::optional<AutoPlayer> bot;
    if (options.autoplay) {
        bot.emplace(runtime.runningScene(), MovePlanner::Strategy::Greedy,
                    recorder ? static_cast<engine::InputSink*>(&*recorder) : nullptr);
        if (options.tour) {
            bot->setTour(
                std::make_unique<ScreenTour>(Utils::drawSeed(), std::move(hooks.fillSwitch)));
        }
    }

    // The game as stored before the first frame: a replay that starts from another board says
    // so at once.
    const std::string start = SavedGameWatch::fingerprint(watch.values());
    if (recorder) {
        recorder->checkpoint(0, start);
    }
    if (input.replayer) {
        input.replayer->checkpoint(0, start);
    }

    FrameLoop::Parts parts;
    parts.window = window;
    parts.recorder = recorder ? &*recorder : nullptr;
    parts.replayer = input.replayer ? &*input.replayer : nullptr;
    parts.bot = bot ? &*bot : nullptr;
    parts.watch = &watch;
    parts.moveLog = moveLog ? &*moveLog : nullptr;
    parts.status = statusFile ? &*statusFile : nullptr;
    parts.backgroundOnFocusLoss = backgroundOnFocusLoss(options);
    parts.beforeStep = std::move(hooks.beforeStep);
    parts.servicesQuietSeconds = std::move(hooks.quietSeconds);
    FrameLoop loop(options, parts);
    int status = 0;
    if (!loop.run()) {
        std::fprintf(stderr, "quorvel: could not write the screenshot %s\n",
                     options.screenshot.c_str());
        status = 1;
    }
    if (bot && options.games) {
        std::fputs(bot->summary().c_str(), stdout);
        if (!bot->hasPlayed(*options.games)) {
            std::fprintf(stderr, "quorvel: the bot stopped after %d of %d games\n",
                         bot->gamesPlayed(), *options.games);
            status = 1;
        }
    }
    if (input.replayer) {
        if (input.replayer->diverged()) {
            std::fprintf(stderr, "quorvel: the replay diverged at %s\n",
                         input.replayer->divergence().c_str());
            status = 3;
        } else {
            std::printf("quorvel: replay matched %zu stored moves over %lu frames\n",
                        input.replayer->checkpointsMatched() - 1, runtime.frameCount());
        }
    }
    std::fflush(stdout);
    runtime.setKeyHandler(nullptr);
    return status;
}

// The store is opened before anything can write to it, and says at once on stderr what it set
// aside and what keeps it from saving; later problems are said when they arise.
int openStore() {
    auto& store = engine::SettingsStore::shared();
    for (const std::string& note : store.notes()) {
        std::fprintf(stderr, "quorvel: %s\n", note.c_str());
    }
    if (!store.problem().empty()) {
        std::fprintf(stderr, "quorvel: %s\n", store.problem().c_str());
    }
    return store.addProblemObserver([](const std::string& problem) {
        if (problem.empty()) {
            std::fprintf(stderr, "quorvel: saving works again; every change is on disk\n");
        } else {
            std::fprintf(stderr, "quorvel: %s\n", problem.c_str());
        }
    });
}

// A run nobody watches must not end as a success when what it played was not kept.
int statusAfterSaving(const ProgramOptions& options, int observer, int status) {
    auto& store = engine::SettingsStore::shared();
    store.removeProblemObserver(observer);
    if (store.problem().empty()) {
        return status;
    }
    std::fprintf(stderr, "quorvel: the run ends with progress not on disk\n");
    return (options.headless || options.autoplay) && status == 0 ? kNotSavedStatus : status;
}

}  // namespace

int runDesktop(const ProgramOptions& given) {
    ProgramOptions options = given;
    auto& files = engine::Files::shared();
    if (!options.dataDirectory.empty()) {
        files.setWritableDirectory(options.dataDirectory);
    }
    if (!options.assetDirectory.empty()) {
        files.setAssetRoot(options.assetDirectory);
    }
    GameApp::setSearchPaths();
    SplashHandOver::toGameScreen();
    if (const std::string problem = RuleTables::problem(); !problem.empty()) {
        std::fprintf(stderr, "quorvel: %s; the game cannot start without it\n", problem.c_str());
        return kRulesCannotPlayStatus;
    }
    if (files.writableDirectory().empty()) {
        std::fprintf(stderr,
                     "quorvel: no folder for the game's data: no home (HOME is not an absolute "
                     "path and the password database has none) and XDG_DATA_HOME is not an "
                     "absolute path; name one with --data-dir or QUORVEL_DATA_DIR\n");
        return 2;
    }
    if (const std::string problem = OutputGuard::problem(options, files.writableDirectory());
        !problem.empty()) {
        std::fprintf(stderr, "quorvel: %s\n", problem.c_str());
        return 2;
    }
    InputFiles input = openInputFiles(options);
    if (!input.error.empty()) {
        std::fprintf(stderr, "quorvel: %s\n", input.error.c_str());
        return 2;
    }
    const engine::DataFolderLock lock(files.writableDirectory());
    if (lock.state() == engine::DataFolderLock::State::HeldByAnother) {
        std::fprintf(stderr, "quorvel: the data folder %s is in use by another quorvel (%s)\n",
                     files.writableDirectory().c_str(),
                     lock.holder() > 0 ? ("process " + std::to_string(lock.holder())).c_str()
                                       : "process unknown");
        return kFolderInUseStatus;
    }
    const int storeObserver = openStore();
    options.applySeed();
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);

    if (!options.headless && !displayAvailable()) {
        std::fprintf(stderr,
                     "quorvel: no display available; run with --headless to play offscreen\n");
        return 2;
    }
    engine::StartTrace::mark("display probed");
    // Offscreen frames are drawn by SDL's software renderer: the same pixels on every machine,
    // and no graphics driver is loaded.
    if (options.headless) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    const auto mode =
        options.headless ? engine::SdlWindow::Mode::Offscreen : engine::SdlWindow::Mode::Window;
    const engine::Size size = options.headless ? options.frameSize : windowSizeFor(options);
    engine::StartTrace::mark("screen size read");
    // Pictures inflating since the start (the splash's) are made for this window's scale.
    engine::TextureCache::shared().setPictureScale(
        engine::View(size, engine::Runtime::shared().view().designSize(),
                     engine::ResolutionPolicy::Stretch)
            .contentScale());
    // Not before: on two cores the decoding would take the processor from the X server while
    // the display connects, and a second thread makes every stdio call of the display's start
    // take its lock (X's input method reads its compose table a character at a time). With
    // the window's scale known the splash also inflates straight to its size.
    GameApp::prepareAhead();
    auto window = engine::SdlWindow::open("Quorvel", static_cast<int>(size.width),
                                          static_cast<int>(size.height), mode,
                                          [density = options.density](engine::Size pixels) {
                                              return GameApp::firstFrameDrawnEarly(pixels, density);
                                          });
    if (!window && !options.headless) {
        std::fprintf(stderr,
                     "quorvel: no display available; run with --headless to play offscreen\n");
        return 2;
    }

    auto& runtime = engine::Runtime::shared();
    engine::NullRenderer nullRenderer;
    engine::Renderer* renderer = window ? static_cast<engine::Renderer*>(&window->renderer())
                                        : static_cast<engine::Renderer*>(&nullRenderer);
    std::optional<CaptureOnlyRenderer> headlessRenderer;
    engine::Renderer::setCurrent(renderer);
    if (options.headless && window) {
        runtime.setRenderer(&headlessRenderer.emplace(*renderer));
    } else {
        runtime.setRenderer(renderer);
    }
    runtime.view().setFrameSize(window ? window->pixelSize() : size);

    engine::SilentAudio silent;
    engine::SdlMixerAudio mixer;
    engine::LateAudio late;
    runtime.setAudio(options.headless ? static_cast<engine::AudioEngine*>(&silent) : &late);
    if (window && !options.headless) {
        // The icon goes with the window: set after the first frame, a window manager (openbox)
        // did not give the window the focus.
        setWindowIcon(*window);
        engine::StartTrace::mark("window icon");
        afterFirstFrame([&mixer, &silent, &late] {
            late.attach(mixer.open() ? static_cast<engine::AudioEngine&>(mixer) : silent);
        });
    }

    // The store's proving write waits for the disk to sync; the first frame does not need it.
    afterFirstFrame([] { engine::SettingsStore::shared().proveWritable(); });

    // The ad service is advanced by the frame loop, and asks for a redraw only when it changes
    // what the overlay shows.
    engine::RefPtr<DesktopAdOverlay> overlay = DesktopAdOverlay::create(nullptr);
    RedrawingAdPresenter presenter(*overlay);
    auto ads = std::make_shared<DesktopAdService>(options.ads, presenter);
    AdsController::getInstance()->setService(ads);

    DesktopHost::Config hostConfig;
    hostConfig.density = options.density;
    hostConfig.screenPixels = [&runtime] { return runtime.view().frameSize(); };
    hostConfig.writableDirectory = files.writableDirectory();
    hostConfig.showMakerInterstitial = [&overlay] {
        overlay->showMakerInterstitial();
        engine::Runtime::shared().setNeedsDraw();
    };
    DesktopHost host(hostConfig);
    auto registry = std::make_shared<engine::HostCalls::Registry>();
    host.install(*registry);
    engine::HostCalls::setBackend(registry);
    if (!options.headless) {
        engine::Application::setUrlHandler(
            [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    }

    int status = 1;
    {
        GameApp app;
        const bool launched = app.launchFinished();
        engine::StartTrace::mark("launch finished");
        if (launched && runtime.runningScene()) {
            runtime.runningScene()->addChild(overlay.get(), DesktopAdOverlay::kZOrder);
            RunHooks hooks;
            hooks.beforeStep = [&ads](double dt) { ads->advance(static_cast<float>(dt)); };
            hooks.quietSeconds = [&ads] { return ads->quietSeconds(); };
            hooks.fillSwitch = [&ads, fill = options.ads](bool filled) {
                ads->setFill(filled ? fill : DesktopAdService::Fill::NoFill);
            };
            hooks.describeStatus = [&overlay] { return describeStatus(*overlay); };
            status = playLaunchedGame(options, window.get(), input, std::move(hooks));
        }
    }

    // Everything that refers to the window, the host or the overlay goes before they do.
    engine::Application::setUrlHandler(nullptr);
    engine::HostCalls::setBackend(nullptr);
    AdsController::getInstance()->setService(nullptr);
    runtime.reset();
    overlay.reset();
    engine::Renderer::setCurrent(nullptr);
    // The window, and SDL's video with it, stay up until the process ends: the graphics stack
    // keeps allocations that tearing it down now would only hand back as lost memory.
    windowKeptUntilExit = window.release();
    if (!input.keepRecording()) {
        std::fprintf(stderr, "quorvel: could not write the recording %s\n",
                     options.recordFile.c_str());
        status = status == 0 ? 1 : status;
    }
    return statusAfterSaving(options, storeObserver, status);
}
