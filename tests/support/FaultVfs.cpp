/*
 * Wraps SQLite's default VFS so that writes can be made to fail at a chosen moment. install copies
 * the default VFS, swaps in its own open and registers the copy as the default; each file opened
 * through it becomes a FaultFile whose methods forward to the real file stored behind it. Only
 * write and truncate ask fault() first. The two atomics behind fault() are shared by all open
 * files and are set through FaultVfs::fail and FaultVfs::clear.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> faultCode{SQLITE_OK};
std::atomic<int> writesLeft{0};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs faultVfs;

// SQLite hands back a pointer to base, and realOf casts it to the whole struct, so base has to
// stay the first member.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

// Counts down the writes still allowed, then answers the code until clear() is called. With
// writesLeft at 2, two calls pass and the third and later ones fail; truncates use up the same
// count.
int fault() {
    const int code = faultCode.load();
    if (code == SQLITE_OK) {
        return SQLITE_OK;
    }
    if (writesLeft.load() > 0) {
        writesLeft.fetch_sub(1);
        return SQLITE_OK;
    }
    return code;
}

int close(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    const int code = fault();
    // On a fault the real file is not touched at all, so no partial write is left behind.
    return code != SQLITE_OK ? code : realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int code = fault();
    return code != SQLITE_OK ? code : realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int sync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int lock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int unlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int deviceCharacteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
// No memory-mapped pages: they would bypass the writes that fail.
int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // A null page with SQLITE_OK is not an error: SQLite then reads the page through xRead.
    return SQLITE_OK;
}
int unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// Version 3 tells SQLite that the shared-memory and fetch entries are present.
const sqlite3_io_methods methods = {
    3,
    close,
    read,
    write,
    truncate,
    sync,
    fileSize,
    lock,
    unlock,
    checkReservedLock,
    fileControl,
    sectorSize,
    deviceCharacteristics,
    shmMap,
    shmLock,
    shmBarrier,
    shmUnmap,
    fetch,
    unfetch,
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<FaultFile*>(file);
    // The real file lives in the same allocation, right behind the wrapper; szOsFile in install
    // reserves the room.
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->base.pMethods = nullptr;
    const int code = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Setting it only when
    // the real file did the same keeps the two in step.
    if (wrapped->real->pMethods) {
        wrapped->base.pMethods = &methods;
    }
    return code;
}
int remove(sqlite3_vfs*, const char* name, int syncDirectory) {
    return realVfs->xDelete(realVfs, name, syncDirectory);
}
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}

// Must run while the system's VFS is the default. A second run before the destructor would find
// faultVfs itself, and open would then call itself without end.
void install() {
    sqlite3_initialize();
    realVfs = sqlite3_vfs_find(nullptr);
    faultVfs = *realVfs;
    // Version 1 keeps SQLite from using the later members that came along with the copy.
    faultVfs.iVersion = 1;
    faultVfs.zName = "quorvel-fault";
    faultVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs->szOsFile;
    faultVfs.pNext = nullptr;
    faultVfs.xOpen = open;
    faultVfs.xDelete = remove;
    faultVfs.xAccess = access;
    faultVfs.xFullPathname = fullPathname;
    sqlite3_vfs_register(&faultVfs, 1);
}

}  // namespace

FaultVfs::FaultVfs() {
    install();
}

FaultVfs::~FaultVfs() {
    clear();
    sqlite3_vfs_unregister(&faultVfs);
    // Registering a VFS that is already known just makes it the default again.
    sqlite3_vfs_register(realVfs, 1);
}

void FaultVfs::fail(int code, int writesBeforeFault) {
    // The count goes in before the code, because fault() ignores it while the code is SQLITE_OK.
    // The other way round, a write on another thread could meet the new code with an old count.
    writesLeft.store(writesBeforeFault);
    faultCode.store(code);
}

void FaultVfs::clear() {
    faultCode.store(SQLITE_OK);
}

void FaultVfs::installForever() {
    install();
}
