// Preloaded into the quorvel program by the storage-fault tests: QUORVEL_TEST_WRITE_FAULT
// "<code> <writes>" makes every file write of SQLite fail with the SQLite result code after
// that many writes went through (FaultVfs).
#include <cstdio>
#include <cstdlib>

#include "FaultVfs.h"

namespace {

__attribute__((constructor)) void installFromEnvironment() {
    const char* fault = std::getenv("QUORVEL_TEST_WRITE_FAULT");
    int code = 0;
    int writes = 0;
    if (fault == nullptr || std::sscanf(fault, "%d %d", &code, &writes) != 2) {
        return;
    }
    FaultVfs::installForever();
    FaultVfs::fail(code, writes);
}

}  // namespace
