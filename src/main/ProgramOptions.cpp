/*
 * Turns command-line text into checked options and carries some of them through a recording's
 * header. Flags with a value go through one table of setters, and rules between flags are checked
 * once the last argument is read. The environment fills only folders still empty, so it belongs
 * after parsing. Header values are read back by the same parser, which lets recordingHeaderProblem
 * find values that would return changed.
 */
#include "main/ProgramOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/Utils.h"
#include "engine/base/NumberText.h"
#include "game/RandomStream.h"

namespace {

// The number must use up the whole text: for "12x" the reader stops at the x, short of the end,
// and the answer is false.
template <typename Number>
bool readNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto result = engine::numberFromChars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// Splits at the first x, so "750x1334" gives 750 and 1334, while "750x" leaves an empty height and
// "1x2x3" the height "2x3", both refused. The size is written only on success.
bool readFrameSize(const std::string& text, engine::Size& size) {
    const auto x = text.find('x');
    int width = 0;
    int height = 0;
    if (x == std::string::npos || !readNumber(text.substr(0, x), width) ||
        !readNumber(text.substr(x + 1), height) || width <= 0 || height <= 0) {
        return false;
    }
    size = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

// Whole pixels; wide enough for any size that reads as a float.
std::string frameSizeText(engine::Size size) {
    return std::to_string(static_cast<long long>(size.width)) + "x" +
           std::to_string(static_cast<long long>(size.height));
}

using Setter = std::function<bool(ProgramOptions&, const std::string&)>;

// Built once, on the first call. A setter answers false to refuse its value and may have changed
// the options by then; that does no harm, because parse then returns no options at all.
const std::map<std::string, Setter>& valueFlags() {
    static const std::map<std::string, Setter> flags = {
        {"--data-dir",
         [](ProgramOptions& o, const std::string& v) {
             o.dataDirectory = v;
             return !v.empty();
         }},
        {"--assets",
         [](ProgramOptions& o, const std::string& v) {
             o.assetDirectory = v;
             return !v.empty();
         }},
        {"--seed",
         [](ProgramOptions& o, const std::string& v) {
             std::uint32_t seed = 0;
             if (!readNumber(v, seed)) {
                 return false;
             }
             // Set only after a full read, so that a given seed of 0 stays distinct from no seed:
             // applySeed asks whether there is one, not what it is.
             o.seed = seed;
             return true;
         }},
        {"--frame-size",
         [](ProgramOptions& o, const std::string& v) {
             // Remembers that a size was asked for, which the size alone cannot tell when it
             // equals the default.
             o.frameSizeGiven = readFrameSize(v, o.frameSize);
             return o.frameSizeGiven;
         }},
        {"--density",
         [](ProgramOptions& o, const std::string& v) {
             return readNumber(v, o.density) && std::isfinite(o.density) && o.density > 0.0f;
         }},
        {"--ads", [](ProgramOptions& o,
                     const std::string& v) { return DesktopAdService::parseFill(v, o.ads); }},
        {"--seconds",
         [](ProgramOptions& o, const std::string& v) {
             double seconds = 0;
             // Zero is allowed and ends the frame loop after its first step. A NaN must not get
             // through: the loop's end test compares game time with this number, and a comparison
             // with NaN is false forever.
             if (!readNumber(v, seconds) || !std::isfinite(seconds) || seconds < 0) {
                 return false;
             }
             o.seconds = seconds;
             return true;
         }},
        {"--screenshot",
         [](ProgramOptions& o, const std::string& v) {
             o.screenshot = v;
             return !v.empty();
         }},
        {"--record",
         [](ProgramOptions& o, const std::string& v) {
             o.recordFile = v;
             return !v.empty();
         }},
        {"--replay",
         [](ProgramOptions& o, const std::string& v) {
             o.replayFile = v;
             return !v.empty();
         }},
        {"--games",
         [](ProgramOptions& o, const std::string& v) {
             int games = 0;
             if (!readNumber(v, games) || games <= 0) {
                 return false;
             }
             o.games = games;
             return true;
         }},
        {"--background-on-focus-loss",
         [](ProgramOptions& o, const std::string& v) {
             if (v != "on" && v != "off") {
                 return false;
             }
             o.backgroundOnFocusLoss = v == "on";
             return true;
         }},
        {"--autoplay",
         [](ProgramOptions& o, const std::string& v) {
             // Each value sets both fields, so a later --autoplay=play undoes an earlier tour. The
             // bare flag is handled in parse and leaves tour as it was.
             o.autoplay = v == "play" || v == "tour";
             o.tour = v == "tour";
             return o.autoplay;
         }},
        {"--move-log",
         [](ProgramOptions& o, const std::string& v) {
             o.moveLog = v;
             return !v.empty();
         }},
        {"--status-file",
         [](ProgramOptions& o, const std::string& v) {
             o.statusFile = v;
             return !v.empty();
         }},
    };
    return flags;
}

}  // namespace

ParsedOptions ProgramOptions::parse(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> value;
        // Only the first equals sign splits, so "--record=a=b" names the file "a=b". "--seed="
        // gives an empty value, which the setter refuses, rather than taking the next argument.
        if (const auto equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != flag.npos) {
            value = flag.substr(equals + 1);
            flag.resize(equals);
        }
        // These flags never take the next argument: in "--autoplay tour" the second word is an
        // unknown option. With an equals sign they go on to the table, where only --autoplay is
        // found, so "--headless=1" is unknown too.
        if (!value && (flag == "--headless" || flag == "--help" || flag == "-h" ||
                       flag == "--version" || flag == "--autoplay")) {
            // Or-ed in, so that each of these flags leaves what earlier ones switched on.
            options.headless |= flag == "--headless";
            options.autoplay |= flag == "--autoplay";
            options.showHelp |= flag == "--help" || flag == "-h";
            options.showVersion |= flag == "--version";
            continue;
        }
        const auto setter = valueFlags().find(flag);
        if (setter == valueFlags().end()) {
            return {std::nullopt, "unknown option: " + arguments[i]};
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                return {std::nullopt, "missing value for " + flag};
            }
            // Moves past the value so that the loop does not read it as a flag. The next argument
            // is taken as it stands, even when it begins with two dashes.
            value = arguments[++i];
        }
        if (!setter->second(options, *value)) {
            return {std::nullopt, "bad value for " + flag + ": " + *value};
        }
    }
    // Checked after the loop, so the order in which the flags were given does not matter.
    if (!options.recordFile.empty() && !options.replayFile.empty()) {
        return {std::nullopt, "--record and --replay cannot be used together"};
    }
    if (options.autoplay && !options.replayFile.empty()) {
        return {std::nullopt, "--autoplay and --replay cannot be used together"};
    }
    if (options.games && !options.autoplay) {
        return {std::nullopt, "--games needs --autoplay"};
    }
    return {options, ""};
}

// A folder given on the command line wins, and a variable set to nothing is ignored. With neither,
// the field stays empty.
void ProgramOptions::applyEnvironment() {
    if (dataDirectory.empty()) {
        if (const char* dir = std::getenv("QUORVEL_DATA_DIR"); dir && *dir) {
            dataDirectory = dir;
        }
    }
    if (assetDirectory.empty()) {
        if (const char* dir = std::getenv("QUORVEL_ASSETS"); dir && *dir) {
            assetDirectory = dir;
        }
    }
}

// Written by hand and not built from valueFlags, so a new flag or default has to be entered here
// as well.
std::string ProgramOptions::usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "Quorvel, a 6 x 6 block puzzle.\n"
           "\n"
           "  --headless            run offscreen: with --seconds on the virtual clock, as fast\n"
           "                        as possible; without it in real time until interrupted\n"
           "  --data-dir DIR        writable folder for the settings and shares\n"
           "                        (default $QUORVEL_DATA_DIR, else $XDG_DATA_HOME/quorvel,\n"
           "                        else ~/.local/share/quorvel)\n"
           "  --assets DIR          runtime asset root (default $QUORVEL_ASSETS, else built-in)\n"
           "  --seed N              repeatable random shapes\n"
           "  --frame-size WxH      window or offscreen frame in pixels (default 750x1334)\n"
           "  --density D           screen density the host reports (default 1)\n"
           "  --ads fill|nofill|instant\n"
           "                        how the stand-in advertisements load (default fill)\n"
           "  --seconds N           run N seconds of game time, then exit\n"
           "  --screenshot FILE     save the last frame as PNG before exiting\n"
           "  --record FILE         write every input event with its frame number, the seed,\n"
           "                        the frame size and the version into FILE\n"
           "  --replay FILE         play a recording back frame by frame (fixed 1/60 s steps);\n"
           "                        stops where the stored game differs from the recording\n"
           "  --autoplay[=play|tour]\n"
           "                        a bot plays through the screen with real touches; with\n"
           "                        tour it also visits every screen around the game\n"
           "  --games N             with --autoplay: end after N whole games and print a\n"
           "                        summary (headless runs play them as fast as possible)\n"
           "  --move-log FILE       after every stored move append the four stored values of\n"
           "                        the unfinished game (tab-separated, \\n and \\\\ escaped)\n"
           "  --status-file FILE    keep FILE saying the screen on the stage, whether the game\n"
           "                        is in the background, its time and the video's countdown\n"
           "  --background-on-focus-loss on|off\n"
           "                        also pause the game while the window is not focused\n"
           "                        (kept for the next runs; minimising always pauses)\n"
           "  --help                show this text\n"
           "  --version             show the version\n"
           "\n"
           "In the window the mouse is the finger; Escape opens or closes the settings menu\n"
           "(or the screen open over it); F12 saves screenshots/quorvel-<time>.png in the\n"
           "data folder.\n";
}

// Both random sources get the same seed; without one, neither is touched.
void ProgramOptions::applySeed() const {
    if (seed) {
        Utils::seedRandom(*seed);
        RandomStream::seedNewGames(*seed);
    }
}

// An absent seed is written as 0, and recordingHeaderProblem compares it as 0 too. The density
// goes through std::to_string, which keeps six decimals: 1.5 becomes "1.500000" and reads back the
// same.
std::map<std::string, std::string> ProgramOptions::recordingHeader() const {
    return {{"version", QUORVEL_VERSION},
            {"seed", std::to_string(seed.value_or(0))},
            {"frame-size", frameSizeText(frameSize)},
            {"density", std::to_string(density)},
            {"ads", DesktopAdService::fillName(ads)}};
}

// A missing seed, frame size or density becomes an empty value, which its setter refuses, so the
// error names the flag. The version is not passed on, as no flag takes it.
ParsedOptions ProgramOptions::fromRecordingHeader(
    const std::map<std::string, std::string>& header) {
    const auto value = [&header](const char* name) {
        const auto found = header.find(name);
        return found == header.end() ? std::string() : found->second;
    };
    return parse({"--seed", value("seed"), "--frame-size", value("frame-size"), "--density",
                  value("density"), "--ads", value("ads")});
}

// Reads each written field back and compares it with the value in use. A density of 0.1234567 is
// written "0.123457" and comes back different. A width of 2147483647 is held as the float
// 2147483648, whose text no longer fits an int, so parse refuses it.
std::string ProgramOptions::recordingHeaderProblem() const {
    const auto header = recordingHeader();
    const struct {
        const char* name;
        std::string given;
        std::function<bool(const ProgramOptions&)> same;
    } values[] = {
        {"seed", std::to_string(seed.value_or(0)),
         [this](const ProgramOptions& read) { return read.seed.value_or(0) == seed.value_or(0); }},
        {"frame-size", frameSizeText(frameSize),
         [this](const ProgramOptions& read) { return read.frameSize == frameSize; }},
        {"density", engine::shortestText(density),
         [this](const ProgramOptions& read) { return read.density == density; }},
        {"ads", DesktopAdService::fillName(ads),
         [this](const ProgramOptions& read) { return read.ads == ads; }},
    };
    for (const auto& value : values) {
        const std::string written = header.at(value.name);
        // Parsed one field at a time, so that the message can name the one that fails.
        const auto read = parse({std::string("--") + value.name, written});
        if (!read.options || !value.same(*read.options)) {
            return std::string("the ") + value.name + " " + value.given +
                   " cannot be recorded exactly: the recording would say " + written;
        }
    }
    return "";
}
