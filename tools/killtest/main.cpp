// quorvel-killtest: kills the autoplaying program at random moments and checks after every kill
// that the settings database is sound and holds the state after a completed move.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "KillRun.h"

namespace {

const char* kUsage =
    "Usage: quorvel-killtest --program QUORVEL --root DIR [options]\n"
    "  --program FILE    the quorvel executable to test\n"
    "  --root DIR        work folder: one data directory and the logs per seed\n"
    "  --seeds A,B,...   seeds of the games (default 1)\n"
    "  --kills N         kills per seed (default 5)\n"
    "  --min-ms N        shortest run before a kill (default 150)\n"
    "  --max-ms N        longest run before a kill (default 2500)\n"
    "  --assets DIR      asset root handed to the program\n"
    "  --random N        seed of the kill times (default 1)\n"
    "  --autoplay MODE   play (the board only, default) or tour (every screen as well)\n"
    "Exit status: 0 when every check passed, 1 when a problem was found, 2 on bad arguments.\n";

// The whole text has to be the number: "12x" is refused although `value` is already 12 by then.
// Leading spaces, a plus sign, a minus sign for an unsigned type and numbers out of range are
// refused as well.
template <typename Number>
bool readNumber(const std::string& text, Number& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool readSeeds(const std::string& text, std::vector<std::uint32_t>& seeds) {
    seeds.clear();
    std::size_t start = 0;
    // With `<=` the loop also reaches the empty piece after a closing comma, so "3," is refused
    // just like "3,,5"; "3,5" gives the seeds 3 and 5.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        std::uint32_t seed = 0;
        if (!readNumber(text.substr(start, comma - start), seed)) {
            return false;
        }
        seeds.push_back(seed);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return !seeds.empty();
}

// False means an unknown flag or an unusable value, and main() answers it with the usage text. The
// shortest and longest times are compared in main() after the loop, because the flags can come in
// either order.
bool readOption(KillRunOptions& options, const std::string& flag, const std::string& value) {
    if (flag == "--program") {
        options.program = value;
    } else if (flag == "--root") {
        options.root = value;
    } else if (flag == "--assets") {
        options.assets = value;
    } else if (flag == "--seeds") {
        return readSeeds(value, options.seeds);
    } else if (flag == "--kills") {
        return readNumber(value, options.killsPerSeed) && options.killsPerSeed > 0;
    } else if (flag == "--min-ms") {
        return readNumber(value, options.minMilliseconds) && options.minMilliseconds >= 0;
    } else if (flag == "--max-ms") {
        return readNumber(value, options.maxMilliseconds);
    } else if (flag == "--random") {
        return readNumber(value, options.random);
    } else if (flag == "--autoplay") {
        options.tour = value == "tour";
        return options.tour || value == "play";
    } else {
        return false;
    }
    // Just the three path options get this far, the others having returned above, so an empty path
    // is refused.
    return !value.empty();
}

}  // namespace

int main(int argc, char** argv) {
    KillRunOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Testing for help first lets it stand without a value, and the bounds test before
        // readOption() keeps argv[i + 1] inside the arguments.
        if (flag == "--help" || i + 1 >= argc || !readOption(options, flag, argv[i + 1])) {
            std::fputs(kUsage, flag == "--help" ? stdout : stderr);
            return flag == "--help" ? 0 : 2;
        }
        ++i;
    }
    if (options.program.empty() || options.root.empty() ||
        options.maxMilliseconds < options.minMilliseconds) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The number of problems is reduced to 0 or 1, since an exit status keeps its low eight bits
    // and 256 problems would otherwise look like success.
    return KillRun(options).run() == 0 ? 0 : 1;
}
