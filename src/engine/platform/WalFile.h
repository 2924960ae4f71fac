#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace engine {

// What the write-ahead log SQLite keeps beside a database ("<file>-wal") would replay, read
// without SQLite: only the frames SQLite itself would take (the salts of the log's header and an
// unbroken checksum chain), and of those only whole transactions.
//
// SQLite cannot tell whose log it finds: it replays any sound one into the file beside it. The
// store keeps an id of its own in the user version of page 1 and writes page 1 in every
// transaction, so the ids of the page-1 images a log holds tell whether the log is the file's.
struct WalFile {
    int transactions = 0;
    int transactionsWithoutPageOne = 0;
    std::set<std::uint32_t> pageOneUserVersions;

    // Nothing to replay for a missing, empty or foreign-format file.
    static WalFile read(const std::string& path);
    // The user version in the 100-byte header of the database file; 0 when it has none.
    static std::uint32_t userVersionOfDatabase(const std::string& path);

    // True when every transaction of the log carries page 1 with `userVersion`, or the log has
    // none at all. A database without an id (0) cannot tell, and takes any log.
    bool belongsTo(std::uint32_t userVersion) const;
};

}  // namespace engine
