#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "platform/desktop/DesktopAdService.h"

struct ParsedOptions;

// What the command line (and the QUORVEL_DATA_DIR / QUORVEL_ASSETS environment) asks of one run
// of the program. Flags take their value as the next argument or after "=", as in
// "--seconds 3" or "--seconds=3".
struct ProgramOptions {
    bool headless = false;
    bool showHelp = false;
    bool showVersion = false;
    std::string dataDirectory;
    std::string assetDirectory;
    std::optional<std::uint32_t> seed;
    engine::Size frameSize{750, 1334};
    bool frameSizeGiven = false;
    float density = 1.0f;
    DesktopAdService::Fill ads = DesktopAdService::Fill::Fill;
    std::optional<double> seconds;
    std::string screenshot;
    // Input recording and replay (see engine/input/InputRecording.h for the file).
    std::string recordFile;
    std::string replayFile;
    // The bot plays through the screen; with `games`, headless runs end after that many games.
    bool autoplay = false;
    // --autoplay=tour: between its moves the bot also visits every screen around the game.
    bool tour = false;
    std::optional<int> games;
    // Losing the keyboard focus also takes the app to the background; given, it is stored for
    // the next runs.
    std::optional<bool> backgroundOnFocusLoss;
    // One line per stored move: the four stored values of the unfinished game.
    std::string moveLog;
    // What the program shows, kept up to date for programs that watch it (see StatusFile.h).
    std::string statusFile;

    static ParsedOptions parse(const std::vector<std::string>& arguments);
    // Fills the folders the command line left open from the environment.
    void applyEnvironment();
    // Seeds the game's random draws, and those of every new game, when a seed was given.
    void applySeed() const;
    // What a replay needs to start the same run: the header of a recording.
    std::map<std::string, std::string> recordingHeader() const;
    // Why the header cannot carry this run's options exactly (its replay would start another
    // run), or the empty text.
    std::string recordingHeaderProblem() const;
    // The options a recording's header gives its replay.
    static ParsedOptions fromRecordingHeader(const std::map<std::string, std::string>& header);

    static std::string usage(const std::string& program);
};

// The options, or the reason the arguments cannot be used (a message for the user).
struct ParsedOptions {
    std::optional<ProgramOptions> options;
    std::string error;
};
