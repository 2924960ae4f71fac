/*
 * Turns the search part of the page's address into WebOptions. The query is split into a map, the
 * parameters shared with the command line go through ProgramOptions::parse, and the browser's own
 * are read here. Problems are joined with "; " in `error`, and reading goes on with the defaults.
 */
#include "web/WebOptions.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kMostStepsPerFrame = 600;

// "?seed=3&autoplay=1" gives seed "3" and autoplay "1". A name without "=" gets an empty value,
// empty pairs are skipped, and the last of a repeated name wins. Values are kept as written,
// without percent-decoding.
std::map<std::string, std::string> queryParameters(const std::string& query) {
    std::map<std::string, std::string> parameters;
    std::size_t start = query.empty() || query[0] != '?' ? 0 : 1;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (!pair.empty()) {
            parameters[pair.substr(0, equals)] =
                equals == std::string::npos ? "" : pair.substr(equals + 1);
        }
        start = end + 1;
    }
    return parameters;
}

// A bare name such as "?record" counts as on; only a missing name, "0" and "false" are off.
bool isOn(const std::map<std::string, std::string>& parameters, const std::string& name) {
    auto found = parameters.find(name);
    return found != parameters.end() && found->second != "0" && found->second != "false";
}

// The program's flags for the parameters it shares with the command line, each parsed on its
// own so that one bad value leaves the others in force.
void applyProgramParameters(const std::map<std::string, std::string>& parameters,
                            ProgramOptions& options, std::string& error) {
    for (const char* name : {"seed", "games", "ads"}) {
        auto found = parameters.find(name);
        if (found == parameters.end()) {
            continue;
        }
        auto parsed = ProgramOptions::parse({std::string("--") + name, found->second});
        if (!parsed.options) {
            error += (error.empty() ? "" : "; ") + parsed.error;
            continue;
        }
        if (found->first == "seed") {
            options.seed = parsed.options->seed;
        } else if (found->first == "games") {
            options.games = parsed.options->games;
        } else {
            options.ads = parsed.options->ads;
        }
    }
    options.autoplay = isOn(parameters, "autoplay");
}

int readStepsPerFrame(const std::map<std::string, std::string>& parameters, std::string& error) {
    auto found = parameters.find("steps");
    if (found == parameters.end()) {
        return 1;
    }
    const std::string& text = found->second;
    // At most four digits keeps stoi within range. Anything else becomes 0, which the range check
    // below rejects: "60" passes, while "12a" and "601" are reported.
    const bool digits =
        !text.empty() && text.size() <= 4 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int steps = digits ? std::stoi(text) : 0;
    if (steps < 1 || steps > kMostStepsPerFrame) {
        error += (error.empty() ? "" : "; ") + std::string("steps must be 1 to ") +
                 std::to_string(kMostStepsPerFrame) + ", got '" + text + "'";
        return 1;
    }
    return steps;
}

}  // namespace

WebOptions WebOptions::fromQuery(const std::string& query, std::string& error) {
    const auto parameters = queryParameters(query);
    WebOptions options;
    applyProgramParameters(parameters, options.program, error);
    options.record = isOn(parameters, "record");
    options.stepsPerFrame = readStepsPerFrame(parameters, error);
    // The mere presence of `steps` fixes the step length, even with the value 1 or one that was
    // rejected.
    options.fixedSteps =
        options.record || options.program.autoplay || parameters.count("steps") != 0;
    return options;
}
