#pragma once

// A SQLite VFS that hands everything to the system's default one and fails file writes on
// demand: while a fault is set, every write and truncate of a database, log or index file
// answers the fault's code, after `writesBeforeFault` more writes have gone through. Installed
// as the default VFS while an object lives; one at a time.
class FaultVfs {
  public:
    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // `code` is a SQLite result code (SQLITE_FULL, SQLITE_IOERR_WRITE, SQLITE_READONLY …).
    static void fail(int code, int writesBeforeFault = 0);
    static void clear();
    // Installs the VFS for the rest of the process (for a preloaded library).
    static void installForever();
};
