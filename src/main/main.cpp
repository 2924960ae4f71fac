#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/base/StartTrace.h"
#include "main/DesktopRun.h"
#include "main/ProgramOptions.h"

namespace {

// Decoded pictures and the driver's copies of them are megabytes each and live as long as a
// screen. glibc raises its threshold for mapping such blocks on their own each time one is
// freed, after which they come from the heap and their pages stay with the process when they
// go. A fixed threshold keeps every large block mapped alone, returned whole when freed.
void returnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
    constexpr int kLargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    returnLargeBlocksWhenFreed();
    if (const char* trace = std::getenv("QUORVEL_START_TRACE")) {
        engine::StartTrace::open(trace);
        engine::StartTrace::mark("main");
    }
    const std::string program = argc > 0 ? argv[0] : "quorvel";
    const auto parsed = ProgramOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), parsed.error.c_str(),
                     ProgramOptions::usage(program).c_str());
        return 2;
    }
    ProgramOptions options = *parsed.options;
    if (options.showHelp) {
        std::fputs(ProgramOptions::usage(program).c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("quorvel %s\n", QUORVEL_VERSION);
        return 0;
    }
    options.applyEnvironment();
    return runDesktop(options);
}
