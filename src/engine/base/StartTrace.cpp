/*
 * Holds one trace file for the whole process; while it is null, marking and finishing return at
 * once. A mark reads the clock and the resident memory and writes both on one line.
 */
#include "engine/base/StartTrace.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace engine {

namespace {

std::FILE* traceFile = nullptr;
bool firstPresentMarked = false;

long residentKb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) {
        return 0;
    }
    long pages = 0;
    long resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    // The second number counts pages: with 4096-byte pages, 500 of them give 2000 kB. An
    // unreadable file gives 0.
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace

void StartTrace::open(const std::string& path) {
    if (!traceFile && !path.empty()) {
        traceFile = std::fopen(path.c_str(), "w");
    }
}

bool StartTrace::active() {
    return traceFile != nullptr;
}

void StartTrace::mark(const std::string& what) {
    if (!traceFile) {
        return;
    }
    // Once set this stays set, even after `finish`; marks made with no file open do not set it.
    firstPresentMarked = firstPresentMarked || what == "first present";
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(traceFile, "%lld %ld %s\n",
                 static_cast<long long>(std::chrono::nanoseconds(now).count()), residentKb(),
                 what.c_str());
}

bool StartTrace::presented() {
    return firstPresentMarked;
}

void StartTrace::finish(const std::string& what) {
    if (!traceFile) {
        return;
    }
    mark(what);
    std::fclose(traceFile);
    // Makes later marks do nothing instead of writing to a closed file.
    traceFile = nullptr;
}

}  // namespace engine
